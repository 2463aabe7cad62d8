// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

// The board's rows chosen and worked: the pointer and Ctrl, counters by the
// keyboard and their columns, damage on every selected row, recovery, and the
// pending deeds and notes.
#include "core/CombatAccount.h"
#include "core/Failure.h"
#include "core/Random.h"
#include "core/RosterLine.h"
#include "core/SpeedChart.h"
#include "core/Tracker.h"
#include "files/Settings.h"
#include "files/Text.h"
#include "session/Deeds.h"
#include "session/RosterEdits.h"
#include "tests/support/BoardFixture.h"
#include "tests/support/Find.h"
#include "tests/support/ModalScript.h"
#include "tests/support/Palettes.h"
#include "tests/support/ProgramFixture.h"
#include "tests/support/ScriptedRandom.h"
#include "tests/support/SessionProbe.h"
#include "tests/support/TestFiles.h"
#include "ui/board/TurnChartModel.h"
#include "ui/controls/NameModels.h"
#include "ui/dialogs/CountersDialog.h"
#include "ui/dialogs/DamageDialog.h"
#include "ui/main/Program.h"
#include "ui/players/PlayersView.h"
#include "ui/speech/Announce.h"

#include <QAbstractItemView>
#include <QAction>
#include <QFile>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyleFactory>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <climits>
#include <cmath>
#include <map>
#include <random>
#include <tuple>

using namespace orvanel;
using orvanel::testing::find;
using orvanel::testing::ModalScript;
using orvanel::testing::ScriptedRandom;
using namespace orvanel::testing;

