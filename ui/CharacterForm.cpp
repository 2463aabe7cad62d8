// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "ui/CharacterForm.h"

#include "core/RosterLine.h"
#include "core/TenStep.h"
#include "ui/Look.h"
#include "ui/Modal.h"
#include "ui/NameBox.h"
#include "ui/NumberBox.h"
#include "ui/TenStepButton.h"

#include <QLabel>

namespace orvanel {

// Lays out the boxes that the add and edit dialogs share: a name, and a speed and a dexterity row
// built by addNumberRow(). The Layout passed in sets what differs between the dialogs, such as
// widths, the speed step and whether the name comes first. The dialogs read the values back
// through the getters and link their buttons into the tab order through firstInTabOrder() and
// lastInTabOrder().
CharacterForm::CharacterForm(const Layout& layout, QWidget* dialog)
    : QWidget(dialog)
    , nameFirst_(layout.nameFirst)
{
    setObjectName(QStringLiteral("characterForm"));
    // The form covers the whole dialog, so positions in it equal positions in the dialog. The
    // dialog needs its final size by now, and its buttons must be made after the form, or the form
    // would lie above them and take their clicks.
    setGeometry(0, 0, dialog->width(), dialog->height());
    const QFont heading = HeadingFont(16);

    QLabel* nameLabel
        = AddLabel(this, QStringLiteral("nameLabel"), tr("Character Name"), QRect(8, 8, 131, 20), heading);
    nameEdit_ = new NameBox(this);
    nameEdit_->setObjectName(QStringLiteral("nameEdit"));
    nameEdit_->setGeometry(8, 32, layout.nameWidth, 24);
    nameEdit_->setAccessibleName(tr("Character Name"));
    nameLabel->setBuddy(nameEdit_);

    speedBox_ = addNumberRow({tr("Speed"), QStringLiteral("speed"), 53, 64, layout.numbersLeft, kMinSpeed, kMaxSpeed,
        false, layout.speedStep});
    dexterityBox_ = addNumberRow({tr("Dexterity"), QStringLiteral("dexterity"), 72, 120, layout.numbersLeft,
        kMinDexterity, kMaxDexterity, layout.dexterityTyped, kDexterityStep});
    if (nameFirst_) {
        setTabOrder(nameEdit_, speedBox_);
        setTabOrder(speedBox_, dexterityBox_);
    } else {
        setTabOrder(speedBox_, dexterityBox_);
        setTabOrder(dexterityBox_, nameEdit_);
    }
}

NumberBox* CharacterForm::addNumberRow(const NumberRow& row)
{
    const QString& what = row.what;
    const QString& key = row.key;
    const TenStep step = row.step;
    QLabel* label
        = AddLabel(this, key + QStringLiteral("Label"), what, QRect(8, row.top, row.labelWidth, 20), HeadingFont(16));
    // The parts are placed from the left edge of the box. With left at 8, the box ends at 57, the
    // ten-step button starts at 88 and the last label ends at 136, just short of the Add dialog's
    // buttons at 144.
    const int x = row.left;
    const int y = row.top + 24;
    auto* box = new NumberBox(row.minValue, row.maxValue, row.typed, this);
    box->setObjectName(key + QStringLiteral("Box"));
    box->setGeometry(x, y, 49, 26);
    box->setAccessibleName(what);
    label->setBuddy(box);
    AddLabel(this, key + QStringLiteral("OnesLabel"), tr("x1"), QRect(x + 56, y + 8, 16, 16), WindowFont());
    auto* tens = new TenStepButton(what, this);
    tens->setObjectName(key + QStringLiteral("Tens"));
    tens->setGeometry(x + 80, y, 20, 25);
    AddLabel(this, key + QStringLiteral("TensLabel"), tr("x10"), QRect(x + 104, y + 8, 24, 16), WindowFont());

    // The box is written only when the step changes the value; where TenUp() gives back the same
    // number, it is left untouched. Box and step are captured as copies, because row is gone by
    // the time of a click.
    ConnectGuarded(tens, &TenStepButton::upClicked, this, [box, step] {
        const std::int32_t value = box->readValue();
        if (TenUp(value, step) != value)
            box->setClampedValue(TenUp(value, step));
    });
    ConnectGuarded(tens, &TenStepButton::downClicked, this, [box, step] {
        const std::int32_t value = box->readValue();
        if (TenDown(value, step) != value)
            box->setClampedValue(TenDown(value, step));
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

// Speed and dexterity go through the clamping setter, so numbers out of range can be passed in.
void CharacterForm::setCharacter(const QString& name, std::int32_t speed, std::int32_t dexterity)
{
    nameEdit_->setText(name);
    speedBox_->setClampedValue(speed);
    dexterityBox_->setClampedValue(dexterity);
}

QWidget* CharacterForm::firstInTabOrder() const
{
    // The cast gives both branches one type, as the two box classes are different. This and
    // lastInTabOrder() must agree with the order set in the constructor.
    return nameFirst_ ? static_cast<QWidget*>(nameEdit_) : speedBox_;
}

QWidget* CharacterForm::lastInTabOrder() const
{
    return nameFirst_ ? static_cast<QWidget*>(dexterityBox_) : nameEdit_;
}

} // namespace orvanel
