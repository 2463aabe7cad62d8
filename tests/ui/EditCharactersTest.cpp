// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

// Edit Characters and its editor: the list in roster order with its digits
// and who is hidden, Delete and Make Edit by keys and clicks, the selection
// kept, and a name's bytes kept through the editor.
#include "core/RosterText.h"
#include "core/Tracker.h"
#include "files/Text.h"
#include "tests/support/Find.h"
#include "tests/support/ModalScript.h"
#include "tests/support/Palettes.h"
#include "tests/support/ProgramFixture.h"
#include "tests/support/ScriptedRandom.h"
#include "tests/support/SessionProbe.h"
#include "ui/controls/NameBox.h"
#include "ui/controls/NameListView.h"
#include "ui/controls/NumberBox.h"
#include "ui/controls/TenStepButton.h"
#include "ui/dialogs/DialogButtons.h"
#include "ui/main/MainWindow.h"
#include "ui/main/Program.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QClipboard>
#include <QFontInfo>
#include <QIcon>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolTip>
#include <QWindow>
#include <QtTest>
#include <cmath>

using namespace orvanel;
using orvanel::testing::find;
using orvanel::testing::ModalScript;
using orvanel::testing::ScriptedRandom;
using namespace orvanel::testing;

namespace {

using Lines = std::vector<std::string>;

// Clicks the row as a user would, so that whatever the dialog does on a selection runs too. The
// row must exist: an index past the end has an empty rectangle, and the click would go elsewhere.
void select(QAbstractItemView* list, int row)
{
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(row, 0)).center());
}

} // namespace

class EditCharactersTest : public ProgramTest {
    Q_OBJECT

private slots:
    // A name a roster file gave may hold any byte a line holds, control
    // characters among them: the editor shows it, lets the user type
    // beside it (by keys, or through the accessible text), and Make Edit
    // keeps it byte for byte; a control character it did not hold is still
    // refused.
    void aNameAFileGaveKeepsItsBytesThroughTheEditor_data()
    {
        QTest::addColumn<int>("byte");
        QTest::addColumn<bool>("accessible");
        // Goes through the 256 byte values and keeps those that a roster line may hold but that
        // typing would not produce, leaving out the space. The two predicates decide the set, so a
        // change to either changes which rows run.
        for (int byte = 0; byte < 256; ++byte) {
            const char c = static_cast<char>(byte);
            if (!lineByte(c) || typedByte(c) || byte == ' ')
                continue;
            // The tag is the byte as two hex digits, padded with a zero: 27 gives "0x1b keys". A
            // byte gets two rows, one for each way of entering text, so a failure tells which way
            // lost it.
            QTest::newRow(qPrintable(QString("0x%1 keys").arg(byte, 2, 16, QChar('0')))) << byte << false;
            QTest::newRow(qPrintable(QString("0x%1 accessible").arg(byte, 2, 16, QChar('0')))) << byte << true;
        }
    }

    void aNameAFileGaveKeepsItsBytesThroughTheEditor()
    {
        QFETCH(int, byte);
        QFETCH(bool, accessible);
        ModalScript modals;
        // The byte is appended as a char to a std::string, so even a zero byte would count as one
        // character and not end the name. It stands between two letters, where trimming at either
        // end could not hide its loss.
        const std::string held = std::string("B") + static_cast<char>(byte) + "e";
        auto p = start({"12 14 " + held});
        modals.on<CharacterEditor>([&](CharacterEditor& e) {
            NameBox* box = find<NameBox>(e, "nameEdit");
            QCOMPARE(box->text(), toQString(held));
            box->setFocus();
            // Moves the cursor to the end without selecting, so that the typed x is added after
            // the name and does not replace it.
            box->end(false);
            if (accessible) {
                // The accessible way replaces the whole text at once, from 0 to its length, so the
                // held byte itself passes through the box's input check again. By keys just the x
                // is entered and the byte stays where it was.
                QAccessibleInterface* face = QAccessible::queryAccessibleInterface(box);
                QVERIFY(face && face->editableTextInterface());
                face->editableTextInterface()->replaceText(
                    0, static_cast<int>(box->text().size()), toQString(held) + "x");
            } else {
                // The character pasted afterwards has to differ from the held one, or refusing it
                // would be wrong: a name with 0x1B gets 0x01, and any other name gets 0x1B.
                QTest::keyClicks(box, "x");
                // A control character the name did not hold, pasted, is
                // refused.
                box->insert(QString(QChar(byte == 0x1B ? 0x01 : 0x1B)));
            }
            // Both ways must end in the same text: the x added, the held byte still there and the
            // pasted character absent.
            QCOMPARE(box->text(), toQString(held + "x"));
            QTest::mouseClick(find<QPushButton>(e, "makeEditButton"), Qt::LeftButton);
        });
        modals.on<EditCharactersDialog>([](EditCharactersDialog& d) {
            select(find<QAbstractItemView>(d, "nameList"), 0);
            QTest::mouseClick(find<QPushButton>(d, "editButton"), Qt::LeftButton);
        });
        QTest::mouseClick(find<QPushButton>(p->mainWindow, "editButton"), Qt::LeftButton);
        // The message may be evaluated even when the check holds, so it asks empty() itself before
        // it reads front(), which an empty list does not have.
        QVERIFY2(modals.errors.empty(), modals.errors.empty() ? "" : qPrintable(modals.errors.front().text));
        QCOMPARE(p->session.tracker().roster().lines(), Lines{"12 14 " + held + "x"});
    }

