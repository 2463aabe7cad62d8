/*
 * Lays out the main window at fixed pixel places and turns its buttons, its list and the Enter and
 * Escape keys into calls on the tracker. The phase and order handlers do not touch the widgets:
 * the tracker's change listener leads to ShowTrackerState, which redraws the phase and the names
 * from the tracker. Load and Save first ask for a name in a file dialog that is kept between uses.
 * Add, Edit and About run dialogs handed in through SetDialogs, and a null one leaves its button
 * without effect.
 */
#include "Mainwin.h"

#include "About.h"
#include "Delchar.h"
#include "Look.h"
#include "Modal.h"
#include "Newtarg.h"
#include "Random.h"
#include "RosterFile.h"
#include "Text.h"
#include "Tracker.h"

#include <QFileDialog>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace orvanel {

namespace {

constexpr int kRowHeight = 16;

QStringList RosterFilters()
{
#ifdef Q_OS_WIN
    return {QStringLiteral("Orvanel (*.orv)"), QStringLiteral("All Files (*.*)")};
#else
    // Here "*.*" would hide every name without a dot; "*" is all files.
    return {QStringLiteral("Orvanel (*.orv)"), QStringLiteral("All Files (*)")};
#endif
}

QFileDialog* MakeFileDialog(QWidget* parent, QFileDialog::AcceptMode mode)
{
    auto* dialog = new QFileDialog(parent);
    dialog->setAcceptMode(mode);
    // Load takes names that do not exist yet: that is how a new roster starts.
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilters(RosterFilters());
    // The dialog then accepts the name of an existing file without a question of its own.
    if (mode == QFileDialog::AcceptSave)
        dialog->setOption(QFileDialog::DontConfirmOverwrite);
    return dialog;
}

// Shows the dialog with the first filter and the last confirmed name; gives
// the chosen name, or nothing when the user cancelled.
std::optional<QString> AskFileName(QFileDialog& dialog, QString& lastName)
{
    dialog.selectNameFilter(RosterFilters().constFirst());
    if (!lastName.isEmpty())
        dialog.selectFile(lastName);
    // The last name is overwritten after this test, so a cancelled dialog leaves the earlier one
    // to be offered next time. The caller's string is changed in place, which lets Load and Save
    // each remember their own.
    if (RunModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    lastName = dialog.selectedFiles().constFirst();
    return lastName;
}

// The keypad flag is not among those tested, so Enter on the keypad counts as plain while
// Shift+Enter does not.
bool PlainKey(const QKeyEvent* key)
{
    return (key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0;
}

} // namespace

TForm1::TForm1(const QStringList& arguments, std::unique_ptr<RandomSource> random, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , tracker_(std::make_unique<Tracker>(std::move(random)))
{
    setWindowTitle(QStringLiteral("Orvanel"));
    SetFixedFrame(this, 302, 308);

    const QFont big = HeadingFont(19);
    Label1 = AddLabel(this, QStringLiteral("Current Phase:"), QRect(8, 0, 140, 24), big);
    Label2 = AddLabel(this, QString(), QRect(152, 0, 7, 24), big);
    Label2->setAccessibleName(QStringLiteral("Phase"));

    ListBox4 = new QListWidget(this);
    ListBox4->setGeometry(8, 24, 193, 281);
    // Lets the view measure one row and assume the rest alike; this holds because ShowTrackerState
    // gives each item the same height.
    ListBox4->setUniformItemSizes(true);
    ListBox4->setSelectionMode(QAbstractItemView::SingleSelection);
    ListBox4->setAccessibleName(QStringLiteral("Order"));
    ListBox4->setAccessibleDescription(QStringLiteral("Who acts in this phase; select to switch to the order before"));

    Button2 = AddButton(this, QStringLiteral("Next Phase"), QString(), QRect(208, 24, 89, 33));
    BitBtn4 = AddButton(this, QStringLiteral("Reset"), QStringLiteral("reset"), QRect(208, 64, 89, 33));

    Bevel1 = new QFrame(this);
    Bevel1->setGeometry(208, 96, 89, 9);
    Bevel1->setFrameShape(QFrame::NoFrame);
    // A child of the bevel, so its place counts from the bevel's corner: y 7 here is y 103 in the
    // window.
    auto* line = new QFrame(Bevel1);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(0, 7, 89, 2);

    Button5 = AddButton(this, QStringLiteral("Load"), QString(), QRect(208, 112, 89, 33));
    Button6 = AddButton(this, QStringLiteral("Save"), QString(), QRect(208, 152, 89, 33));
    BitBtn3 = AddButton(this, QStringLiteral("Add"), QStringLiteral("check"), QRect(208, 192, 89, 33));
    BitBtn3->setDefault(true);
    BitBtn2 = AddButton(this, QStringLiteral("Edit"), QStringLiteral("forbid"), QRect(208, 232, 89, 33));
    BitBtn5 = AddButton(this, QString(), QStringLiteral("help"), QRect(208, 272, 41, 33));
    BitBtn5->setAccessibleName(QStringLiteral("About"));
    BitBtn5->setToolTip(QStringLiteral("About"));
    BitBtn1 = AddButton(this, QString(), QStringLiteral("exit"), QRect(256, 272, 41, 33));
    BitBtn1->setAccessibleName(QStringLiteral("Exit"));
    BitBtn1->setToolTip(QStringLiteral("Exit"));

    // Each call puts its second control right after its first, so the calls form a chain and their
    // order matters.
    setTabOrder(Button2, ListBox4);
    setTabOrder(ListBox4, Button5);
    setTabOrder(Button5, Button6);
    setTabOrder(Button6, BitBtn1);
    setTabOrder(BitBtn1, BitBtn2);
    setTabOrder(BitBtn2, BitBtn3);
    setTabOrder(BitBtn3, BitBtn4);
    setTabOrder(BitBtn4, BitBtn5);

    const QList<QWidget*> controls = {ListBox4, Button2, BitBtn4, Button5, Button6, BitBtn3, BitBtn2, BitBtn5, BitBtn1};
    // The filter sees a key before the control does, which lets Enter and Escape mean the same
    // wherever the focus is among these controls.
    for (QWidget* control : controls)
        control->installEventFilter(this);

    ConnectGuarded(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    ConnectGuarded(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
    ConnectGuarded(Button5, &QPushButton::clicked, this, [this] { Button5Click(); });
    ConnectGuarded(Button6, &QPushButton::clicked, this, [this] { Button6Click(); });
    ConnectGuarded(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    ConnectGuarded(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    ConnectGuarded(BitBtn5, &QPushButton::clicked, this, [this] { BitBtn5Click(); });
    ConnectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    ConnectGuarded(ListBox4, &QListWidget::itemSelectionChanged, this, [this] { ListBox4Click(); });

    // Set before FormCreate, so that changes made while starting already reach the window, and
    // after the label and list that the listener writes to have been created.
    tracker_->SetChangeListener([this] { ShowTrackerState(); });
    Guard(this, [&] { FormCreate(arguments); });

    CentreOnScreen(this);
    Button2->setFocus();
}

TForm1::~TForm1() = default;

void TForm1::SetDialogs(TForm2* addCharacter, TForm3* editCharacters, TAboutBox* about)
{
    Form2 = addCharacter;
    Form3 = editCharacters;
    AboutBox = about;
}

QFileDialog* TForm1::OpenDialog1()
{
    // Made at the first request and reused after that; the window, as its parent, deletes it.
    if (!openDialog_)
        openDialog_ = MakeFileDialog(this, QFileDialog::AcceptOpen);
    return openDialog_;
}

QFileDialog* TForm1::SaveDialog1()
{
    if (!saveDialog_)
        saveDialog_ = MakeFileDialog(this, QFileDialog::AcceptSave);
    return saveDialog_;
}

void TForm1::FormCreate(const QStringList& arguments)
{
    tracker_->StartTracker();
    // The same as a Load of the one argument: load it, if there is one, then
    // build the first order.
    LoadCommand(*tracker_, RosterArgument(arguments));
}

void TForm1::DecodePhase()
{
    tracker_->DecodePhase();
}

void TForm1::ShowTrackerState()
{
    Label2->setText(ToQString(tracker_->PhaseCaption()));
    // The label starts 7 pixels wide, so it is widened to fit the new caption; its height stays,
    // which keeps the text level with the heading.
    Label2->resize(Label2->sizeHint().width(), Label2->height());

    // Refilling is no selection change the user made.
    const QSignalBlocker blocker(ListBox4);
    // Clearing a list with a selected row changes the selection. Unblocked, that would call
    // ListBox4Click and switch the order again in the middle of the refill.
    ListBox4->clear();
    for (const auto& name : tracker_->ShownOrder()) {
        // Given the list as its parent, the item appends itself and belongs to the list; the next
        // clear() deletes it.
        auto* item = new QListWidgetItem(ToQString(name), ListBox4);
        item->setSizeHint(QSize(0, kRowHeight));
    }
}

void TForm1::Button2Click()
{
    tracker_->NextPhase();
}

void TForm1::BitBtn4Click()
{
    tracker_->ResetPhase();
}

// Which row was selected plays no part: the selection itself is the command. A refill leaves no
// row selected, so selecting the same row again counts anew.
void TForm1::ListBox4Click()
{
    tracker_->TogglePrevious();
}

void TForm1::Button5Click()
{
    // A cancelled dialog is passed on as an empty optional, so LoadCommand decides what that
    // means. The name is asked for before the command runs.
    LoadCommand(*tracker_, AskFileName(*OpenDialog1(), lastOpened_));
}

void TForm1::Button6Click()
{
    SaveCommand(*tracker_, AskFileName(*SaveDialog1(), lastSaved_));
}

void TForm1::ShowModalKeepingFocus(QDialog* dialog)
{
    if (!dialog)
        return;
    // Read before the dialog opens, since the focus moves while it runs. Null when no control in
    // the window had it, and then nothing is put back.
    QWidget* focus = focusWidget();
    RunModal(*dialog);
    if (focus)
        focus->setFocus();
}

void TForm1::BitBtn3Click()
{
    ShowModalKeepingFocus(Form2);
}

void TForm1::BitBtn2Click()
{
    ShowModalKeepingFocus(Form3);
}

void TForm1::BitBtn5Click()
{
    ShowModalKeepingFocus(AboutBox);
}

void TForm1::BitBtn1Click()
{
    close();
}

// Handles key presses for the controls given this filter in the constructor; other events and keys
// take their normal way.
bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter presses the focused button; from the order list, Add.
        if (PlainKey(key)) {
            // The list is no button, so the cast gives null there and the press goes to Add.
            if (auto* button = qobject_cast<QPushButton*>(watched))
                button->click();
            else
                BitBtn3->click();
        }
        // Swallowed even when a modifier kept it from acting: Shift+Enter presses nothing and does
        // not reach the control either.
        return true;
    // Escape opens Edit rather than closing the window, by a click on the button, so it takes the
    // same guarded path as the mouse.
    case Qt::Key_Escape:
        if (PlainKey(key))
            BitBtn2->click();
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
}

} // namespace orvanel
