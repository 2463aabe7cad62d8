// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "files/CharacterCsv.h"

#include <QDialog>
#include <vector>

class QListWidget;

namespace orvanel {

// What a file would add, before it is added: its characters, each with a
// check box (all ticked) where the user picks them, and each line that
// does not read, with why.
class CarryDialog : public QDialog {
    Q_OBJECT

public:
    enum class Kind { AddFromFile, Import };
    CarryDialog(Kind kind, const QString& file, CharacterOffer offer, QWidget* parent = nullptr);

    // The characters to add: those ticked.
    std::vector<Carried> chosen() const;

private:
    CharacterOffer offer_;
    QListWidget* charactersList_;
    QListWidget* problemsList_;
    bool ticks_;
};

// A character as the list shows it: "Ann: Speed 5, Dexterity 12, STUN 20
// of 30, 1 note".
QString carriedText(const Carried& character);

} // namespace orvanel
