/*
 * Edits one roster character by replacing its whole line at the index selected in the Edit
 * Characters dialog. The constructor builds the fields and wires the buttons; the ten-step buttons
 * only change the number boxes, and the roster stays as it is until Make Edit. That handler reads
 * the boxes, swaps the line, renames the list entry and last has the tracker decode. While the
 * line is out of the roster, a scope guard holds the old one and puts it back if the new one
 * fails.
 */
#include "Edchar.h"

#include "CharacterBoxes.h"
#include "Delchar.h"
#include "Look.h"
#include "Modal.h"
#include "NameBox.h"
#include "NumberBox.h"
#include "RosterLine.h"
#include "SpinButton.h"
#include "TenStep.h"
#include "Tracker.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace orvanel {

namespace {

// Puts the old line back if the new one cannot go in, so that the roster
// and the name list stay aligned and nothing is lost.
class RestoreUnlessDone {
public:
    // Takes the line by value, so the caller can move its copy in and the guard owns it.
    RestoreUnlessDone(Tracker& tracker, int index, std::string line)
        : tracker_(tracker)
        , index_(index)
        , line_(std::move(line))
    { }
    // Runs on a normal exit and also while an exception unwinds the block, which is the case it is
    // there for.
    ~RestoreUnlessDone()
    {
        if (!done_)
            tracker_.InsertLine(index_, std::move(line_));
    }
    // A copy would put the old line back a second time.
    RestoreUnlessDone(const RestoreUnlessDone&) = delete;
    RestoreUnlessDone& operator=(const RestoreUnlessDone&) = delete;
    void Done() { done_ = true; }

private:
    Tracker& tracker_;
    int index_;
    std::string line_;
    bool done_ = false;
};

// A window title shows "[*]" as a placeholder; doubling it shows it as typed.
QString LiteralTitle(QString title)
{
    return title.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
}

} // namespace

TForm4::TForm4(Tracker& tracker, TForm3& editCharacters, QWidget* parent)
    : QDialog(parent)
    , tracker_(tracker)
    , Form3(editCharacters)
{
    setWindowTitle(QStringLiteral("Form4"));
    SetFixedFrame(this, 305, 182);
    const QFont heading = HeadingFont(16);

    Label7 = AddLabel(this, QStringLiteral("Character Name"), QRect(8, 8, 131, 20), heading);
    Edit1 = new NameBox(this);
    Edit1->setGeometry(8, 32, 273, 24);
    Edit1->setAccessibleName(QStringLiteral("Character Name"));

    Label3 = AddLabel(this, QStringLiteral("Speed"), QRect(8, 64, 53, 20), heading);
    const NumberRow speed = AddNumberRow(this, QStringLiteral("Speed"), QPoint(16, 88), 1, 12, false);
    SpinEdit1 = speed.box;
    Label1 = speed.x1;
    SpinButton1 = speed.tens;
    Label2 = speed.x10;

    Label6 = AddLabel(this, QStringLiteral("Dexterity"), QRect(8, 120, 72, 20), heading);
    const NumberRow dexterity = AddNumberRow(this, QStringLiteral("Dexterity"), QPoint(16, 144), 1, 255, false);
    SpinEdit2 = dexterity.box;
    Label4 = dexterity.x1;
    SpinButton2 = dexterity.tens;
    Label5 = dexterity.x10;

    BitBtn1 = AddButton(this, QStringLiteral("Make Edit"), QString(), QRect(192, 80, 89, 33));
    BitBtn1->setFont(HeadingFont(11));
    BitBtn2 = AddButton(this, QStringLiteral("Cancel"), QString(), QRect(192, 136, 89, 33));
    MakeOkKind(this, BitBtn1, [this] { BitBtn1Click(); });
    MakeCancelKind(BitBtn2);
    // MakeCancelKind is given the button alone, so closing the dialog is wired here.
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

    // Tab goes speed, dexterity, name, Make Edit, Cancel, though the name box stands at the top.
    // Each call places its second widget after its first, so the calls form one chain.
    setTabOrder(SpinEdit1, SpinEdit2);
    setTabOrder(SpinEdit2, Edit1);
    setTabOrder(Edit1, BitBtn1);
    setTabOrder(BitBtn1, BitBtn2);

    ConnectGuarded(SpinButton1, &SpinButton::UpClick, this, [this] { SpinButton1UpClick(); });
    ConnectGuarded(SpinButton1, &SpinButton::DownClick, this, [this] { SpinButton1DownClick(); });
    ConnectGuarded(SpinButton2, &SpinButton::UpClick, this, [this] { SpinButton2UpClick(); });
    ConnectGuarded(SpinButton2, &SpinButton::DownClick, this, [this] { SpinButton2DownClick(); });
    SpinEdit1->setFocus();
}

void TForm4::SetCaptionName(const QString& name)
{
    // The prefix takes 18 characters, which leaves 237 for the name. The cut comes before the
    // doubling, so it can't split a doubled placeholder.
    setWindowTitle(LiteralTitle((QStringLiteral("Editing Character ") + name).left(255)));
}

void TForm4::showEvent(QShowEvent* event)
{
    CentreOnScreen(this);
    QDialog::showEvent(event);
}

void TForm4::SpinButton1UpClick()
{
    StepTenUp(SpinEdit1, kEditSpeedStep);
}

void TForm4::SpinButton1DownClick()
{
    StepTenDown(SpinEdit1, kEditSpeedStep);
}

void TForm4::SpinButton2UpClick()
{
    StepTenUp(SpinEdit2, kDexterityStep);
}

void TForm4::SpinButton2DownClick()
{
    StepTenDown(SpinEdit2, kDexterityStep);
}

void TForm4::BitBtn1Click()
{
    const int i = Form3.SelectedIndex();
    const std::int32_t speed = SpinEdit1->Value();
    const std::int32_t dexterity = SpinEdit2->Value();
    Form3.Edit1->setText(QString::number(speed));
    Form3.Edit2->setText(QString::number(dexterity));

    // Copied before the delete, since this is then the only place the old line exists.
    std::string old = tracker_.LineAt(i);
    tracker_.DeleteLine(i);
    {
        // Built before MakeRosterLine runs, so a throw there restores the line just as a failed
        // insert does.
        RestoreUnlessDone restore(tracker_, i, std::move(old));
        tracker_.InsertLine(i, MakeRosterLine(speed, dexterity, Edit1->Name()));
        restore.Done();
    }
    // Reached only once the new line is in; after a failure the list keeps the old name, which
    // matches the restored line.
    Form3.ReplaceName(i, Edit1->NameText());
    tracker_.DecodePhase();
}

} // namespace orvanel
