// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "files/RosterFile.h"

#include <QMessageBox>
#include <QString>
#include <optional>

class QMimeData;
class QWidget;

namespace orvanel {

// The question before unsaved changes would be lost: "Save the changes to
// r.orv?" (or "Save the new roster?"), with Save, Discard and Cancel.
QMessageBox::StandardButton askToSaveChanges(QWidget* parent, const FileName& rosterFile);

// The question before a combat under way would be dropped: "Save the combat
// at turn 3, phase 6 first?", with Save Combat (the answer Save), Discard
// and Cancel.
QMessageBox::StandardButton askToSaveCombat(QWidget* parent, int turn, int phase);

// The one local file a drop brings, as Load takes one; nothing for several
// files, a folder or what is no file.
std::optional<QString> droppedRosterFile(const QMimeData* data);

} // namespace orvanel
