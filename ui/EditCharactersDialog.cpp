// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "ui/EditCharactersDialog.h"

#include "core/RosterLine.h"
#include "core/Tracker.h"
#include "files/Commands.h"
#include "files/Text.h"
#include "ui/DialogButtons.h"
#include "ui/Modal.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QShowEvent>

namespace orvanel {

namespace {

// Shows the roster's names for choosing a character to delete or edit, with the speed and
// dexterity of the selected one beside them. Row i of the list stands for roster line i, so
// whatever adds, removes or renames a line must do the same to the list. Opening the dialog fills
// the list, and a selection reads its line into the two displays. Edit sends those shown values
// out through a signal; applyEdit() brings the result back and stores it at the row selected then.
QListWidgetItem* NameItem(const QString& name)
{
    auto* item = new QListWidgetItem(name);
    item->setSizeHint(QSize(0, kRowHeight));
    return item;
}

QLineEdit* AddDisplay(QWidget* parent, const QString& objectName, const QString& name, const QRect& geometry)
{
    auto* display = new QLineEdit(parent);
    display->setObjectName(objectName);
    display->setGeometry(geometry);
    // Disabled, so the user cannot type here; editCharacter() reads the text back as the
    // character's number.
    display->setEnabled(false);
    display->setAccessibleName(name);
    return display;
}

} // namespace

EditCharactersDialog::EditCharactersDialog(Tracker& tracker, QWidget* parent)
    : CentredDialog(parent)
    , tracker_(tracker)
{
    setObjectName(QStringLiteral("editCharactersDialog"));
    setWindowTitle(QStringLiteral("Edit Characters"));
    SetFixedFrame(this, 305, 311);
    const QFont heading = HeadingFont(16);

    nameList_ = new QListWidget(this);
    nameList_->setObjectName(QStringLiteral("nameList"));
    nameList_->setGeometry(8, 24, 193, 281);
    nameList_->setSelectionMode(QAbstractItemView::SingleSelection);
    nameList_->setUniformItemSizes(true);
    nameList_->setAccessibleName(QStringLiteral("Characters"));

    QPushButton* deleteButton = AddButton(
        this, QStringLiteral("deleteButton"), QStringLiteral("Delete"), QStringLiteral("reset"), QRect(208, 8, 89, 33));
    QPushButton* editButton = AddButton(
        this, QStringLiteral("editButton"), QStringLiteral("Edit"), QStringLiteral("check"), QRect(208, 48, 89, 33));
    editButton->setDefault(true);
    QPushButton* cancelButton
        = AddButton(this, QStringLiteral("cancelButton"), QStringLiteral("Cancel"), QString(), QRect(208, 88, 89, 33));
    // Sets the text and the cross glyph itself, which is why the button is made without a glyph.
    MakeCancelKind(this, cancelButton);

    AddLabel(this, QStringLiteral("speedLabel"), QStringLiteral("Speed"), QRect(208, 128, 53, 20), heading);
    speedDisplay_ = AddDisplay(this, QStringLiteral("speedDisplay"), QStringLiteral("Speed"), QRect(216, 152, 57, 24));
    AddLabel(this, QStringLiteral("dexterityLabel"), QStringLiteral("Dexterity"), QRect(208, 184, 72, 20), heading);
    dexterityDisplay_
        = AddDisplay(this, QStringLiteral("dexterityDisplay"), QStringLiteral("Dexterity"), QRect(216, 208, 57, 24));

    // Tab goes from Delete to Cancel and then to Edit, not down the column as the buttons stand.
    setTabOrder(nameList_, deleteButton);
    setTabOrder(deleteButton, cancelButton);
    setTabOrder(cancelButton, editButton);

    ConnectGuarded(nameList_, &QListWidget::itemSelectionChanged, this, [this] { showSelected(); });
    ConnectGuarded(deleteButton, &QPushButton::clicked, this, [this] { deleteCharacter(); });
    ConnectGuarded(editButton, &QPushButton::clicked, this, [this] { editCharacter(); });
    nameList_->setFocus();
}

int EditCharactersDialog::selectedIndex() const
{
    const auto selected = nameList_->selectedItems();
    // Single selection leaves at most one item, so the first is the one.
    return selected.isEmpty() ? -1 : nameList_->row(selected.constFirst());
}

void EditCharactersDialog::showEvent(QShowEvent* event)
{
    CentredDialog::showEvent(event);
    // Only an opening fills the list, not the return from the editor.
    if (!event->spontaneous())
        Guard(this, [this] { fillList(); });
}

void EditCharactersDialog::fillList()
{
    // Keeps clear() and the refill from reporting selection changes while list and roster do not
    // match yet.
    const QSignalBlocker blocker(nameList_);
    nameList_->clear();
    tracker_.Roster().ForEach(
        [this](const std::string& line) { nameList_->addItem(NameItem(ToQString(NameOf(line)))); });
}

void EditCharactersDialog::showSelected()
{
    // Clearing a selection also counts as a change and arrives here with -1; the displays then
    // keep their text.
    const int i = selectedIndex();
    if (i < 0)
        return;
    const std::string& line = tracker_.LineAt(i);
    // Speed is the line's first field and dexterity the one after the first space: a line that
    // starts "4 18 " shows 4 and 18.
    speedDisplay_->setText(ToQString(DigitsOf(FirstField(line))));
    dexterityDisplay_->setText(ToQString(DigitsOf(FirstField(AfterFirstSpace(line)))));
}

void EditCharactersDialog::deleteCharacter()
{
    const int i = selectedIndex();
    if (i >= 0) {
        // The entry goes first: the delete itself cannot fail, the
        // recompute after it can, and the list must match the roster.
        const QSignalBlocker blocker(nameList_);
        // takeItem() hands the item over to the caller, so it has to be deleted here.
        delete nameList_->takeItem(i);
        // Taking a row out can pass the selection to a neighbour; without this a second press of
        // Delete would remove that character too.
        nameList_->clearSelection();
    }
    // The index was read before the row went, so it still names the right roster line. With
    // nothing selected the command is run with -1.
    DeleteCharacter(tracker_, i);
}

void EditCharactersDialog::editCharacter()
{
    const int i = selectedIndex();
    if (i < 0)
        return;
    // Reads the number from what is displayed, not from the roster line; text that cannot be
    // converted counts as an empty string.
    const auto number
        = [](const QLineEdit* display) { return ToInteger(FromQString(display->text()).value_or(std::string())); };
    // The signal carries no index, so the selection must stay on this row until applyEdit() has
    // run.
    emit editRequested(nameList_->item(i)->text(), number(speedDisplay_), number(dexterityDisplay_));
}

void EditCharactersDialog::applyEdit(std::int32_t speed, std::int32_t dexterity, const QString& name)
{
    Guard(this, [&] {
        const int i = selectedIndex();
        // In place, also when the recompute after the change fails: the
        // edited entry stays the selected one and shows the line as stored.
        const auto refresh = qScopeGuard([&] {
            // Runs as the lambda is left, by return or by exception, and so before the guard deals
            // with a failure. The range check covers no selection and a roster that has become
            // shorter.
            if (i >= 0 && i < tracker_.LineCount()) {
                nameList_->item(i)->setText(ToQString(NameOf(tracker_.Roster().At(i))));
                // Changing an item's text is no selection change, so the displays have to be
                // refreshed by hand.
                showSelected();
            }
        });
        ReplaceCharacter(tracker_, i, speed, dexterity, FromQString(name).value_or(std::string()));
    });
}

} // namespace orvanel