    // Follows the displays through select, delete and reopen. They are filled by a selection and
    // are not cleared when that selection goes, so after Dov is deleted they still show 2 and 20,
    // and do so again at the next opening.
    void editCharactersListsNamesInRosterOrderAndShowsDigits()
    {
        ModalScript modals;
        auto p = start({"12 14 Bea", "2 20 Dov", "5 10 Ash"});
        modals.on<EditCharactersDialog>([](EditCharactersDialog& d) {
            QCOMPARE(namesIn(find<QAbstractItemView>(d, "nameList")), QStringList({"Bea", "Dov", "Ash"}));
            QVERIFY(find<QAbstractItemView>(d, "nameList")->selectionModel()->selectedIndexes().isEmpty());
            for (const char* name : {"speedDisplay", "dexterityDisplay"}) {
                // Readable, not greyed out; outside the tab order; not editable.
                auto* display = find<QLineEdit>(d, name);
                QVERIFY(display->isEnabled());
                QVERIFY(display->isReadOnly());
                QCOMPARE(display->focusPolicy(), Qt::NoFocus);
                // Text and Base come from the display's own palette, so the ratio is that of the
                // colours the field really uses.
                QVERIFY2(contrastOf(display->palette().color(QPalette::Text), display->palette().color(QPalette::Base))
                        >= 4.5,
                    name);
            }
            select(find<QAbstractItemView>(d, "nameList"), 1);
            QCOMPARE(find<QLineEdit>(d, "speedDisplay")->text(), QString("2"));
            QCOMPARE(find<QLineEdit>(d, "dexterityDisplay")->text(), QString("20"));
            QTest::mouseClick(find<QPushButton>(d, "deleteButton"), Qt::LeftButton); // Delete
            QCOMPARE(namesIn(find<QAbstractItemView>(d, "nameList")), QStringList({"Bea", "Ash"}));
            QCOMPARE(find<QLineEdit>(d, "speedDisplay")->text(), QString("2"));
            // Delete works on the open dialog and does not close it, so several characters can be
            // removed in one visit.
            QVERIFY(d.isVisible());
        });
        QTest::mouseClick(find<QPushButton>(p->mainWindow, "editButton"), Qt::LeftButton);
        QCOMPARE(p->session.tracker().roster().lines(), (Lines{"12 14 Bea", "5 10 Ash"}));
        // Both characters left, Speed 12 and Speed 5, act in the phase shown, so the order list
        // has two rows once Dov is gone.
        QCOMPARE(find<QAbstractItemView>(p->mainWindow, "orderList")->model()->rowCount(), 2);

        // Next opening: nothing selected, the displays as they were.
        modals.on<EditCharactersDialog>([](EditCharactersDialog& d) {
            QVERIFY(find<QAbstractItemView>(d, "nameList")->selectionModel()->selectedIndexes().isEmpty());
            QCOMPARE(find<QLineEdit>(d, "dexterityDisplay")->text(), QString("20"));
        });
        QTest::mouseClick(find<QPushButton>(p->mainWindow, "editButton"), Qt::LeftButton);
    }

