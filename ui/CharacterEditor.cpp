// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "ui/CharacterEditor.h"

#include "core/RosterLine.h"
#include "core/TenStep.h"
#include "ui/CharacterForm.h"
#include "ui/DialogButtons.h"
#include "ui/Modal.h"

#include <QPushButton>

namespace orvanel {

namespace {

// A window title shows "[*]" as a placeholder; doubling it shows it as typed.
QString LiteralTitle(QString title)
{
    // Each occurrence is doubled, and the inserted text is not searched again: "A[*]" becomes
    // "A[*][*]".
    return title.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
}

} // namespace

CharacterEditor::CharacterEditor(QWidget* parent)
    : CentredDialog(parent)
{
    setObjectName(QStringLiteral("characterEditor"));
    // Stands only until edit() sets a title with the character's name.
    setWindowTitle(tr("Form4"));
    SetFixedFrame(this, 305, 182);

    form_ = new CharacterForm(
        {.nameWidth = 273, .numbersLeft = 16, .speedStep = kEditSpeedStep, .dexterityTyped = false, .nameFirst = false},
        this);

    QPushButton* makeEditButton
        = AddButton(this, QStringLiteral("makeEditButton"), tr("Make Edit"), QString(), QRect(192, 80, 89, 33));
    makeEditButton->setFont(HeadingFont(11));
    QPushButton* cancelButton
        = AddButton(this, QStringLiteral("cancelButton"), tr("Cancel"), QString(), QRect(192, 136, 89, 33));
    // The boxes are read at the click and sent out as a signal; the editor itself changes no
    // roster.
    MakeOkKind(
        this, makeEditButton, [this] { emit characterEdited(form_->nameText(), form_->speed(), form_->dexterity()); });
    MakeCancelKind(this, cancelButton);

    // The form ends with the name box here, because nameFirst is false, so Make Edit comes after
    // the name.
    setTabOrder(form_->lastInTabOrder(), makeEditButton);
    setTabOrder(makeEditButton, cancelButton);
    form_->firstInTabOrder()->setFocus();
}

void CharacterEditor::edit(const QString& name, std::int32_t speed, std::int32_t dexterity)
{
    // The title is cut to length before the doubling. Cutting afterwards could split a doubled
    // "[*][*]" and leave a lone placeholder behind.
    setWindowTitle(LiteralTitle(tr("Editing Character %1").arg(name).left(kMaxTextLength)));
    // The same dialog serves every edit, so all three boxes must be filled before it runs, or they
    // would show the last character.
    form_->setCharacter(name, speed, dexterity);
    RunModal(*this);
}

} // namespace orvanel
