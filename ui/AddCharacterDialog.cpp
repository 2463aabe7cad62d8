// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "ui/AddCharacterDialog.h"

#include "core/TenStep.h"
#include "files/Commands.h"
#include "ui/CharacterForm.h"
#include "ui/DialogButtons.h"

#include <QPushButton>

namespace orvanel {

AddCharacterDialog::AddCharacterDialog(Tracker& tracker, QWidget* parent)
    : CentredDialog(parent)
    , tracker_(tracker)
{
    setObjectName(QStringLiteral("addCharacterDialog"));
    setWindowTitle(QStringLiteral("Add Character"));
    SetFixedFrame(this, 238, 175);

    form_ = new CharacterForm({217, 8, kAddSpeedStep, true, true}, this);

    QPushButton* addButton
        = AddButton(this, QStringLiteral("addButton"), QStringLiteral("Add"), QString(), QRect(144, 80, 89, 33));
    QPushButton* cancelButton
        = AddButton(this, QStringLiteral("cancelButton"), QStringLiteral("Cancel"), QString(), QRect(144, 136, 89, 33));
    MakeOkKind(this, addButton, [this] { addCharacter(); });
    MakeCancelKind(this, cancelButton);

    setTabOrder(form_->lastInTabOrder(), addButton);
    setTabOrder(addButton, cancelButton);
    form_->firstInTabOrder()->setFocus();
}

void AddCharacterDialog::addCharacter()
{
    RunTellingChange(
        [this](RosterChange* change) {
            AddCharacter(tracker_, form_->speed(), form_->dexterity(), form_->rosterName(), change);
        },
        [this](const RosterChange& change) { emit rosterChanged(change); });
}

} // namespace orvanel
