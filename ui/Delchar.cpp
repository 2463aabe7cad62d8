/*
 * Shows the tracker's characters in a list, from which one can be deleted or handed to the editor.
 * An opening rebuilds the list from the tracker's lines, one item for each, so a list row doubles
 * as a line index and a deletion must take the same index from both. Selecting a row fills the two
 * disabled displays, and the editor gets its numbers from those displays, not from the tracker.
 * Where the code itself changes the list, it blocks the list's signals, so the selection handler
 * does not run halfway through.
 */
#include "Delchar.h"

#include "CharacterBoxes.h"
#include "Edchar.h"
#include "Look.h"
#include "Modal.h"
#include "NameBox.h"
#include "NumberBox.h"
#include "RosterLine.h"
#include "Text.h"
#include "Tracker.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>

namespace orvanel {

namespace {

constexpr int kRowHeight = 16;

QListWidgetItem* NameItem(const QString& name)
{
    auto* item = new QListWidgetItem(name);
    // The same hint for every item, which setUniformItemSizes(true) on the list counts on.
    item->setSizeHint(QSize(0, kRowHeight));
    return item;
}

QLineEdit* AddDisplay(QWidget* parent, const QString& name, const QRect& geometry)
{
    auto* display = new QLineEdit(parent);
    display->setGeometry(geometry);
    display->setEnabled(false);
    display->setAccessibleName(name);
    return display;
}

} // namespace

// The tracker is held by reference and must outlive the dialog. The list stays empty until
// showEvent() fills it.
TForm3::TForm3(Tracker& tracker, QWidget* parent)
    : QDialog(parent)
    , tracker_(tracker)
{
    setWindowTitle(QStringLiteral("Edit Characters"));
    SetFixedFrame(this, 305, 311);
    const QFont heading = HeadingFont(16);

    ListBox1 = new QListWidget(this);
    ListBox1->setGeometry(8, 24, 193, 281);
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListBox1->setUniformItemSizes(true);
    ListBox1->setAccessibleName(QStringLiteral("Characters"));

    BitBtn1 = AddButton(this, QStringLiteral("Delete"), QStringLiteral("reset"), QRect(208, 8, 89, 33));
    BitBtn3 = AddButton(this, QStringLiteral("Edit"), QStringLiteral("check"), QRect(208, 48, 89, 33));
    BitBtn3->setDefault(true);
    BitBtn2 = AddButton(this, QStringLiteral("Cancel"), QString(), QRect(208, 88, 89, 33));
    MakeCancelKind(BitBtn2);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

    Label1 = AddLabel(this, QStringLiteral("Speed"), QRect(208, 128, 53, 20), heading);
    Edit1 = AddDisplay(this, QStringLiteral("Speed"), QRect(216, 152, 57, 24));
    Label2 = AddLabel(this, QStringLiteral("Dexterity"), QRect(208, 184, 72, 20), heading);
    Edit2 = AddDisplay(this, QStringLiteral("Dexterity"), QRect(216, 208, 57, 24));

    // Cancel comes before Edit in the chain, though it stands below it in the window.
    setTabOrder(ListBox1, BitBtn1);
    setTabOrder(BitBtn1, BitBtn2);
    setTabOrder(BitBtn2, BitBtn3);

    ConnectGuarded(ListBox1, &QListWidget::itemSelectionChanged, this, [this] { ListBox1Click(); });
    ConnectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    ConnectGuarded(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    ListBox1->setFocus();
}

int TForm3::SelectedIndex() const
{
    const auto selected = ListBox1->selectedItems();
    return selected.isEmpty() ? -1 : ListBox1->row(selected.constFirst());
}

void TForm3::ReplaceName(int index, const QString& name)
{
    const QSignalBlocker blocker(ListBox1);
    // takeItem() hands the item over to the caller, hence the delete. The new item is not
    // selected, and the displays keep their text.
    delete ListBox1->takeItem(index);
    ListBox1->insertItem(index, NameItem(name));
}

void TForm3::showEvent(QShowEvent* event)
{
    CentreOnScreen(this);
    QDialog::showEvent(event);
    // Only an opening fills the list, not the return from the editor.
    if (!event->spontaneous())
        Guard(this, [this] { FormActivate(); });
}

void TForm3::FormActivate()
{
    const QSignalBlocker blocker(ListBox1);
    ListBox1->clear();
    tracker_.Lines().ForEach([this](const std::string& line) { ListBox1->addItem(NameItem(ToQString(NameOf(line)))); });
}

void TForm3::ListBox1Click()
{
    const int i = SelectedIndex();
    // Clearing the selection also sends the signal; the displays then keep what they show.
    if (i < 0)
        return;
    const std::string& line = tracker_.LineAt(i);
    Edit1->setText(ToQString(DigitsOf(FirstField(line))));
    Edit2->setText(ToQString(DigitsOf(FirstField(AfterFirstSpace(line)))));
}

void TForm3::BitBtn1Click()
{
    const int i = SelectedIndex();
    tracker_.DeleteLine(i);
    if (i >= 0) {
        const QSignalBlocker blocker(ListBox1);
        delete ListBox1->takeItem(i);
        // Qt may select a neighbour when the selected item goes. Clearing that makes
        // SelectedIndex() give -1 until the user picks again, so another press does not take the
        // next character.
        ListBox1->clearSelection();
    }
    tracker_.DecodePhase();
}

void TForm3::BitBtn3Click()
{
    const int i = SelectedIndex();
    if (i < 0 || !Form4)
        return;
    const QString name = ListBox1->item(i)->text();
    // The editor is filled before RunModal() opens it. Form4->Edit1 takes the name, while the
    // plain Edit1 and Edit2 below are this dialog's Speed and Dexterity displays.
    Form4->SetCaptionName(name);
    Form4->Edit1->SetName(name);
    Form4->SpinEdit1->SetValue(ToInteger(FromQString(Edit1->text()).value_or(std::string())));
    Form4->SpinEdit2->SetValue(ToInteger(FromQString(Edit2->text()).value_or(std::string())));
    RunModal(*Form4);
}

} // namespace orvanel
