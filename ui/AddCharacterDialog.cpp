// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "ui/AddCharacterDialog.h"

#include "core/TenStep.h"
#include "session/Session.h"
#include "ui/CharacterForm.h"
#include "ui/DialogButtons.h"

#include <QPushButton>

namespace orvanel {

// Sets up a fixed-size dialog around a CharacterForm, with two buttons beside it. A click on Add
// reads the name, speed and dexterity from the form at that moment and hands them to the session.
// The frame is sized first, because the form copies the dialog's size when it is made.
AddCharacterDialog::AddCharacterDialog(Session& session, QWidget* parent)
    : CentredDialog(parent)
    , session_(session)
{
    setObjectName(QStringLiteral("addCharacterDialog"));
    setWindowTitle(tr("Add Character"));
    SetFixedFrame(this, 238, 175);

    form_ = new CharacterForm(
        {.nameWidth = 217, .numbersLeft = 8, .speedStep = kAddSpeedStep, .dexterityTyped = true, .nameFirst = true},
        this);

    QPushButton* addButton = AddButton(this, QStringLiteral("addButton"), tr("Add"), QString(), QRect(144, 80, 89, 33));
    QPushButton* cancelButton
        = AddButton(this, QStringLiteral("cancelButton"), tr("Cancel"), QString(), QRect(144, 136, 89, 33));
    MakeOkKind(
        this, addButton, [this] { session_.addCharacter(form_->rosterName(), form_->speed(), form_->dexterity()); });
    MakeCancelKind(this, cancelButton);

    // Tab runs through the form's own boxes first, then Add, then Cancel; the form names its ends.
    setTabOrder(form_->lastInTabOrder(), addButton);
    setTabOrder(addButton, cancelButton);
    form_->firstInTabOrder()->setFocus();
}

} // namespace orvanel
