// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

// The board on a crowd, by keys: damage typed in a counter's cell on one
// row and on many, left with Esc, taken back with Undo.
#include "core/Tracker.h"
#include "tests/support/Find.h"
#include "tests/support/ModalScript.h"
#include "tests/support/ProgramFixture.h"
#include "ui/board/TurnChartModel.h"
#include "ui/dialogs/DamageDialog.h"
#include "ui/main/Program.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QtTest>

using namespace orvanel;
using namespace orvanel::testing;

namespace {

QString cellText(const QAbstractItemModel* model, int row, int column)
{
    return model->index(row, column).data(Qt::DisplayRole).toString();
}

// Pending events are run first, so an announcement still queued by the last key has reached the
// widget before its accessible name is read.
QString said(TurnChartWindow& board)
{
    QCoreApplication::processEvents();
    return find<QWidget>(board, "announcer")->accessibleName();
}

} // namespace

class CrowdBoardTest : public ProgramTest {
    Q_OBJECT

private slots:
    void damageIsTypedWhereTheNumberIs_data()
    {
        // Dov heads the board, Bea under him, each STUN 8 of 10, out at
        // zero. The cell typed in is Bea's; both: Dov's row selected too.
        QTest::addColumn<bool>("both");
        // Typed key by key: the first character goes to the table, the rest to the editor it
        // opens.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("cells"); // Dov's STUN, Bea's STUN
        // One row gives the short wording, "Bea's STUN is at 1."; several give a sentence for
        // each, in board order.
        QTest::addColumn<QString>("spoken");
        QTest::addColumn<QString>("undo");
        // A bare number is damage: 8 - 7 = 1.
        QTest::newRow("7 takes 7 off") << false << "7" << QStringList{"8/10", "1/10"} << "Bea's STUN is at 1."
                                       << "Undo Damage Bea";
        // The minus sign means the same as no sign, so this too ends at 1, not at 8 + 7.
        QTest::newRow("-7 takes 7 off") << false << "-7" << QStringList{"8/10", "1/10"} << "Bea's STUN is at 1."
                                        << "Undo Damage Bea";
        QTest::newRow("+1 heals 1") << false << "+1" << QStringList{"8/10", "9/10"} << "Bea's STUN is at 9."
                                    << "Undo Damage Bea";
        // 8 + 5 would be 13; healing stops at the maximum of 10.
        QTest::newRow("+5 heals to the maximum")
            << false << "+5" << QStringList{"8/10", "10/10"} << "Bea's STUN is at 10."
            << "Undo Damage Bea";
        // An equals sign sets the value whatever it was: 3, where a plain 3 would leave 8 - 3 = 5.
        QTest::newRow("=3 sets 3") << false << "=3" << QStringList{"8/10", "3/10"} << "Bea's STUN is at 3."
                                   << "Undo Damage Bea";
        // The amount is taken from each selected row in full, not shared out: 8 - 2 = 6 twice.
        QTest::newRow("on both rows") << true << "2" << QStringList{"6/10", "6/10"}
                                      << "Dov: STUN 6 of 10. Bea: STUN 6 of 10."
                                      << "Undo Damage Dov, Bea";
        QTest::newRow("=3 on both rows") << true << "=3" << QStringList{"3/10", "3/10"}
                                         << "Dov: STUN 3 of 10. Bea: STUN 3 of 10."
                                         << "Undo Damage Dov, Bea";
        // 8 - 8 = 0 puts both out at once. The cells gain the mark, and the announcement goes on
        // to who is out and who is next, which is Ash, the one left.
        QTest::newRow("out at zero, both")
            << true << "8" << QStringList{"0/10 \u26A0 down", "0/10 \u26A0 down"}
            << "Dov: STUN 0 of 10, down. Bea: STUN 0 of 10, down. Dov and Bea are out. Ash is next."
            << "Undo Damage Dov, Bea";
        // The editor accepts the x as text; the refusal comes at Return. No entry is made, so Undo
        // still names the last step of the setup, Dov's counters.
        QTest::newRow("what is no amount") << false << "7x" << QStringList{"8/10", "8/10"}
                                           << "Type an amount: 7 or -7 takes 7 off, +5 heals 5, =12 sets 12."
                                           << "Undo Counters Dov";
    }

