// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "ui/dialogs/CharacterForm.h"

#include "core/RosterLine.h"
#include "core/TenStep.h"
#include "ui/controls/Look.h"
#include "ui/controls/NameBox.h"
#include "ui/controls/NumberBox.h"
#include "ui/controls/TenStepButton.h"
#include "ui/dialogs/Modal.h"

#include <QLabel>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace orvanel {

namespace {

// The form's measurements in pixels, in its dialog's coordinates: the Name
// row, then each number row, whose parts stand where its box does.
struct Measures {
    int headingPixels;
    QRect nameLabel;
    QPoint nameBox; // its width is the dialog's
    int nameBoxHeight;
    int speedLabelWidth;
    int speedTop;
    int dexterityLabelWidth;
    int dexterityTop;
    int labelHeight;
    int boxBelowLabel; // from the label's top to its box's
    QSize box;
    QRect onesLabel; // from the box's top left
    QRect tens;
    QRect tensLabel;
};

// A part's place is its offset added to the box's top left. For Speed with numbersLeft 8 the box
// stands at (8, 64 + 24 = 88), "x1" at (64, 96), the x10 button at (88, 88) and "x10" at (112,
// 96).
constexpr Measures kMeasures{
    .headingPixels = 16,
    .nameLabel{8, 8, 131, 20},
    .nameBox{8, 32},
    .nameBoxHeight = 24,
    .speedLabelWidth = 53,
    .speedTop = 64,
    .dexterityLabelWidth = 72,
    .dexterityTop = 120,
    .labelHeight = 20,
    .boxBelowLabel = 24,
    .box{49, 26},
    .onesLabel{56, 8, 16, 16},
    .tens{80, 0, 20, 25},
    .tensLabel{104, 8, 24, 16},
};

} // namespace

CharacterForm::CharacterForm(const Layout& layout, QWidget* dialog)
    : QWidget(dialog)
    , nameFirst_(layout.nameFirst)
{
    setObjectName(QStringLiteral("characterForm"));
    // The size is taken once, so the dialog must have its own before the form is made. Starting at
    // (0, 0) makes the form's coordinates the same as the dialog's.
    setGeometry(0, 0, dialog->width(), dialog->height());
    const QFont heading = headingFont(kMeasures.headingPixels);

    QLabel* nameLabel = addLabel(this, QStringLiteral("nameLabel"), tr("Character Name"), kMeasures.nameLabel, heading);
    nameEdit_ = new NameBox(this);
    nameEdit_->setObjectName(QStringLiteral("nameEdit"));
    nameEdit_->setGeometry(QRect(kMeasures.nameBox, QSize(layout.nameWidth, kMeasures.nameBoxHeight)));
    nameEdit_->setAccessibleName(tr("Character Name"));
    nameLabel->setBuddy(nameEdit_);

    // The values fill NumberRow in the order of its fields, so a field added there in between
    // shifts them here. Speed passes false for typed whatever the layout; only Dexterity takes it
    // from there.
    speedBox_ = addNumberRow({tr("Speed"), QStringLiteral("speed"), kMeasures.speedLabelWidth, kMeasures.speedTop,
        layout.numbersLeft, kMinSpeed, kMaxSpeed, false, layout.speedStep});
    dexterityBox_ = addNumberRow(
        {tr("Dexterity"), QStringLiteral("dexterity"), kMeasures.dexterityLabelWidth, kMeasures.dexterityTop,
            layout.numbersLeft, kMinDexterity, kMaxDexterity, layout.dexterityTyped, kDexterityStep});
    // Each call places the second widget right after the first, so the pairs must run from the
    // start of the chain to its end, and agree with firstInTabOrder() and lastInTabOrder().
    if (nameFirst_) {
        setTabOrder(nameEdit_, speedBox_);
        setTabOrder(speedBox_, dexterityBox_);
    } else {
        setTabOrder(speedBox_, dexterityBox_);
        setTabOrder(dexterityBox_, nameEdit_);
    }
}

// Makes one row's controls and ties the x10 button to the number box. row is a temporary of the
// constructor's call, so nothing that runs later may refer to it.
NumberBox* CharacterForm::addNumberRow(const NumberRow& row)
{
    const QString& what = row.what;
    const QString& key = row.key;
    // A copy, because the two lambdas outlive row.
    const TenStep step = row.step;
    QLabel* label = addLabel(this, key + QStringLiteral("Label"), what,
        QRect(kMeasures.nameLabel.left(), row.top, row.labelWidth, kMeasures.labelHeight),
        headingFont(kMeasures.headingPixels));
    const int x = row.left;
    const int y = row.top + kMeasures.boxBelowLabel;
    auto* box = new NumberBox(row.minValue, row.maxValue, row.typed, this);
    box->setObjectName(key + QStringLiteral("Box"));
    box->setGeometry(QRect(QPoint(x, y), kMeasures.box));
    box->setAccessibleName(what);
    label->setBuddy(box);
    addLabel(this, key + QStringLiteral("OnesLabel"), tr("x1"), kMeasures.onesLabel.translated(x, y), windowFont());
    auto* tens = new TenStepButton(what, this);
    tens->setObjectName(key + QStringLiteral("Tens"));
    tens->setGeometry(kMeasures.tens.translated(x, y));
    addLabel(this, key + QStringLiteral("TensLabel"), tr("x10"), kMeasures.tensLabel.translated(x, y), windowFont());

    // The number is read anew at each click, also the repeated ones while an arrow is held, so a
    // step starts from what the box then holds. A step that would not change the number leaves the
    // box untouched.
    connectGuarded(tens, &TenStepButton::upClicked, this, [box, step] {
        const std::int32_t value = box->readValue();
        if (tenUp(value, step) != value)
            box->setClampedValue(tenUp(value, step));
    });
    connectGuarded(tens, &TenStepButton::downClicked, this, [box, step] {
        const std::int32_t value = box->readValue();
        if (tenDown(value, step) != value)
            box->setClampedValue(tenDown(value, step));
    });
    return box;
}

std::string CharacterForm::rosterName() const
{
    return nameEdit_->rosterName();
}

QString CharacterForm::nameText() const
{
    return nameEdit_->nameText();
}

std::int32_t CharacterForm::speed() const
{
    return speedBox_->readValue();
}

std::int32_t CharacterForm::dexterity() const
{
    return dexterityBox_->readValue();
}

// Fills all three boxes; CharacterEditor::edit() calls this before it shows the dialog, so nothing
// of the last character is left.
void CharacterForm::setCharacter(const QString& name, std::int32_t speed, std::int32_t dexterity)
{
    nameEdit_->setHeldName(name);
    nameEdit_->setText(name);
    speedBox_->setClampedValue(speed);
    dexterityBox_->setClampedValue(dexterity);
}

QWidget* CharacterForm::firstInTabOrder() const
{
    // The two pointer types have no common one for the ?: to give, so one side is cast to QWidget
    // and the other follows.
    return nameFirst_ ? static_cast<QWidget*>(nameEdit_) : speedBox_;
}

QWidget* CharacterForm::lastInTabOrder() const
{
    return nameFirst_ ? static_cast<QWidget*>(dexterityBox_) : nameEdit_;
}

} // namespace orvanel