    // Checks the hidden mark in three situations: set before the dialog opens, changed while it is
    // open, and after rows have moved up. setHidden() takes the roster index, which is also the
    // row in this list.
    void editCharactersMarksWhoIsHiddenFromThePlayers()
    {
        // As the order list and the board do: a mark beside the name, read
        // with it; the entry itself stays the name.
        ModalScript modals;
        auto p = start({"12 14 Bea", "2 20 Dov", "5 10 Ash"});
        QVERIFY(p->session.setHidden(2, true));
        modals.on<EditCharactersDialog>([&](EditCharactersDialog& d) {
            auto* list = find<QAbstractItemView>(d, "nameList");
            const QAbstractItemModel* names = list->model();
            // Tells whether the row has a mark that the view can draw at full size. An entry
            // without a decoration, an icon without sizes, and an icon larger than the view's icon
            // size all count as unmarked.
            const auto marked = [&](int row) {
                const QVariant mark = names->index(row, 0).data(Qt::DecorationRole);
                if (!mark.isValid())
                    return false;
                // Shown whole, not shrunk to the view's icon size.
                const QList<QSize> sizes = mark.value<QIcon>().availableSizes();
                return !sizes.isEmpty() && sizes.first().width() <= list->iconSize().width()
                    && sizes.first().height() <= list->iconSize().height();
            };
            const auto read = [&](int row) { return names->index(row, 0).data(Qt::AccessibleTextRole).toString(); };
            QCOMPARE(namesIn(list), QStringList({"Bea", "Dov", "Ash"}));
            QVERIFY(marked(2));
            QCOMPARE(read(2), QString("Ash, hidden from the players"));
            QVERIFY(!marked(0) && !marked(1));
            QCOMPARE(read(0), QString("Bea"));

            // Hide and Show while the dialog is open: the list is told.
            QSignalSpy told(names, &QAbstractItemModel::dataChanged);
            // Looks for a dataChanged whose row range covers the row and whose roles include the
            // decoration. An empty role list means that all roles may have changed, so it counts
            // too: a signal for rows 0 to 2 without roles tells of row 1.
            const auto toldOf = [&](int row) {
                for (const QList<QVariant>& change : told) {
                    const auto roles = change.at(2).value<QList<int>>();
                    if (change.at(0).toModelIndex().row() <= row && row <= change.at(1).toModelIndex().row()
                        && (roles.isEmpty() || roles.contains(Qt::DecorationRole)))
                        return true;
                }
                return false;
            };
            QVERIFY(p->session.setHidden(0, true));
            QVERIFY(toldOf(0));
            QVERIFY(marked(0));
            QCOMPARE(read(0), QString("Bea, hidden from the players"));
            // Drops the signals from hiding Bea, so that the next check can be met just by what
            // showing Ash sends.
            told.clear();
            QVERIFY(p->session.setHidden(2, false));
            QVERIFY(toldOf(2));
            QVERIFY(!marked(2));
            QCOMPARE(read(2), QString("Ash"));

            // The marks go with their characters when one before them goes.
            select(list, 0);
            // Bea is hidden and sits in row 0, so Dov moves up into that row and must not take
            // over the mark. Ash is now at index 1, which is the index the next setHidden() uses.
            QTest::mouseClick(find<QPushButton>(d, "deleteButton"), Qt::LeftButton);
            QCOMPARE(namesIn(list), QStringList({"Dov", "Ash"}));
            QVERIFY(!marked(0) && !marked(1));
            QVERIFY(p->session.setHidden(1, true));
            QCOMPARE(read(1), QString("Ash, hidden from the players"));
        });
        QTest::mouseClick(find<QPushButton>(p->mainWindow, "editButton"), Qt::LeftButton);
        QVERIFY(modals.errors.empty());
    }