// QtTest runs the private slots as tests, and a slot whose name ends in _data fills the table for
// the test of the same name. A test starts its own program from roster lines, sends keys and
// clicks to the chart, then compares cell text, the announcer's accessible name, the undo label or
// the session's tracker. Dialogs are answered by handlers given to ModalScript, which must be
// registered before the key that opens the dialog; its errors are checked at the end of each test.
class BoardCountersTest : public ProgramTest {
    Q_OBJECT

private slots:
    // Dov's first number, 2, gives him phases 6 and 12. That makes him the handy one here: two
    // pending deeds fill both his phases, and taking one back visibly moves the other.
    void pendingDeedsAndNotesAreShownAndTakenBack()
    {
        ModalScript modals;
        auto p = start({"12 14 Bea", "2 20 Dov", "5 10 Ash", "7 10 Cy"});
        // Leaving phase 12 at once puts both of Dov's phases still ahead in the turn, so that an
        // abort has to wait for phase 6 instead of using the current phase.
        p->session.nextPhase(); // turn 2, phase 1: Dov acts next in phase 6
        TurnChartWindow& board = p->turnChart();
        board.open();
        QApplication::setActiveWindow(&board);
        QCoreApplication::processEvents(); // the board greets the user once there
        auto* table = find<QAbstractItemView>(board, "chart");
        const QAbstractItemModel* chart = table->model();
        // The row is read from the current index at each call, so the checks follow the current
        // row wherever a command or an undo leaves it.
        const auto row = [&] { return table->currentIndex().row(); };
        // Three columns stand before the phases when nobody has counters, so phase n is column 2 +
        // n: phase 6 is column 8. A counter given in this test would shift these columns.
        const auto phase = [&](int n) { return cellText(chart, row(), 2 + n, Qt::AccessibleTextRole); };
        // An announcement reaches the announcer through the event loop, so pending events are run
        // before its accessible name is read; without that the text of an earlier command could be
        // compared.
        const auto said = [&] {
            QCoreApplication::processEvents();
            return find<QWidget>(board, "announcer")->accessibleName();
        };
        const auto undoText = [&] { return find<QAction>(p->mainWindow, "undoAction")->text(); };
        const auto lineOf = [&](const char* name) { return lineNamed(p->session.tracker(), name); };
        auto* abort = find<QAction>(board, "abortAction");
        auto* stun = find<QAction>(board, "stunAction");
        table->setFocus();
        // Dov's row alone: a Ctrl left held by the test before would add
        // it to the row the board greeted with, and a command goes to
        // every row selected.
        for (int r = 0; r < chart->rowCount(); ++r)
            if (cellText(chart, r, 0) == "Dov")
                table->selectionModel()->setCurrentIndex(
                    chart->index(r, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        // The abort is given in phase 1 and falls on Dov's next phase, 6. The cell, the notes
        // column and the checked state of the action are three separate views of that one pending
        // deed.
        QTest::keyClick(table, Qt::Key_A);
        QCOMPARE(phase(6), QString("Dov, phase 6: aborts"));
        QCOMPARE(cellText(chart, row(), 2 + 6), QString("\u2298 aborts"));
        QCOMPARE(cellText(chart, row(), TurnChartModel::kNotesColumn), QString("aborts in phase 6"));
        QVERIFY(abort->isChecked());
        QVERIFY(!stun->isChecked());
        // A stun queues behind the abort: nothing is dropped.
        QTest::keyClick(table, Qt::Key_S);
        QCOMPARE(phase(6), QString("Dov, phase 6: aborts"));
        QCOMPARE(phase(12), QString("Dov, phase 12: recovers"));
        QVERIFY(stun->isChecked());
        // Both queued deeds are named in the notes, each where it falls.
        QCOMPARE(
            cellText(chart, row(), TurnChartModel::kNotesColumn), QString("aborts in phase 6, recovers in phase 12"));
        // The spoken form of the notes begins with the name and parts the entries with semicolons,
        // while the shown text has commas and no name.
        QCOMPARE(cellText(chart, row(), TurnChartModel::kNotesColumn, Qt::AccessibleTextRole),
            QString("Dov, notes: aborts in phase 6; recovers in phase 12"));
        // Abort again takes the pending one back; the recovery moves up.
        QTest::keyClick(table, Qt::Key_A);
        // With the abort gone the recovery moves from phase 12 to the first free phase, 6, and
        // phase 12 is an ordinary action again.
        QCOMPARE(said(), QString("Dov no longer aborts; Bea is next."));
        QCOMPARE(phase(6), QString("Dov, phase 6: recovers"));
        QCOMPARE(phase(12), QString("Dov, phase 12: acts"));
        QVERIFY(!abort->isChecked());
        QCOMPARE(undoText(), QString("Undo Abort Dov"));
        // Undo must bring back the order of the queue as well as the abort: the abort takes phase
        // 6 again, ahead of the recovery.
        QTest::keyClick(table, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(phase(6), QString("Dov, phase 6: aborts"));
        // Adding a note asks through several input dialogs, told apart by object name. Zero phases
        // means the note stays until taken off; a dialog with neither name is a choice from a
        // list, and its first entry is taken, so that list must not be empty.
        QVERIFY(abort->isChecked());
        // A note until taken off, taken off by Delete.
        modals.on<QInputDialog>([](QInputDialog& d) {
            if (d.objectName() == "noteText")
                d.setTextValue("Prone");
            else if (d.objectName() == "notePhases")
                d.setIntValue(0);
            else
                d.setTextValue(d.comboBoxItems().front());
            d.accept();
        });
        QTest::keyClick(table, Qt::Key_N);
        QCOMPARE(cellText(chart, row(), TurnChartModel::kNotesColumn),
            QString("Prone, aborts in phase 6, recovers in phase 12"));
        QCOMPARE(cellText(chart, row(), TurnChartModel::kNotesColumn, Qt::AccessibleTextRole),
            QString("Dov, notes: Prone, until taken off; aborts in phase 6; recovers in phase 12"));
        // A dialog came and went: the board is the active window again.
        const auto back = [&] {
            // The closed dialog's pending events are handled before the board is made active, and
            // the board's own greeting after it, so that neither mixes with the announcement
            // checked next.
            QCoreApplication::processEvents();
            QApplication::setActiveWindow(&board);
            QCoreApplication::processEvents(); // the board greets the user once there
        };
        back();
        // As many notes as one may have: one more is refused, and said so.
        back();
        // Five more notes on top of Prone make six, the most one may have. They go straight to the
        // session, which spares the dialogs, and the key press after them is the seventh attempt.
        for (int i = 1; i < 6; ++i)
            QVERIFY(p->session.addNote(lineOf("Dov"), "Dazed", 2));
        QTest::keyClick(table, Qt::Key_N);
        QCOMPARE(said(), QString("Dov has all the notes one may have: remove one first."));
        // Each added note was its own undo step, so five undos leave Prone as the sole note for
        // the Delete that follows.
        for (int i = 1; i < 6; ++i)
            p->session.undo();
        back();
        QTest::keyClick(table, Qt::Key_Delete);
        QCOMPARE(
            cellText(chart, row(), TurnChartModel::kNotesColumn), QString("aborts in phase 6, recovers in phase 12"));
        QCOMPARE(said(), QString("Prone taken off Dov."));
        // Delete names the note it took in the announcement but not in the undo label, which gives
        // just the kind of step and the combatant.
        QCOMPARE(undoText(), QString("Undo Remove Note Dov"));
        back();
        QTest::keyClick(table, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(cellText(chart, row(), TurnChartModel::kNotesColumn),
            QString("Prone, aborts in phase 6, recovers in phase 12"));
        QVERIFY(modals.errors.empty());
    }

    // The row under the pointer is the one the user saw there: no command
    // on a row moves any row within the phase; a mark goes on to the one
    // due next, so that the next Space marks that one.
    void aRowUnderThePointerStaysPut_data()
    {
        // The key is pressed the given number of times on Eve's row. Where mark is true the
        // current row must end on the combatant due next; where it is false it must stay on Eve.
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("presses");
        QTest::addColumn<bool>("mark");
        QTest::newRow("acted") << int(Qt::Key_Space) << 1 << true;
        QTest::newRow("hold") << int(Qt::Key_H) << 1 << true;
        QTest::newRow("abort") << int(Qt::Key_A) << 1 << true;
        QTest::newRow("stunned") << int(Qt::Key_S) << 1 << true;
        QTest::newRow("out") << int(Qt::Key_O) << 1 << false;
        // The same key puts a combatant out and back in, so two presses end where they began, and
        // the rows must hold still through both.
        QTest::newRow("back in") << int(Qt::Key_O) << 2 << false;
        // The dialog handler deals 25 to a STUN of 10, which leaves -15. The counter is marked as
        // out at zero, so the damage also puts Eve out.
        QTest::newRow("damage, down and out") << int(Qt::Key_D) << 1 << false;
        QTest::newRow("note") << int(Qt::Key_N) << 1 << false;
    }

    void aRowUnderThePointerStaysPut()
    {
        QFETCH(int, key);
        QFETCH(int, presses);
        QFETCH(bool, mark);
        ModalScript modals;
        // Phase 12: everyone acts, Dov first, then Bea, Eve, Ash and Cy.
        auto p = start({"12 14 Bea", "2 20 Dov", "5 10 Ash", "7 10 Cy", "6 12 Eve"});
        Session& s = p->session;
        // The fields are name, value, maximum, recovery and whether zero puts one out. Giving
        // everyone the one counter adds a single column ahead of the phases, which the column sum
        // further down allows for.
        QVERIFY(s.setCountersForAll({{"STUN", 10, 10, 0, true}}));
        modals.on<DamageDialog>([](DamageDialog& d) {
            QApplication::setActiveWindow(&d);
            QTest::keyClicks(QApplication::focusWidget(), "25");
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        // This handler serves both the note's text and its other questions: text input gets a
        // word, and whatever else is asked is accepted as offered.
        modals.on<QInputDialog>([](QInputDialog& d) {
            if (d.inputMode() == QInputDialog::TextInput)
                d.setTextValue("Prone");
            d.accept();
        });
        QTableView* table = openBoard(*p);
        QVERIFY(table);
        const QAbstractItemModel* chart = table->model();
        QHeaderView* names = table->verticalHeader();
        const auto rowsShown = [&] {
            QStringList shown;
            for (int r = 0; r < chart->rowCount(); ++r)
                shown << cellText(chart, r, 0);
            return shown;
        };
        // The order is taken before the click, so that a move caused by the click itself would
        // show up as well as one caused by the command.
        const QStringList before = rowsShown();
        const int eve = rowNamed(chart, "Eve");
        // Rows run by the second roster number, highest first: Dov 20, Bea 14, Eve 12, then Ash
        // and Cy with 10. Eve in the middle has neighbours on both sides, so a move up or down
        // would be noticed.
        QCOMPARE(eve, 2);
        // A click on her name makes her row current, in the current phase.
        const QPoint pointer(names->width() / 2, names->sectionViewportPosition(eve) + names->sectionSize(eve) / 2);
        QTest::mouseClick(names->viewport(), Qt::LeftButton, Qt::NoModifier, pointer);
        QCOMPARE(table->currentIndex().row(), eve);
        // Phases start at column 3, phase 12 is eleven further on, and the STUN column pushes them
        // one to the right: 3 + 12 - 1 + 1 = 15.
        QCOMPARE(table->currentIndex().column(), TurnChartModel::kFirstPhaseColumn + s.tracker().phase() - 1 + 1);
        QCOMPARE(table->selectionModel()->selectedRows().size(), 1);
        QVERIFY(table->selectionModel()->isRowSelected(eve));
        for (int i = 0; i < presses; ++i)
            QTest::keyClick(table, Qt::Key(key));
        QCoreApplication::processEvents();
        QCOMPARE(rowsShown(), before);
        // Equal row order is not enough: scrolling or a changed row height could also slide
        // another row under a still pointer, so the header is asked what lies at the old point.
        QCOMPARE(cellText(chart, names->logicalIndexAt(pointer), 0), QString("Eve"));
        // The account is built after the command, so it reckons with the deed just done. The one
        // due next is worked out here and not written into the data table.
        const CombatAccount account(s.tracker());
        const int next = account.next();
        // The result is used as a roster line to look up a name, so a negative one has to stop the
        // test first.
        QVERIFY(next >= 0);
        QCOMPARE(table->currentIndex().row(), mark ? rowNamed(chart, s.nameAt(next)) : eve);
        // Another step of the phase puts the rows in its order.
        if (key == Qt::Key_H) {
            // The rows were held still on purpose, not for want of sorting: Eve, who holds, goes
            // to the top as soon as the phase changes.
            s.nextPhase();
            QCOMPARE(cellText(chart, 0, 0), QString("Eve")); // holders first
        }
        QVERIFY(modals.errors.empty());
    }

    // Ctrl adds a row to the selection or takes it away, by a click on its
    // cells, on its name, or by Ctrl+Space; Shift extends; Damage hits the
    // rows selected.
    void ctrlAddsARowAndDamageHitsTheSelection()
    {
        ModalScript modals;
        auto p = start({"12 14 Bea", "2 20 Dov", "5 10 Ash", "7 10 Cy", "6 12 Eve"});
        Session& s = p->session;
        // Here zero does not put anyone out, so the damage later on changes values without also
        // changing who is in the fight.
        QVERIFY(s.setCountersForAll({{"STUN", 10, 10, 0, false}}));
        QTableView* table = openBoard(*p);
        QVERIFY(table);
        const QAbstractItemModel* chart = table->model();
        QHeaderView* names = table->verticalHeader();
        // Phase 12, the current phase, with one counter column ahead of it: 3 + 1 + 11 = 15.
        const int column = TurnChartModel::kFirstPhaseColumn + 1 + 11;
        const auto cellAt = [&](const QString& name) {
            return table->visualRect(chart->index(rowNamed(chart, name), column)).center();
        };
        const auto nameAt = [&](const QString& name) {
            const int row = rowNamed(chart, name);
            return QPoint(names->width() / 2, names->sectionViewportPosition(row) + names->sectionSize(row) / 2);
        };
        // Names come in row order from the top, not in the order they were clicked, so the
        // expected lists follow Dov, Bea, Eve, Ash, Cy.
        const auto chosen = [&] {
            QStringList who;
            for (int r = 0; r < chart->rowCount(); ++r)
                if (table->selectionModel()->isRowSelected(r))
                    who << cellText(chart, r, 0);
            return who;
        };
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cellAt("Dov"));
        QCOMPARE(chosen(), QStringList({"Dov"}));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::ControlModifier, cellAt("Ash"));
        QCOMPARE(chosen(), QStringList({"Dov", "Ash"}));
        QTest::mouseClick(names->viewport(), Qt::LeftButton, Qt::ControlModifier, nameAt("Cy"));
        QCOMPARE(chosen(), QStringList({"Dov", "Ash", "Cy"}));
        // A Ctrl+click on a name does two things: it toggles the row and makes it the current one.
        QCOMPARE(cellText(chart, table->currentIndex().row(), 0), QString("Cy"));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::ControlModifier, cellAt("Ash"));
        QCOMPARE(chosen(), QStringList({"Dov", "Cy"}));
        // Ctrl+Up moves alone; Ctrl+Space takes the row in.
        table->setFocus();
        // Two Ctrl+clicks take Ash in and out again. The selection ends unchanged, but Ash's row
        // is now current, which gives Ctrl+Up its starting point.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::ControlModifier, cellAt("Ash"));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::ControlModifier, cellAt("Ash"));
        QCOMPARE(chosen(), QStringList({"Dov", "Cy"}));
        // The number of presses comes from the rows themselves: Ash is at 3 and Eve at 2, so one
        // press. The selection must not follow the current row.
        for (int row = rowNamed(chart, "Ash"); row > rowNamed(chart, "Eve"); --row)
            QTest::keyClick(table, Qt::Key_Up, Qt::ControlModifier);
        QCOMPARE(cellText(chart, table->currentIndex().row(), 0), QString("Eve"));
        QCOMPARE(chosen(), QStringList({"Dov", "Cy"}));
        QTest::keyClick(table, Qt::Key_Space, Qt::ControlModifier);
        QCOMPARE(chosen(), QStringList({"Dov", "Eve", "Cy"}));
        // Eve is toggled off again but stays current, so the damage below starts from a current
        // row that is not selected.
        QTest::keyClick(table, Qt::Key_Space, Qt::ControlModifier);
        QCOMPARE(chosen(), QStringList({"Dov", "Cy"}));
        // An area attack on the two heroes with a boss between them: one
        // step.
        modals.on<DamageDialog>([](DamageDialog& d) {
            QApplication::setActiveWindow(&d);
            QTest::keyClicks(QApplication::focusWidget(), "4");
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        // Damage goes by the selection and not by the current row: Dov and Cy fall from 10 to 6,
        // while Eve, current but not selected, keeps 10.
        QTest::keyClick(table, Qt::Key_D);
        const auto stunOf = [&](const char* name) {
            return s.tracker().combat().at(lineNamed(s.tracker(), name)).counters.front().value;
        };
        QCOMPARE(QList<int>({stunOf("Dov"), stunOf("Bea"), stunOf("Eve"), stunOf("Ash"), stunOf("Cy")}),
            QList<int>({6, 10, 10, 10, 6}));
        // A click on a name alone chooses that row alone; Shift on another
        // name extends to it.
        QTest::mouseClick(names->viewport(), Qt::LeftButton, Qt::NoModifier, nameAt("Bea"));
        QCOMPARE(chosen(), QStringList({"Bea"}));
        // The plain click on Bea sets the anchor, and Shift selects the whole run from there to
        // Ash, taking in Eve between them.
        QTest::mouseClick(names->viewport(), Qt::LeftButton, Qt::ShiftModifier, nameAt("Ash"));
        QCOMPARE(chosen(), QStringList({"Bea", "Eve", "Ash"}));
        QVERIFY(modals.errors.empty());
    }

    void countersAreGivenByKeyboardAndShownInColumnsOfTheirOwn()
    {
        ModalScript modals;
        auto p = start({"12 14 Bea", "2 20 Dov", "5 10 Ash", "7 10 Cy"});
        TurnChartWindow& board = p->turnChart();
        board.open();
        QApplication::setActiveWindow(&board);
        auto* table = find<QAbstractItemView>(board, "chart");
        const QAbstractItemModel* chart = table->model();
        const auto rowOf = [&](const QString& name) { return rowNamed(chart, name); };
        const auto said = [&] {
            // Besides reading the announcement this makes the board active again, since the
            // counters dialog has just taken the active window from it.
            QCoreApplication::processEvents();
            QApplication::setActiveWindow(&board);
            return find<QWidget>(board, "announcer")->accessibleName();
        };
        const auto type = [](const QString& text) {
            QWidget* focus = QApplication::focusWidget();
            QVERIFY(focus);
            QTest::keyClicks(focus, text);
        };
        // The focus widget is looked up for every key, because a Tab before it has moved the focus
        // on.
        const auto press = [](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
            QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        };
        table->setFocus();
        table->setCurrentIndex(chart->index(rowOf("Cy"), 0));
        // Cy: STUN 24 of 30, 5 back, out at zero; END 20 of 20, 2 back.
        QStringList offered;
        // One handler serves both openings of the dialog. Cy has no earlier set to start from, so
        // the list is empty and the fields are typed in; for Dov it is filled, and the branch at
        // the top runs. The names are kept outside so that the test can compare them afterwards.
        modals.on<CountersDialog>([&](CountersDialog& d) {
            QApplication::setActiveWindow(&d);
            offered.clear();
            for (const Counter& c : d.counters())
                offered << QString::fromStdString(c.name);
            if (!offered.isEmpty()) {
                // Dov: the set last given, its second row taken away.
                for (int i = 0; i < 5; ++i)
                    press(Qt::Key_Tab);
                for (int i = 0; i < 6; ++i) // past Add Counter to Remove Counter
                    press(Qt::Key_Tab);
                press(Qt::Key_Space);
                press(Qt::Key_Return);
                return;
            }
            type("STUN");
            press(Qt::Key_Tab);
            type("24");
            press(Qt::Key_Tab);
            type("30");
            press(Qt::Key_Tab);
            type("5");
            press(Qt::Key_Tab);
            press(Qt::Key_Space);
            // Pressing Add Counter puts the focus in the name of the new row, which is why END is
            // typed with no Tab before it.
            press(Qt::Key_Tab); // on to Add Counter
            press(Qt::Key_Space);
            type("END");
            press(Qt::Key_Tab);
            type("20");
            press(Qt::Key_Tab);
            type("20");
            press(Qt::Key_Tab);
            type("2");
            // The dialog is accepted from the recovery field, so END's out box is left as it was,
            // unchecked.
            press(Qt::Key_Return);
        });
        QTest::keyClick(table, Qt::Key_K);
        QVERIFY(offered.isEmpty());
        // Three leading columns, twelve phases and the notes make 16; STUN and END add one each.
        // They stand at 3 and 4, so phase 1 moves to 5 and the notes to 17.
        QCOMPARE(chart->columnCount(), 18);
        QCOMPARE(chart->headerData(3, Qt::Horizontal).toString(), QString("STUN"));
        QCOMPARE(chart->headerData(4, Qt::Horizontal).toString(), QString("END"));
        QCOMPARE(chart->headerData(5, Qt::Horizontal).toString(), QString("1"));
        QCOMPARE(chart->headerData(17, Qt::Horizontal).toString(), QString("Notes"));
        const int cy = rowOf("Cy");
        QCOMPARE(cellText(chart, cy, 3), QString("24/30"));
        QCOMPARE(cellText(chart, cy, 4), QString("20/20"));
        QCOMPARE(cellText(chart, cy, 3, Qt::AccessibleTextRole), QString("Cy, STUN: 24 of 30"));
        QCOMPARE(cellText(chart, rowOf("Bea"), 3, Qt::AccessibleTextRole), QString("Bea, no STUN"));
        // The current phase's cell, where the focus comes to a row, reads
        // the counters too; the other phases' cells do not.
        QCOMPARE(cellText(chart, cy, 5 + 11, Qt::AccessibleTextRole),
            QString("Cy, phase 12: acts; STUN 24 of 30, END 20 of 20"));
        // Play begins in phase 12, so phase 11 of this turn lies before the start, and its cell
        // leaves the counters out.
        QCOMPARE(cellText(chart, cy, 5 + 10, Qt::AccessibleTextRole), QString("Cy, phase 11: not played"));
        QCOMPARE(said(), QString("Counters of Cy: STUN 24 of 30, END 20 of 20."));
        QCOMPARE(find<QAction>(p->mainWindow, "undoAction")->text(), QString("Undo Counters Cy"));
        const Combatant& c = p->session.tracker().combat().at(3);
        QCOMPARE(c.counters.size(), std::size_t{2});
        QVERIFY(c.counters[0].outAtZero);
        QCOMPARE(c.counters[0].recovery, 5);
        QVERIFY(!c.counters[1].outAtZero);
        // Dov is offered Cy's set; he keeps STUN alone.
        table->setCurrentIndex(chart->index(rowOf("Dov"), 0));
        // Someone without counters is offered the set last given, values included: Dov gets STUN
        // at 24 of 30, not a full one. The END column stays because Cy still uses it.
        QTest::keyClick(table, Qt::Key_K);
        QCOMPARE(offered, QStringList({"STUN", "END"}));
        QCOMPARE(cellText(chart, rowOf("Dov"), 3), QString("24/30"));
        QCOMPARE(cellText(chart, rowOf("Dov"), 4, Qt::AccessibleTextRole), QString("Dov, no END"));
        // Undone, the columns go as the names go out of use.
        QCoreApplication::processEvents();
        QApplication::setActiveWindow(&board);
        // The first undo takes back Dov's set and the second Cy's. After that no one has STUN or
        // END, so the columns drop from 18 to 16 and phase 1 is at 3 again.
        QTest::keyClick(table, Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(table, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(chart->columnCount(), 16);
        QCOMPARE(chart->headerData(3, Qt::Horizontal).toString(), QString("1"));
        QVERIFY(modals.errors.empty());
    }

    void damageHitsEverySelectedRowInOneStepAndIsSaidOnce_data()
    {
        // Dov and Bea, the first two rows, carry STUN (out at zero) and END;
        // the amounts typed into their boxes, the rows hit (Shift+Down takes
        // the second in), what their cells then read, and what is said.
        QTest::addColumn<bool>("both");
        QTest::addColumn<QString>("stun");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<QString>("spoken");
        QTest::addColumn<QString>("said");
        QTest::addColumn<QString>("undo");
        // The cells are listed as Dov's STUN and END, then Bea's. STUN goes from 8 to 1; END takes
        // 0 and is left out of what is said, since it did not change.
        QTest::newRow("one row") << false << "7"
                                 << "0" << QStringList({"1/10", "20/20", "8/10", "20/20"}) << "Dov, STUN: 1 of 10"
                                 << "Dov's STUN is at 1."
                                 << "Undo Damage Dov";
        // STUN is 8 - 13 = -5 and END 20 - 4 = 16, so a counter may go below zero. The cell shows
        // a plain hyphen, while the spoken text uses the true minus sign.
        QTest::newRow("below zero, out") << false << "13"
                                         << "4" << QStringList({"-5/10 \u26A0 down", "16/20", "8/10", "20/20"})
                                         << "Dov, STUN: \u22125 of 10, down"
                                         << "Dov's STUN is at \u22125 and END at 16. Dov is out. Bea is next."
                                         << "Undo Damage Dov";
        // 8 - 8 leaves exactly 0, which already counts as down. With both out, the turn passes
        // over them to Ash. Two rows hit change the wording from a sentence about one to a list by
        // name.
        QTest::newRow("an area attack") << true << "8"
                                        << "5"
                                        << QStringList({"0/10 \u26A0 down", "15/20", "0/10 \u26A0 down", "15/20"})
                                        << "Dov, STUN: 0 of 10, down"
                                        << "Dov: STUN 0 of 10, down, END 15 of 20. Bea: STUN 0 of 10, down, END 15 of "
                                           "20. Dov and Bea are out. Ash is next."
                                        << "Undo Damage Dov, Bea";
        // Negative damage heals. STUN starts at 5 here and comes to 10; END is already at its
        // maximum of 20, stays there, and is therefore not mentioned.
        QTest::newRow("healing") << true << "-5"
                                 << "-1" << QStringList({"10/10", "20/20", "10/10", "20/20"}) << "Dov, STUN: 10 of 10"
                                 << "Dov: STUN 10 of 10. Bea: STUN 10 of 10."
                                 << "Undo Damage Dov, Bea";
    }

    void damageHitsEverySelectedRowInOneStepAndIsSaidOnce()
    {
        QFETCH(bool, both);
        QFETCH(QString, stun);
        QFETCH(QString, end);
        QFETCH(QStringList, cells);
        QFETCH(QString, spoken);
        QFETCH(QString, said);
        QFETCH(QString, undo);
        ModalScript modals;
        auto p = start({"12 14 Bea", "2 20 Dov", "5 10 Ash", "7 10 Cy"});
        Session& s = p->session;
        // These are roster lines, in the order given to start(). On the board the two stand the
        // other way round, Dov in row 0 and Bea in row 1.
        const int bea = 0;
        const int dov = 1;
        for (const int line : {bea, dov})
            s.setCounters(line, {{"STUN", 8, 10, 3, true}, {"END", 20, 20, 0, false}});
        // Healing starts from below the maximum.
        if (stun.startsWith('-'))
            s.damage({bea, dov}, {{"STUN", 3}});
        TurnChartWindow& board = p->turnChart();
        board.open();
        QApplication::setActiveWindow(&board);
        auto* table = find<QAbstractItemView>(board, "chart");
        const QAbstractItemModel* chart = table->model();
        // The rest relies on this order: the current row is set by number, and Shift+Down must
        // take in Bea.
        QCOMPARE(cellText(chart, 0, 0), QString("Dov"));
        QCOMPARE(cellText(chart, 1, 0), QString("Bea"));
        table->setFocus();
        table->setCurrentIndex(chart->index(0, 3)); // a shown column: the names head the rows
        if (both)
            QTest::keyClick(table, Qt::Key_Down, Qt::ShiftModifier);
        QStringList boxes;
        modals.on<DamageDialog>([&](DamageDialog& d) {
            QApplication::setActiveWindow(&d);
            // The box names are collected to show that the dialog asks once for each counter name:
            // two boxes, even when two rows are to be hit.
            for (const QSpinBox* box : d.findChildren<QSpinBox*>())
                boxes << box->accessibleName();
            QWidget* focus = QApplication::focusWidget();
            QTest::keyClicks(focus, stun);
            QTest::keyClick(focus, Qt::Key_Tab);
            // The earlier focus pointer still means the STUN box, so the box reached by Tab has to
            // be asked for anew.
            QTest::keyClicks(QApplication::focusWidget(), end);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        QTest::keyClick(table, Qt::Key_D);
        QCOMPARE(boxes, QStringList({"STUN", "END"}));
        // One out stays where it was until the phase ends.
        const auto rowOf = [&](const QString& name) { return rowNamed(chart, name); };
        const int dovRow = rowOf("Dov");
        const int beaRow = rowOf("Bea");
        QCOMPARE(QStringList({cellText(chart, dovRow, 3), cellText(chart, dovRow, 4), cellText(chart, beaRow, 3),
                     cellText(chart, beaRow, 4)}),
            cells);
        QCOMPARE(cellText(chart, dovRow, 3, Qt::AccessibleTextRole), spoken);
        QCoreApplication::processEvents();
        QCOMPARE(find<QWidget>(board, "announcer")->accessibleName(), said);
        QCOMPARE(find<QAction>(p->mainWindow, "undoAction")->text(), undo);
        // One step back for every row hit.
        QApplication::setActiveWindow(&board);
        QTest::keyClick(table, Qt::Key_Z, Qt::ControlModifier);
        // Healing began with a separate step that took 3 off STUN, from 8 to 5. One undo must stop
        // at 5, which shows that it takes back the healing alone.
        QCOMPARE(s.tracker().combat().at(dov).counters[0].value, stun.startsWith('-') ? 5 : 8);
        QCOMPARE(s.tracker().combat().at(bea).counters[0].value, stun.startsWith('-') ? 5 : 8);
        QVERIFY(!s.tracker().combat().at(dov).out);
        // The undo says the values it put back, by name.
        QCoreApplication::processEvents();
        const QString back = QString("Dov: STUN %1 of 10, END 20 of 20.").arg(stun.startsWith('-') ? 5 : 8);
        // Dropping the five characters of "Undo " leaves "Damage Dov", from which the announcement
        // "Undid Damage Dov." is built. Bea's values follow when she was hit too.
        QCOMPARE(find<QWidget>(board, "announcer")->accessibleName(),
            "Undid " + undo.mid(5) + ". " + back
                + (both ? QString(" Bea: STUN %1 of 10, END 20 of 20.").arg(stun.startsWith('-') ? 5 : 8) : QString()));
        QVERIFY(modals.errors.empty());
    }

    void recoveryIsShownAndSaidAndGoesBackWithItsPhaseStep()
    {
        ModalScript modals;
        auto p = start({"12 14 Bea", "2 20 Dov", "5 10 Ash", "7 10 Cy"});
        Session& s = p->session;
        // With recovery Bea's STUN goes from -2 to 1, enough to bring her back in, and her END
        // would reach 23 but stops at its maximum of 20.
        s.setCounters(0, {{"STUN", -2, 10, 3, true}, {"END", 18, 20, 5, false}}); // Bea, out
        // 9 + 3 would be 12, so Dov stops at 10. Cy, already full, gains nothing, and the
        // announcement must not name him.
        s.setCounters(1, {{"STUN", 9, 10, 3, true}}); // Dov
        s.setCounters(3, {{"STUN", 10, 10, 3, true}}); // Cy, full
        TurnChartWindow& board = p->turnChart();
        board.open();
        QApplication::setActiveWindow(&board);
        auto* table = find<QAbstractItemView>(board, "chart");
        const QAbstractItemModel* chart = table->model();
        // The phase step may reorder the rows, so the row is found by name at each call. A name
        // not on the board gives an empty string, which makes the comparison fail.
        const auto cell = [&](const QString& name, int column) {
            for (int row = 0; row < chart->rowCount(); ++row)
                if (cellText(chart, row, 0) == name)
                    return cellText(chart, row, column, Qt::AccessibleTextRole);
            return QString();
        };
        const auto said = [&] {
            QCoreApplication::processEvents();
            return find<QWidget>(board, "announcer")->accessibleName();
        };
        table->setFocus();
        // Recovery comes with the step out of phase 12, the end of the turn; no command of its own
        // is given for it.
        QTest::keyClick(table, Qt::Key_N, Qt::ControlModifier); // from 12 to turn 2
        QCOMPARE(cell("Bea", 3), QString("Bea, STUN: 1 of 10"));
        QCOMPARE(cell("Bea", 4), QString("Bea, END: 20 of 20"));
        QCOMPARE(cell("Dov", 3), QString("Dov, STUN: 10 of 10"));
        QVERIFY(!s.tracker().combat().at(0).out);
        QVERIFY(said().endsWith(" Recovery: Bea to STUN 1 of 10, END 20 of 20; Dov to STUN 10 of 10. Bea is back in."));
        QVERIFY(said().startsWith("Turn 2, phase 1"));
        // A single undo takes back the phase step and the recovery together: the old values
        // return, and Bea is out again.
        QTest::keyClick(table, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(cell("Bea", 3), QString("Bea, STUN: \u22122 of 10, down"));
        QCOMPARE(cell("Dov", 3), QString("Dov, STUN: 9 of 10"));
        QVERIFY(s.tracker().combat().at(0).out);
        QVERIFY(said().startsWith("Undid Next Phase."));
        // Redo must repeat the result and also say the recovery again, since the user hears it as
        // a change just made.
        QTest::keyClick(table, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(cell("Bea", 3), QString("Bea, STUN: 1 of 10"));
        QVERIFY(said().startsWith("Redid Next Phase."));
        QVERIFY(said().endsWith(" Recovery: Bea to STUN 1 of 10, END 20 of 20; Dov to STUN 10 of 10. Bea is back in."));
        // The players see no counters.
        p->playersView().show();
        QCoreApplication::processEvents();
        QStringList shown;
        // Whatever the players could read or hear is gathered: accessible names, label texts and
        // the first column of each item view. The check for a model covers a view that has none
        // yet.
        for (const QWidget* w : p->playersView().findChildren<QWidget*>()) {
            shown << w->accessibleName();
            if (const auto* label = qobject_cast<const QLabel*>(w))
                shown << label->text();
            if (const auto* view = qobject_cast<const QAbstractItemView*>(w))
                for (int row = 0; view->model() && row < view->model()->rowCount(); ++row)
                    shown << cellText(view->model(), row, 0) << cellText(view->model(), row, 0, Qt::AccessibleTextRole);
        }
        // This check gives the two below their worth: an empty view would also hold no STUN and no
        // 10.
        QVERIFY(shown.join(' ').contains("Bea"));
        QVERIFY(!shown.join(' ').contains("STUN"));
        QVERIFY(!shown.join(' ').contains("10"));
        QVERIFY(modals.errors.empty());
    }
};

// This supplies main with a QApplication, which the widgets need. The class with Q_OBJECT is
// declared in a .cpp file, so the generated moc code has to be included here, after the class.
QTEST_MAIN(BoardCountersTest)
#include "BoardCountersTest.moc"