    void damageIsTypedWhereTheNumberIs()
    {
        QFETCH(bool, both);
        QFETCH(QString, typed);
        QFETCH(QStringList, cells);
        QFETCH(QString, spoken);
        QFETCH(QString, undo);
        // Declared ahead of the program and so destroyed after it: the script is there for as long
        // as a dialog could open.
        ModalScript modals;
        auto p = start({"12 14 Bea", "2 20 Dov", "5 10 Ash"});
        Session& s = p->session;
        // Roster lines, not rows: 0 is Bea, 1 is Dov. Dov's come last, which is why a refused
        // amount leaves "Undo Counters Dov". Ash gets no counters.
        for (const int line : {0, 1})
            s.setCounters(line, {{"STUN", 8, 10, 3, true}});
        TurnChartWindow& board = p->turnChart();
        board.open();
        // The editor is found later through the application's focus widget, which needs the board
        // to be the active window.
        QApplication::setActiveWindow(&board);
        QVERIFY(QTest::qWaitForWindowExposed(&board));
        QCoreApplication::processEvents();
        auto* table = find<QTableView>(board, "chart");
        const QAbstractItemModel* chart = table->model();
        QCOMPARE(cellText(chart, 0, 0), QString("Dov"));
        QCOMPARE(cellText(chart, 1, 0), QString("Bea"));
        const int stun = TurnChartModel::kFirstCounterColumn;
        table->setFocus();
        // Whatever modifier the last key of a row before left held.
        table->selectionModel()->setCurrentIndex(
            chart->index(both ? 0 : 1, stun), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        // From row 0 the selection grows down to row 1, so Bea's cell is the current one in both
        // cases.
        if (both)
            QTest::keyClick(table, Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(table->currentIndex().row(), 1);
        QCOMPARE(table->selectionModel()->selectedRows().size(), both ? 2 : 1);
        // The first key opens the cell's editor with itself; the rest goes
        // there, and Enter makes the damage.
        QTest::keyClick(table, typed.at(0).toLatin1());
        // Null if the key opened no editor or the focus went elsewhere; the check below ends the
        // test before it is used.
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor);
        QCOMPARE(editor->objectName(), QString("damageEditor"));
        // The first character is in the editor already. For "7" nothing is left to send.
        QTest::keyClicks(editor, typed.mid(1));
        QCOMPARE(editor->text(), typed);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        // Rows are looked up by name again after the damage, so the check doesn't lean on the
        // order staying as it was. A name not found gives -1, whose cell reads as empty and fails
        // the comparison.
        const auto rowOf = [&](const QString& name) {
            for (int row = 0; row < chart->rowCount(); ++row)
                if (cellText(chart, row, 0) == name)
                    return row;
            return -1;
        };
        QCOMPARE((QStringList{cellText(chart, rowOf("Dov"), stun), cellText(chart, rowOf("Bea"), stun)}), cells);
        QCOMPARE(said(board), spoken);
        QCOMPARE(find<QAction>(p->mainWindow, "undoAction")->text(), undo);
        QVERIFY(board.isVisible());
        QVERIFY(modals.errors.empty());
        // One step back for all; what is no amount made none.
        if (undo.contains("Counters"))
            return;
        QTest::keyClick(table, Qt::Key_Z, Qt::ControlModifier);
        // Both lines are checked in the single-row cases too: Dov must still have his 8.
        for (const int line : {0, 1}) {
            QCOMPARE(s.tracker().combat().at(line).counters[0].value, 8);
            QVERIFY(!s.tracker().combat().at(line).out);
        }
    }

    void anAreaAttackDoesItsOwnAmountToEachTarget()
    {
        ModalScript modals;
        auto p = start({"4 10 Thug", "4 11 Thug 2", "4 12 Thug 3", "5 14 Ann"});
        Session& s = p->session;
        for (const int line : {0, 1, 2})
            s.setCounters(line, {{"STUN", 20, 20, 0, true}, {"BODY", 10, 10}});
        TurnChartWindow& board = p->turnChart();
        board.open();
        QApplication::setActiveWindow(&board);
        QVERIFY(QTest::qWaitForWindowExposed(&board));
        QCoreApplication::processEvents();
        auto* table = find<QTableView>(board, "chart");
        const QAbstractItemModel* chart = table->model();
        // Ann, then the thugs by Dexterity: Thug 3, Thug 2, Thug.
        QCOMPARE(cellText(chart, 1, 0), QString("Thug 3"));
        // Counted after the setup, so that the whole attack can be shown to add a single entry.
        const int entries = s.history()->count();
        table->setFocus();
        // Row 1 leaves Ann, at row 0, out of the selection; two steps down with Shift add rows 2
        // and 3.
        table->selectionModel()->setCurrentIndex(chart->index(1, TurnChartModel::kFirstCounterColumn + 2),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        QTest::keyClick(table, Qt::Key_Down, Qt::ShiftModifier);
        QTest::keyClick(table, Qt::Key_Down, Qt::ShiftModifier);
        QStringList heads;
        // Set before the D key is pressed, since the dialog is worked while that key press is
        // still being handled.
        modals.on<DamageDialog>([&](DamageDialog& d) {
            QApplication::setActiveWindow(&d);
            // The same to all first; the arrow key: a column for each target.
            auto* same = find<QRadioButton>(d, "sameChoice");
            QVERIFY(same->isChecked());
            same->setFocus();
            QTest::keyClick(same, Qt::Key_Down);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QVERIFY(find<QRadioButton>(d, "eachChoice")->isChecked());
            // Down the first target's column, STUN then BODY, then on.
            for (const char* amount : {"5", "1", "10", "0", "25", "2"}) {
                QWidget* box = QApplication::focusWidget();
                // The spin box's own line edit has the focus.
                heads << (qobject_cast<QSpinBox*>(box) ? box : box->parentWidget())->accessibleName();
                // Selects what the box holds, so that the amount replaces it instead of being
                // added to its digits.
                QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(box, amount);
                QTest::keyClick(box, Qt::Key_Tab);
            }
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        QTest::keyClick(table, Qt::Key_D);
        QCOMPARE(heads,
            (QStringList{"STUN for Thug 3", "BODY for Thug 3", "STUN for Thug 2", "BODY for Thug 2", "STUN for Thug",
                "BODY for Thug"}));
        const auto values = [&](int line) {
            const auto& c = s.tracker().combat().at(line).counters;
            return QStringLiteral("%1 %2").arg(c[0].value).arg(c[1].value);
        };
        QCOMPARE((QStringList{values(2), values(1), values(0)}), (QStringList{"15 9", "10 10", "-5 8"}));
        QVERIFY(s.tracker().combat().at(0).out);
        QCOMPARE(s.history()->count(), entries + 1);
        QCOMPARE(find<QAction>(p->mainWindow, "undoAction")->text(), QString("Undo Damage Thug 3, Thug 2, Thug"));
        QVERIFY2(said(board).contains("Thug is out."), qPrintable(said(board)));
        QTest::keyClick(table, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE((QStringList{values(2), values(1), values(0)}), (QStringList{"20 10", "20 10", "20 10"}));
        QVERIFY(!s.tracker().combat().at(0).out);
        QVERIFY(modals.errors.empty());
    }

    void aRowCommandGoesToEverySelectedRow()
    {
        ModalScript modals;
        auto p = start({"4 10 Thug", "4 11 Thug 2", "4 12 Thug 3", "5 14 Ann"});
        Session& s = p->session;
        // One of the three is hidden beforehand, by an entry of its own, so the command meets a
        // mixed selection.
        s.setHidden(1, true); // Thug 2
        TurnChartWindow& board = p->turnChart();
        board.open();
        QApplication::setActiveWindow(&board);
        QVERIFY(QTest::qWaitForWindowExposed(&board));
        QCoreApplication::processEvents();
        auto* table = find<QTableView>(board, "chart");
        const QAbstractItemModel* chart = table->model();
        QCOMPARE(cellText(chart, 1, 0), QString("Thug 3"));
        table->setFocus();
        table->selectionModel()->setCurrentIndex(chart->index(1, TurnChartModel::kFirstPhaseColumn),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        QTest::keyClick(table, Qt::Key_Down, Qt::ShiftModifier);
        QTest::keyClick(table, Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(table->selectionModel()->selectedRows().size(), 3);
        QTest::keyClick(table, Qt::Key_V);
        for (const int line : {0, 1, 2})
            QVERIFY(s.tracker().combat().at(line).hidden);
        QVERIFY(!s.tracker().combat().at(3).hidden);
        // The row that needed no change is named, the others counted; the undo text counts only
        // the two that changed.
        QCOMPARE(said(board), QString("Thug 2 is hidden already; 2 others hidden."));
        QCOMPARE(find<QAction>(p->mainWindow, "undoAction")->text(), QString("Undo Hide 2 characters"));
        QTest::keyClick(table, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(!s.tracker().combat().at(0).hidden);
        // Thug 2 stays hidden: undoing the command takes back only what it did, not the earlier
        // hiding.
        QVERIFY(s.tracker().combat().at(1).hidden);
        QVERIFY(!s.tracker().combat().at(2).hidden);
        QVERIFY(modals.errors.empty());
    }

    void escLeavesTheCellAndTheBoard()
    {
        ModalScript modals;
        auto p = start({"12 14 Bea", "2 20 Dov"});
        p->session.setCounters(0, {{"STUN", 8, 10}});
        TurnChartWindow& board = p->turnChart();
        board.open();
        QApplication::setActiveWindow(&board);
        QVERIFY(QTest::qWaitForWindowExposed(&board));
        QCoreApplication::processEvents();
        auto* table = find<QTableView>(board, "chart");
        const int entries = p->session.history()->count();
        table->setFocus();
        table->selectionModel()->setCurrentIndex(table->model()->index(1, TurnChartModel::kFirstCounterColumn),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows); // Bea
        QTest::keyClick(table, '5');
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor);
        // The board's one-key commands are text while typing.
        QTest::keyClick(editor, Qt::Key_H);
        QTest::keyClick(editor, Qt::Key_Space);
        QCOMPARE(editor->text(), QString("5h "));
        QTest::keyClick(editor, Qt::Key_Escape);
        QCoreApplication::processEvents();
        QVERIFY(board.isVisible());
        // No new entry and the old value: the text typed was dropped, not applied as the 5 it
        // began with.
        QCOMPARE(p->session.history()->count(), entries);
        QCOMPARE(p->session.tracker().combat().at(0).counters[0].value, 8);
        QVERIFY(!p->session.tracker().combat().at(0).holding);
        // Where no counter is carried, the cell takes nothing: Dov has none.
        table->selectionModel()->setCurrentIndex(table->model()->index(0, TurnChartModel::kFirstCounterColumn),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        // Dov is row 0 here. The same key that opened an editor on Bea's cell must leave the focus
        // off any line edit.
        QTest::keyClick(table, '5');
        QVERIFY(!qobject_cast<QLineEdit*>(QApplication::focusWidget()));
    }
};

// Supplies main with a QApplication, which the widgets need. The moc output is included after it
// because the Q_OBJECT class is declared in a source file, not a header.
QTEST_MAIN(CrowdBoardTest)
#include "CrowdBoardTest.moc"
