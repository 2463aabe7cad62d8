/*
 * Builds a fixed-size dialog that takes a name, a speed and a dexterity and adds them to the
 * tracker as one roster line. The constructor lays out the controls and connects the buttons; the
 * tens buttons change the number boxes, and nothing reaches the tracker until Add is pressed. Add
 * then reads the boxes, stores the line and has the tracker decode the phase again. The tracker is
 * held by reference, so it must outlive the dialog.
 */
#include "Newtarg.h"

#include "CharacterBoxes.h"
#include "Look.h"
#include "Modal.h"
#include "NameBox.h"
#include "NumberBox.h"
#include "RosterLine.h"
#include "SpinButton.h"
#include "TenStep.h"
#include "Tracker.h"

#include <QLabel>
#include <QPushButton>
#include <algorithm>

namespace orvanel {

TForm2::TForm2(Tracker& tracker, QWidget* parent)
    : QDialog(parent)
    , tracker_(tracker)
{
    setWindowTitle(QStringLiteral("Add Character"));
    SetFixedFrame(this, 238, 175);
    const QFont heading = HeadingFont(16);

    Label1 = AddLabel(this, QStringLiteral("Character Name"), QRect(8, 8, 131, 20), heading);
    Edit1 = new NameBox(this);
    Edit1->setGeometry(8, 32, 217, 24);
    Edit1->setAccessibleName(QStringLiteral("Character Name"));
    Label1->setBuddy(Edit1);

    Label2 = AddLabel(this, QStringLiteral("Speed"), QRect(8, 64, 53, 20), heading);
    const NumberRow speed = AddNumberRow(this, QStringLiteral("Speed"), QPoint(8, 88), 1, 12, false);
    SpinEdit1 = speed.box;
    Label3 = speed.x1;
    SpinButton1 = speed.tens;
    Label4 = speed.x10;

    Label5 = AddLabel(this, QStringLiteral("Dexterity"), QRect(8, 120, 72, 20), heading);
    // The limits 1 and 255 appear again in the clamp of BitBtn1Click; change both together.
    const NumberRow dexterity = AddNumberRow(this, QStringLiteral("Dexterity"), QPoint(8, 144), 1, 255, true);
    SpinEdit2 = dexterity.box;
    Label6 = dexterity.x1;
    SpinButton2 = dexterity.tens;
    Label7 = dexterity.x10;

    BitBtn1 = AddButton(this, QStringLiteral("Add"), QString(), QRect(144, 80, 89, 33));
    BitBtn2 = AddButton(this, QStringLiteral("Cancel"), QString(), QRect(144, 136, 89, 33));
    MakeOkKind(this, BitBtn1, [this] { BitBtn1Click(); });
    MakeCancelKind(BitBtn2);
    ConnectGuarded(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });

    // Each call places its second widget right after its first, so the chain has to be built from
    // the front.
    setTabOrder(Edit1, SpinEdit1);
    setTabOrder(SpinEdit1, SpinEdit2);
    setTabOrder(SpinEdit2, BitBtn1);
    setTabOrder(BitBtn1, BitBtn2);

    ConnectGuarded(SpinButton1, &SpinButton::UpClick, this, [this] { SpinButton1UpClick(); });
    ConnectGuarded(SpinButton1, &SpinButton::DownClick, this, [this] { SpinButton1DownClick(); });
    ConnectGuarded(SpinButton2, &SpinButton::UpClick, this, [this] { SpinButton2UpClick(); });
    ConnectGuarded(SpinButton2, &SpinButton::DownClick, this, [this] { SpinButton2DownClick(); });
    Edit1->setFocus();
}

void TForm2::showEvent(QShowEvent* event)
{
    // Runs at every show, so a dialog that was moved and closed opens centred again.
    CentreOnScreen(this);
    QDialog::showEvent(event);
}

void TForm2::SpinButton1UpClick()
{
    StepTenUp(SpinEdit1, kAddSpeedStep);
}

void TForm2::SpinButton1DownClick()
{
    StepTenDown(SpinEdit1, kAddSpeedStep);
}

void TForm2::SpinButton2UpClick()
{
    StepTenUp(SpinEdit2, kDexterityStep);
}

void TForm2::SpinButton2DownClick()
{
    StepTenDown(SpinEdit2, kDexterityStep);
}

void TForm2::BitBtn1Click()
{
    // A dexterity of 300 is stored as 255, and 0 as 1.
    const std::int32_t speed = SpinEdit1->Value();
    // A typed Dexterity may still be out of range when Enter presses Add.
    const std::int32_t dexterity = std::clamp(SpinEdit2->Value(), 1, 255);
    tracker_.AddLine(MakeRosterLine(speed, dexterity, Edit1->Name()));
    // Comes after AddLine so that the phase is decoded with the new line in the roster; if adding
    // throws, this is skipped.
    tracker_.DecodePhase();
}

void TForm2::BitBtn2Click()
{
    // Closes with the Rejected result and leaves the tracker untouched.
    reject();
}

} // namespace orvanel
