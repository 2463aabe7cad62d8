// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "ui/dialogs/CharacterEditor.h"

#include "core/RosterLine.h"
#include "core/TenStep.h"
#include "ui/dialogs/CharacterForm.h"
#include "ui/dialogs/DialogButtons.h"
#include "ui/dialogs/Modal.h"

#include <QPushButton>

namespace orvanel {

namespace {

// The editor's measurements in pixels, as it has always been laid out; the
// form places its own rows.
struct Measures {
    QSize window;
    int nameWidth;
    int numbersLeft;
    QRect makeEdit;
    int makeEditPixels; // Make Edit's type
    QRect cancel;
};

// The buttons end at 192 + 89 = 281, level with the Name box, which starts at 8 in the form and is
// 273 wide.
constexpr Measures kMeasures{
    .window{305, 182},
    .nameWidth = 273,
    .numbersLeft = 16,
    .makeEdit{192, 80, 89, 33},
    .makeEditPixels = 11,
    .cancel{192, 136, 89, 33},
};

// A window title shows "[*]" as a placeholder; doubling it shows it as typed.
QString literalTitle(QString title)
{
    // For the name "A[*]" the title becomes "Editing Character A[*][*]", which the window shows
    // with a single "[*]".
    return title.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
}

} // namespace

CharacterEditor::CharacterEditor(QWidget* parent)
    : CentredDialog(parent)
{
    setObjectName(QStringLiteral("characterEditor"));
    // Stands only until edit() sets a caption for the character.
    setWindowTitle(tr("Form4"));
    setFixedFrame(this, kMeasures.window.width(), kMeasures.window.height());

    // Built after the frame is set, since the form takes its size from the dialog at this moment.
    form_ = new CharacterForm({.nameWidth = kMeasures.nameWidth,
                                  .numbersLeft = kMeasures.numbersLeft,
                                  .speedStep = kEditSpeedStep,
                                  .dexterityTyped = false,
                                  .nameFirst = false},
        this);

    QPushButton* makeEditButton
        = makeButton(this, QStringLiteral("makeEditButton"), tr("Make Edit"), QString(), kMeasures.makeEdit);
    makeEditButton->setFont(headingFont(kMeasures.makeEditPixels));
    QPushButton* cancelButton
        = makeButton(this, QStringLiteral("cancelButton"), tr("Cancel"), QString(), kMeasures.cancel);
    // The signal takes what the boxes hold when Make Edit is carried out; the lambda keeps no copy
    // of its own.
    makeOkKind(
        this, makeEditButton, [this] { emit characterEdited(form_->nameText(), form_->speed(), form_->dexterity()); });
    makeCancelKind(this, cancelButton);

    // Here the form ends with the Name box, so the order is Speed, Dexterity, Name, Make Edit,
    // Cancel.
    setTabOrder(form_->lastInTabOrder(), makeEditButton);
    setTabOrder(makeEditButton, cancelButton);
    form_->firstInTabOrder()->setFocus();
}

void CharacterEditor::edit(const QString& name, std::int32_t speed, std::int32_t dexterity)
{
    // Cut to length before the doubling: cutting afterwards could split a doubled mark and would
    // count characters that are never shown.
    setWindowTitle(literalTitle(tr("Editing Character %1").arg(name).left(kMaxTextLength)));
    form_->setCharacter(name, speed, dexterity);
    runModal(*this);
}

} // namespace orvanel
