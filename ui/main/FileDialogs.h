// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "files/RosterFile.h"

#include <QString>
#include <optional>

class QFileDialog;
class QWidget;

namespace orvanel {

// The Load and Save dialogs: each offers the name last confirmed in it and
// opens in the folder of the roster last loaded or saved, also from the run
// before. Made on first use, since building one takes longer than the rest
// of start-up together.
class FileDialogs {
public:
    explicit FileDialogs(QWidget* parent);

    QFileDialog* openDialog();
    QFileDialog* saveDialog();

    // The name chosen, as the system takes it; nothing when cancelled.
    // Throws FileError when the dialog's text can stand for no file.
    std::optional<FileName> askLoad();
    std::optional<FileName> askSave();
    // The same for a combat file (".orvc").
    std::optional<FileName> askOpenCombat();
    std::optional<FileName> askSaveCombat();

    // Both dialogs open in this file's folder from now on.
    void rememberFolder(const FileName& file);

private:
    QWidget* parent_;
    QFileDialog* openDialog_ = nullptr;
    QFileDialog* saveDialog_ = nullptr;
    QFileDialog* openCombatDialog_ = nullptr;
    QFileDialog* saveCombatDialog_ = nullptr;
    QString lastCombatOpened_;
    QString lastCombatSaved_;
    QString lastOpened_;
    QString lastSaved_;
};

} // namespace orvanel
