// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "ui/dialogs/AddCharacterDialog.h"

#include "core/TenStep.h"
#include "session/Session.h"
#include "ui/dialogs/CharacterForm.h"
#include "ui/dialogs/DialogButtons.h"

#include <QPushButton>
#include <QRect>
#include <QSize>

namespace orvanel {

namespace {

// The dialog's measurements in pixels, as it has always been laid out; the
// form places its own rows.
struct Measures {
    QSize window;
    int nameWidth;
    int numbersLeft;
    QRect add;
    QRect cancel;
};

// With numbersLeft 8, a number row's last label ends at 8 + 104 + 24 = 136 in the form, 8 pixels
// short of the buttons at 144.
constexpr Measures kMeasures{
    .window{238, 175},
    .nameWidth = 217,
    .numbersLeft = 8,
    .add{144, 80, 89, 33},
    .cancel{144, 136, 89, 33},
};

} // namespace

AddCharacterDialog::AddCharacterDialog(Session& session, QWidget* parent)
    : CentredDialog(parent)
    , session_(session)
{
    setObjectName(QStringLiteral("addCharacterDialog"));
    setWindowTitle(tr("Add Character"));
    setFixedFrame(this, kMeasures.window.width(), kMeasures.window.height());

    // The form copies the dialog's width and height as it is built, so the frame is set first. It
    // covers the whole dialog, and the buttons made after it lie above it and get the mouse.
    form_ = new CharacterForm({.nameWidth = kMeasures.nameWidth,
                                  .numbersLeft = kMeasures.numbersLeft,
                                  .speedStep = kAddSpeedStep,
                                  .dexterityTyped = true,
                                  .nameFirst = true},
        this);

    QPushButton* addButton = makeButton(this, QStringLiteral("addButton"), tr("Add"), QString(), kMeasures.add);
    QPushButton* cancelButton
        = makeButton(this, QStringLiteral("cancelButton"), tr("Cancel"), QString(), kMeasures.cancel);
    // The boxes are read when Add is carried out, not here, and session_ is only a reference, so
    // the session must outlive the dialog.
    makeOkKind(
        this, addButton, [this] { session_.addCharacter(form_->rosterName(), form_->speed(), form_->dexterity()); });
    makeCancelKind(this, cancelButton);

    // Carries the form's own chain on: Name, Speed, Dexterity, Add, Cancel.
    setTabOrder(form_->lastInTabOrder(), addButton);
    setTabOrder(addButton, cancelButton);
    form_->firstInTabOrder()->setFocus();
}

} // namespace orvanel