    // The displays show the digits found in the first two fields and nothing else: "x7" reads 7
    // and "1y5" reads 15. Zeros in front stay and large values are not limited. The name is all
    // that follows the second space, so with two spaces there it begins with one.
    void showReadsTheDigitsOfOddLines_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("speed");
        QTest::addColumn<QString>("dexterity");
        QTest::newRow("leading zeros") << "05 010 Bob"
                                       << "Bob"
                                       << "05"
                                       << "010";
        QTest::newRow("letters dropped") << "x7 1y5 Zed"
                                         << "Zed"
                                         << "7"
                                         << "15";
        QTest::newRow("out of range") << "20 300 Big"
                                      << "Big"
                                      << "20"
                                      << "300";
        // A field without digits leaves its display empty. editorRefusesADisplayThatDoesNotConvert
        // covers what Edit makes of that.
        QTest::newRow("no speed digit") << "x 5 Odd"
                                        << "Odd"
                                        << ""
                                        << "5";
        QTest::newRow("nameless") << "5 10"
                                  << ""
                                  << "5"
                                  << "10";
        QTest::newRow("leading space") << "5 10  Bob"
                                       << " Bob"
                                       << "5"
                                       << "10";
    }

    // Puts the odd line straight into the tracker, then opens the list with Esc from the main
    // window and selects the one entry.
    void showReadsTheDigitsOfOddLines()
    {
        QFETCH(QString, line);
        QFETCH(QString, name);
        QFETCH(QString, speed);
        QFETCH(QString, dexterity);
        ModalScript modals;
        auto p = start();
        mutableTracker(p->session).addLine(line.toStdString());
        modals.on<EditCharactersDialog>([&](EditCharactersDialog& d) {
            QCOMPARE(namesIn(find<QAbstractItemView>(d, "nameList")), QStringList{name});
            select(find<QAbstractItemView>(d, "nameList"), 0);
            QCOMPARE(find<QLineEdit>(d, "speedDisplay")->text(), speed);
            QCOMPARE(find<QLineEdit>(d, "dexterityDisplay")->text(), dexterity);
        });
        QTest::keyClick(find<QPushButton>(p->mainWindow, "nextPhaseButton"), Qt::Key_Escape);
        // A message box would be listed here as well, so the single entry also shows that reading
        // an odd line raises no error.
        QCOMPARE(modals.opened, QStringList{"orvanel::EditCharactersDialog"});
    }

    // Two characters share the name Bob, so a delete that searched by name could take the wrong
    // one. Row 2 is the Bob with Dexterity 9, and the one with 14 has to remain.
    void deleteGoesByIndexAndRecomputesWithNothingSelected()
    {
        ModalScript modals;
        auto p = start({"12 14 Bob", "12 9 Bob", "12 20 Cy"});
        Tracker& tracker = mutableTracker(p->session);
        // The lines sort as text, not by number: "12 20" comes before "12 9" because the character
        // 2 comes before 9.
        QCOMPARE(tracker.roster().lines(), (Lines{"12 14 Bob", "12 20 Cy", "12 9 Bob"}));
        modals.on<EditCharactersDialog>([&](EditCharactersDialog& d) {
            select(find<QAbstractItemView>(d, "nameList"), 2);
            QCOMPARE(find<QLineEdit>(d, "dexterityDisplay")->text(), QString("9"));
            QTest::mouseClick(find<QPushButton>(d, "deleteButton"), Qt::LeftButton);
            QCOMPARE(tracker.roster().lines(), (Lines{"12 14 Bob", "12 20 Cy"}));
            // Nothing selected: nothing removed, but a recompute all the same.
            const Order before = tracker.phaseOrder();
            // A recompute makes the current order the previous one. After two of them in the same
            // phase both are alike, which gives the steps below a known start.
            tracker.recompute();
            tracker.recompute();
            QVERIFY(tracker.previousOrder() == before);
            tracker.nextPhase(); // phase 1, to tell the orders apart
            const Order shown = tracker.phaseOrder();
            // The order of phase 1 becomes the previous order through the recompute that Delete
            // makes. Without it previousOrder() would still be the one from phase 12.
            QTest::mouseClick(find<QPushButton>(d, "deleteButton"), Qt::LeftButton);
            QCOMPARE(tracker.lineCount(), 2);
            QVERIFY(tracker.previousOrder() == shown);
            QCOMPARE(namesIn(find<QAbstractItemView>(d, "nameList")), QStringList({"Bob", "Cy"}));
        });
        QTest::mouseClick(find<QPushButton>(p->mainWindow, "editButton"), Qt::LeftButton);
    }

    // Edits Dov through the buttons and keys of the editor and checks that the new line takes the
    // old one's place, with the list, the displays and the main window's order following.
    void editorReplacesTheLineInPlace()
    {
        ModalScript modals;
        auto p = start({"12 14 Bea", "2 20 Dov", "5 10 Ash"});
        modals.on<CharacterEditor>([](CharacterEditor& e) {
            QCOMPARE(e.windowTitle(), QString("Editing Character Dov"));
            QCOMPARE(find<NumberBox>(e, "speedBox")->text(), QString("2"));
            QCOMPARE(find<NumberBox>(e, "dexterityBox")->text(), QString("20"));
            QCOMPARE(find<NameBox>(e, "nameEdit")->text(), QString("Dov"));
            // The ten-step arrows go from 2 up to 12 and back to 2, so the six Up presses that
            // follow end at 8.
            QTest::mouseClick(find<TenStepButton>(e, "speedTens")->upArrow(), Qt::LeftButton); // 12
            QTest::mouseClick(find<TenStepButton>(e, "speedTens")->downArrow(), Qt::LeftButton); // 2
            for (int i = 0; i < 6; ++i)
                QTest::keyClick(find<NumberBox>(e, "speedBox"), Qt::Key_Up);
            // End puts the cursor behind the last letter, so the typed a makes "Dova". Return in
            // the name box then does what Make Edit does.
            QTest::keyClick(find<NameBox>(e, "nameEdit"), Qt::Key_End);
            QTest::keyClicks(find<NameBox>(e, "nameEdit"), "a");
            QTest::keyClick(find<NameBox>(e, "nameEdit"), Qt::Key_Return);
        });
        modals.on<EditCharactersDialog>([](EditCharactersDialog& d) {
            select(find<QAbstractItemView>(d, "nameList"), 1);
            QTest::mouseClick(find<QPushButton>(d, "editButton"), Qt::LeftButton);
            // The click on Edit returns after the editor has closed, so the list and the displays
            // can be checked at once, without opening the dialog again.
            QCOMPARE(namesIn(find<QAbstractItemView>(d, "nameList")), QStringList({"Bea", "Dova", "Ash"}));
            QCOMPARE(find<QLineEdit>(d, "speedDisplay")->text(), QString("8"));
            QCOMPARE(find<QLineEdit>(d, "dexterityDisplay")->text(), QString("20"));
            QVERIFY(d.isVisible());
        });
        QTest::mouseClick(find<QPushButton>(p->mainWindow, "editButton"), Qt::LeftButton);
        // Index 1 still, although the new line sorts after 5 10 Ash.
        QCOMPARE(p->session.tracker().roster().lines(), (Lines{"12 14 Bea", "8 20 Dova", "5 10 Ash"}));
        QCOMPARE(
            find<QAbstractItemView>(p->mainWindow, "orderList")->model()->rowCount(), 3); // recomputed: 8 acts in 12
    }

    // With no current row there is nothing to move from: the four arrows and Home pick row 0, and
    // End picks the last of the three rows, 2.
    void listKeysAfterAFill_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("selected");
        QTest::newRow("Up") << int(Qt::Key_Up) << 0;
        QTest::newRow("Down") << int(Qt::Key_Down) << 0;
        QTest::newRow("Left") << int(Qt::Key_Left) << 0;
        QTest::newRow("Right") << int(Qt::Key_Right) << 0;
        QTest::newRow("Home") << int(Qt::Key_Home) << 0;
        QTest::newRow("End") << int(Qt::Key_End) << 2;
    }

    // After the list is filled no row is current; the first key picks.
    void listKeysAfterAFill()
    {
        QFETCH(int, key);
        QFETCH(int, selected);
        ModalScript modals;
        auto p = start({"12 14 Bea", "2 20 Dov", "5 10 Ash"});
        modals.on<EditCharactersDialog>([&](EditCharactersDialog& d) {
            // Keyboard focus belongs to the active window, so the dialog is made active before the
            // list asks for it.
            QApplication::setActiveWindow(&d);
            auto* list = find<NameListView>(d, "nameList");
            list->setFocus();
            // The starting state has to be certain. Were a row already current, Down would go on
            // to the next one and the expected rows would not hold.
            QVERIFY(!list->currentIndex().isValid());
            QCOMPARE(list->selectedRow(), -1);
            QTest::keyClick(list, Qt::Key(key));
            QCOMPARE(list->selectedRow(), selected);
            QCOMPARE(list->currentIndex().row(), selected);
            // The split text holds the Speed of each row in order, so End, which picks row 2,
            // expects "5". This shows that a choice by key fills the displays as a click does.
            QCOMPARE(find<QLineEdit>(d, "speedDisplay")->text(), QString("12 2 5").split(' ')[selected]);
        });
        QTest::mouseClick(find<QPushButton>(p->mainWindow, "editButton"), Qt::LeftButton);
    }

    // Delete leaves nothing selected, also when the list had the keyboard.
    void deleteByKeyboard()
    {
        ModalScript modals;
        auto p = start({"12 14 Bea", "2 20 Dov"});
        modals.on<EditCharactersDialog>([&](EditCharactersDialog& d) {
            QApplication::setActiveWindow(&d);
            auto* list = find<NameListView>(d, "nameList");
            list->setFocus();
            // Down picks Bea, the first row, and Tab goes on to Delete, the next stop. Return goes
            // to the button with the focus, so it deletes here and does not open the editor as it
            // would from the list.
            QTest::keyClick(list, Qt::Key_Down);
            QTest::keyClick(list, Qt::Key_Tab);
            QCOMPARE(d.focusWidget(), find<QPushButton>(d, "deleteButton"));
            QTest::keyClick(d.focusWidget(), Qt::Key_Return);
            QCOMPARE(namesIn(list), QStringList({"Dov"}));
            QCOMPARE(list->selectedRow(), -1);
        });
        QTest::keyClick(find<QPushButton>(p->mainWindow, "nextPhaseButton"), Qt::Key_Escape);
        QVERIFY2(modals.errors.empty(), modals.errors.empty() ? "" : qPrintable(modals.errors.front().text));
    }

    // Once an entry is picked, keys and stray clicks may move the selection but not empty it; of
    // the steps tried here, Delete alone does.
    void listSelectionStaysWhatWasPicked()
    {
        ModalScript modals;
        auto p = start({"12 14 Bea", "2 20 Dov", "5 10 Ash"});
        modals.on<EditCharactersDialog>([&](EditCharactersDialog& d) {
            QApplication::setActiveWindow(&d);
            auto* list = find<NameListView>(d, "nameList");
            select(list, 1);
            // Each pair is a key and the row it must lead to, starting from row 1: Right goes down
            // to 2, Left goes up to 1, and Up goes to 0. Left and Right thus move as Up and Down
            // do.
            const std::pair<Qt::Key, int> moves[] = {{Qt::Key_Right, 2}, {Qt::Key_Left, 1}, {Qt::Key_Up, 0}};
            for (const auto& [key, row] : moves) {
                QTest::keyClick(list, key);
                QCOMPARE(list->selectedRow(), row);
            }
            // Neither Ctrl+click on the selected entry nor a click below the
            // last one leaves nothing selected.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                list->visualRect(list->model()->index(0, 0)).center());
            QCOMPARE(list->selectedRow(), 0);
            // Aims 5 above the lower edge of the viewport. This needs the three rows to end higher
            // than that, or the click would pick the last entry.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(20, list->viewport()->height() - 5));
            QCOMPARE(list->selectedRow(), 0);
            // After Delete nothing is selected or current; Down picks the first.
            QTest::mouseClick(find<QPushButton>(d, "deleteButton"), Qt::LeftButton);
            QCOMPARE(list->selectedRow(), -1);
            QVERIFY(!list->currentIndex().isValid());
            QTest::keyClick(list, Qt::Key_Down);
            QCOMPARE(list->selectedRow(), 0);
            QCOMPARE(namesIn(list), QStringList({"Dov", "Ash"}));
        });
        QTest::mouseClick(find<QPushButton>(p->mainWindow, "editButton"), Qt::LeftButton);
    }

    // Edits the same entry twice and then deletes it, without selecting it again in between. Had
    // the selection slipped to another row, the second Edit would open another character and
    // Delete would remove it.
    void makeEditKeepsTheEditedEntrySelected()
    {
        ModalScript modals;
        auto p = start({"12 14 Bea", "2 20 Dov", "5 10 Ash", "05 010 Bob", "20 300 Big"});
        Tracker& tracker = mutableTracker(p->session);
        QCOMPARE(tracker.roster().lines(), (Lines{"05 010 Bob", "12 14 Bea", "2 20 Dov", "20 300 Big", "5 10 Ash"}));
        // Asking for the editor makes it now, so the spy is attached before the first opening. The
        // two emissions counted below come from this one editor, used again.
        QSignalSpy edited(&p->characterEditor(), &CharacterEditor::characterEdited);
        QStringList opened;
        modals.on<CharacterEditor>([&](CharacterEditor& e) {
            opened << e.windowTitle() + " " + find<NumberBox>(e, "speedBox")->text() + " "
                    + find<NumberBox>(e, "dexterityBox")->text();
            // The Speed changes at the first opening and not at the second, where Make Edit is
            // pressed on unchanged values. That still emits characterEdited, hence two emissions
            // at the end.
            if (opened.size() == 1)
                find<NumberBox>(e, "speedBox")->setClampedValue(8);
            QTest::mouseClick(find<QPushButton>(e, "makeEditButton"), Qt::LeftButton);
        });
        modals.on<EditCharactersDialog>([&](EditCharactersDialog& d) {
            auto* list = find<QAbstractItemView>(d, "nameList");
            select(list, 2); // Dov; Big is the row after it
            QTest::mouseClick(find<QPushButton>(d, "editButton"), Qt::LeftButton);
            // The edited entry stays the selected one, and the displays show it.
            QCOMPARE(list->selectionModel()->selectedIndexes().size(), 1);
            QCOMPARE(list->selectionModel()->selectedIndexes().constFirst().row(), 2);
            QCOMPARE(list->currentIndex().row(), 2);
            QCOMPARE(find<QLineEdit>(d, "speedDisplay")->text(), QString("8"));
            QCOMPARE(find<QLineEdit>(d, "dexterityDisplay")->text(), QString("20"));
            // Edit again opens the same character with its new values.
            QTest::mouseClick(find<QPushButton>(d, "editButton"), Qt::LeftButton);
            // Removes row 2, still Dov. Big moves up into that row, so the list reads Bob, Bea,
            // Big, Ash.
            QTest::mouseClick(find<QPushButton>(d, "deleteButton"), Qt::LeftButton);
            QCOMPARE(namesIn(list), QStringList({"Bob", "Bea", "Big", "Ash"}));
        });
        QTest::mouseClick(find<QPushButton>(p->mainWindow, "editButton"), Qt::LeftButton);
        QCOMPARE(opened, QStringList({"Editing Character Dov 2 20", "Editing Character Dov 8 20"}));
        QCOMPARE(edited.size(), 2);
        QCOMPARE(edited.front(), (QVariantList{QString("Dov"), 8, 20}));
        // Bob and Big keep their odd digits: Make Edit rewrites the edited line and leaves the
        // others as they were.
        QCOMPARE(tracker.roster().lines(), (Lines{"05 010 Bob", "12 14 Bea", "20 300 Big", "5 10 Ash"}));
    }

    // Make Edit writes the line anew from the boxes, so zeros in front go, 20 and 300 are limited
    // to 12 and 255, and a line without a name gains the space that comes before the name.
    void makeEditWithoutChangesRewritesThePlainForm_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("rewritten");
        QTest::newRow("zeros") << "05 010 Bob"
                               << "5 10 Bob";
        QTest::newRow("out of range") << "20 300 Big"
                                      << "12 255 Big";
        QTest::newRow("nameless") << "5 10"
                                  << "5 10 ";
    }

    // Opens the editor on the one line and presses Make Edit without touching a box, so whatever
    // differs in lineAt(0) comes from reading the line into the boxes and writing it out again.
    void makeEditWithoutChangesRewritesThePlainForm()
    {
        QFETCH(QString, line);
        QFETCH(QString, rewritten);
        ModalScript modals;
        auto p = start();
        mutableTracker(p->session).addLine(line.toStdString());
        modals.on<CharacterEditor>(
            [](CharacterEditor& e) { QTest::mouseClick(find<QPushButton>(e, "makeEditButton"), Qt::LeftButton); });
        modals.on<EditCharactersDialog>([](EditCharactersDialog& d) {
            select(find<QAbstractItemView>(d, "nameList"), 0);
            QTest::keyClick(find<QAbstractItemView>(d, "nameList"), Qt::Key_Return); // Enter presses Edit
        });
        QTest::mouseClick(find<QPushButton>(p->mainWindow, "editButton"), Qt::LeftButton);
        QCOMPARE(QString::fromStdString(p->session.tracker().lineAt(0)), rewritten);
    }

    // Changes the name and raises Dexterity from 14 to 24, then leaves with Esc. Neither the list,
    // the displays nor the roster may show a trace of it.
    void editorCancelAndNoSelectionChangeNothing()
    {
        ModalScript modals;
        auto p = start({"12 14 Bea", "2 20 Dov"});
        modals.on<CharacterEditor>([](CharacterEditor& e) {
            find<NameBox>(e, "nameEdit")->setText("Other");
            QTest::mouseClick(find<TenStepButton>(e, "dexterityTens")->upArrow(), Qt::LeftButton);
            QTest::keyClick(find<NameBox>(e, "nameEdit"), Qt::Key_Escape);
        });
        modals.on<EditCharactersDialog>([](EditCharactersDialog& d) {
            QTest::mouseClick(find<QPushButton>(d, "editButton"), Qt::LeftButton); // nothing selected
            select(find<QAbstractItemView>(d, "nameList"), 0);
            QTest::mouseClick(find<QPushButton>(d, "editButton"), Qt::LeftButton);
            QCOMPARE(namesIn(find<QAbstractItemView>(d, "nameList")), QStringList({"Bea", "Dov"}));
            QCOMPARE(find<QLineEdit>(d, "dexterityDisplay")->text(), QString("14"));
        });
        QTest::mouseClick(find<QPushButton>(p->mainWindow, "editButton"), Qt::LeftButton);
        // One CharacterEditor is listed though Edit was clicked twice: the first click, with
        // nothing selected, opened neither the editor nor a message box.
        QCOMPARE(modals.opened, QStringList({"orvanel::EditCharactersDialog", "orvanel::CharacterEditor"}));
        QCOMPARE(p->session.tracker().roster().lines(), (Lines{"12 14 Bea", "2 20 Dov"}));
    }

    // The x gives no Speed digit, so the display is empty and cannot be read as a number. Edit
    // then shows a message quoting the empty text, and the editor is not opened.
    void editorRefusesADisplayThatDoesNotConvert()
    {
        ModalScript modals;
        auto p = start();
        mutableTracker(p->session).addLine("x 5 Odd");
        modals.on<EditCharactersDialog>([](EditCharactersDialog& d) {
            select(find<QAbstractItemView>(d, "nameList"), 0);
            QTest::mouseClick(find<QPushButton>(d, "editButton"), Qt::LeftButton);
        });
        QTest::mouseClick(find<QPushButton>(p->mainWindow, "editButton"), Qt::LeftButton);
        // Checked before front() is read: if no message box came up, the test ends here.
        QCOMPARE(modals.opened, QStringList({"orvanel::EditCharactersDialog", "QMessageBox"}));
        QCOMPARE(modals.errors.front().text, QString("'' is not a valid integer value."));
    }

    // Qt takes "[*]" in a window title as the place for its modified mark and removes it from the
    // title the system gets. The name must come through whole, with its tags as plain text.
    void editorCaptionShowsTheNameLiterally()
    {
        ModalScript modals;
        auto p = start({"12 14 Bea[*] <i>x</i>"});
        QString caption;
        // Reads the title of the native window, where that replacement would show. It is copied
        // out while the editor is open and compared after the dialogs have closed.
        modals.on<CharacterEditor>([&](CharacterEditor& e) { caption = e.windowHandle()->title(); });
        modals.on<EditCharactersDialog>([](EditCharactersDialog& d) {
            select(find<QAbstractItemView>(d, "nameList"), 0);
            QTest::mouseClick(find<QPushButton>(d, "editButton"), Qt::LeftButton);
        });
        QTest::mouseClick(find<QPushButton>(p->mainWindow, "editButton"), Qt::LeftButton);
        QCOMPARE(caption, QString("Editing Character Bea[*] <i>x</i>"));
    }
};

// Supplies main() for this test program. The .moc include below must stay with it, since the class
// with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(EditCharactersTest)
#include "EditCharactersTest.moc"
