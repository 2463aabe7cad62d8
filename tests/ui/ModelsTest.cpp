// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

// Qt's model contract, checked by QAbstractItemModelTester over the order
// list, the Edit Characters list and the Turn Chart through every change.
#include "core/Combat.h"
#include "core/CombatAccount.h"
#include "core/CombatLog.h"
#include "core/Random.h"
#include "core/Tracker.h"
#include "files/Text.h"
#include "session/Session.h"
#include "tests/support/Find.h"
#include "tests/support/ModalScript.h"
#include "tests/support/ProgramFixture.h"
#include "tests/support/TestFiles.h"
#include "ui/board/BoardHeaderProxy.h"
#include "ui/board/TurnChartModel.h"

#include <QAbstractEventDispatcher>
#include <QAbstractItemModelTester>
#include <QAbstractItemView>
#include <QApplication>
#include <QFile>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QMainWindow>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <map>

using namespace orvanel;
using namespace orvanel::testing;

namespace {

// The lines of a roster of many, every Speed and a spread of Dexterity.
std::vector<std::string> manyLines(int count)
{
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i)
        lines.push_back(std::to_string(1 + i % 12) + " " + std::to_string(1 + i % 200) + " Name " + std::to_string(i));
    return lines;
}

// Counts the paints of every widget, once installed on the application.
struct PaintCounter : QObject {
    std::map<QObject*, int> times;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++times[watched];
        return false;
    }
    // The paints of the widgets of one window.
    int onWindow(const QWidget& window) const
    {
        int count = 0;
        for (const auto& [widget, n] : times)
            if (static_cast<QWidget*>(widget)->window() == &window)
                count += n;
        return count;
    }
    // Whether nothing painted for a while.
    bool quiet()
    {
        times.clear();
        QTest::qWait(50);
        return times.empty();
    }
};

} // namespace

// The rows of the log's list as text, and the rows the log gives: its
// earlier count, then a heading for each turn and phase before its entries.
QStringList logRows(const QAbstractItemModel& model)
{
    QStringList rows;
    for (int row = 0; row < model.rowCount(); ++row)
        rows << model.index(row, 0).data().toString();
    return rows;
}

QStringList logRowsOf(const CombatLog& log)
{
    QStringList rows;
    if (log.earlier() > 0)
        rows << toQString(words::earlier(log.earlier()));
    int turn = 0;
    int phase = 0;
    for (const LogEntry& entry : log.entries()) {
        if (entry.turn != turn || entry.phase != phase)
            rows << toQString(words::turnAndPhase(entry.turn, entry.phase));
        turn = entry.turn;
        phase = entry.phase;
        rows << toQString(entry.text);
    }
    return rows;
}

class ModelsTest : public ProgramTest {
    Q_OBJECT

private slots:
    void everyModelKeepsTheContractThroughEveryChange_data()
    {
        QTest::addColumn<int>("others"); // lines besides the three added
        QTest::newRow("small roster") << 0;
        QTest::newRow("full roster") << Tracker::kMaxLines - 3;
    }

    void everyModelKeepsTheContractThroughEveryChange()
    {
        QFETCH(int, others);
        ModalScript modals;
        QTemporaryDir dir;
        const QFile file(writeFile(dir, "r.orv", "12 14 Bea\r\n2 20 Dov\r\n"));

        auto p = startProgram();
        p->turnChart().open();
        p->editCharacters().show();
        const auto mode = QAbstractItemModelTester::FailureReportingMode::QtTest;
        QAbstractItemModelTester order(find<QAbstractItemView>(p->mainWindow, "orderList")->model(), mode);
        QAbstractItemModelTester roster(find<QAbstractItemView>(p->editCharacters(), "nameList")->model(), mode);
        QAbstractItemModelTester chart(find<QAbstractItemView>(p->turnChart(), "chart")->model(), mode);
        QAbstractItemModelTester log(find<QAbstractItemView>(p->turnChart(), "logList")->model(), mode);

        Session& s = p->session;
        putLines(*p, std::vector<std::string>(static_cast<std::size_t>(others), "6 14 Same"));
        s.addCharacter("Bea", 12, 14);
        s.addCharacter("Dov", 2, 20);
        s.addCharacter("Ash", 5, 10);
        s.deleteCharacter(0); // the first
        s.deleteCharacter(s.tracker().lineCount() - 1); // the last
        s.editCharacter(0, "Zed", 7, 30);
        // Counter columns that come and go, and rows that move when a
        // counter takes its character out; the rest runs with counters on.
        QVERIFY(s.setCounters(0, {{"STUN", 5, 10, 2, true}}));
        QVERIFY(s.setCountersForAll({{"STUN", 10, 10, 2, true}, {"END", 5, 5, 1, false}}));
        const int last = s.tracker().lineCount() - 1;
        QVERIFY(!s.damage({0, last}, {{"STUN", 12}}).empty());
        QVERIFY(s.setCounters(last, {{"BODY", 3, 3, 0, false}, {"STUN", 1, 10, 2, true}}));
        s.undo();
        s.undo();
        // Rows that move: a holder to the top, one out after the others,
        // copies coming in.
        QVERIFY(s.hold(s.firstDue()));
        QVERIFY(s.setOut(0, true));
        QVERIFY(s.setOut(0, false));
        QCOMPARE(s.addCopies(0, 2), 2);
        s.undo();
        s.undo();
        s.nextPhase();
        s.togglePrevious();
        s.togglePrevious();
        s.undo();
        s.redo();
        s.undo();
        s.undo();
        s.undo();
        s.resetPhase();
        QVERIFY(!s.load(QFile::encodeName(file.fileName()).toStdString()).failure);
        s.deleteCharacter(0);
        s.deleteCharacter(0); // the only one
        QCOMPARE(s.tracker().lineCount(), 0);
        s.undo();
        s.undo();
        s.undo(); // the Load
        s.redo();
        QCOMPARE(s.tracker().lineCount(), 2);
        QVERIFY(modals.errors.empty());
        QCOMPARE(logRows(*find<QAbstractItemView>(p->turnChart(), "logList")->model()), logRowsOf(s.log()));
    }

    // The log's list at its bound: the oldest let go with the count of
    // them above, and brought back by an undo; its rows always the log's.
    void theLogsListKeepsTheContractAtItsBound()
    {
        ModalScript modals;
        auto p = startProgram();
        Session& s = p->session;
        s.addCharacter("Bea", 12, 14);
        while (s.log().size() < kMaxLogEntries - 3) {
            s.addNote(0, "Flying", 0);
            s.removeNote(0, 0);
        }
        p->turnChart().open();
        auto* model = find<QAbstractItemView>(p->turnChart(), "logList")->model();
        QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const auto same = [&] { return logRows(*model) == logRowsOf(s.log()); };
        QVERIFY(same());
        for (int i = 0; i < 4; ++i) {
            s.nextPhase(); // a heading of its own
            s.addNote(0, "Flying", 0);
            QVERIFY(same());
        }
        QCOMPARE(s.log().earlier(), 5U);
        QCOMPARE(model->index(0, 0).data().toString(), QString::fromUtf8("\u2026 5 earlier entries"));
        for (int i = 0; i < 8; ++i) {
            s.undo();
            QVERIFY(same());
        }
        QCOMPARE(s.log().earlier(), 0U);
        for (int i = 0; i < 8; ++i) {
            s.redo();
            QVERIFY(same());
        }
        QCOMPARE(s.log().earlier(), 5U);
        QVERIFY(modals.errors.empty());
    }

    // A mark beside a name in the order list is painted where the row is;
    // the list is not laid out again, which on a full roster costs ten
    // times the mark. A change of the last row, whose size the rows share,
    // still lays the list out.
    void aMarkInTheOrderListRepaintsItsRowAlone()
    {
        ModalScript modals;
        auto p = startProgram();
        std::vector<std::string> lines;
        for (int i = 0; i < 3000; ++i)
            lines.push_back("12 " + std::to_string(1 + i % 200) + " Name " + std::to_string(i));
        putLines(*p, lines);
        auto* list = find<QAbstractItemView>(p->mainWindow, "orderList");
        QVERIFY(QTest::qWaitForWindowExposed(&p->mainWindow));
        const auto laidOut = [&] {
            for (const auto& timer : QAbstractEventDispatcher::instance()->registeredTimers(list))
                if (QAbstractEventDispatcher::instance()->remainingTime(timer.timerId) <= 5)
                    return true;
            return false;
        };
        QTRY_VERIFY(!laidOut());
        struct Painted : QObject {
            QRegion region;
            bool eventFilter(QObject*, QEvent* event) override
            {
                if (event->type() == QEvent::Paint)
                    region += static_cast<QPaintEvent*>(event)->region();
                return false;
            }
        } painted;
        list->viewport()->installEventFilter(&painted);
        // The window's own first paints over before the marks.
        const auto quiet = [&] {
            painted.region = {};
            QTest::qWait(30);
            return painted.region.isEmpty();
        };
        QTRY_VERIFY(quiet());
        Session& s = p->session;
        const std::vector<int>& order = s.tracker().phaseOrderLines();
        const int last = static_cast<int>(order.size()) - 1;
        for (const int row : {0, 1, last}) {
            painted.region = {};
            QVERIFY(s.markActed(order[static_cast<std::size_t>(row)]));
            QCOMPARE(laidOut(), row == last);
            const QRect rect = list->visualRect(list->model()->index(row, 0));
            if (row != last) {
                QTRY_VERIFY(QRegion(rect).subtracted(painted.region).isEmpty());
                QVERIFY2(!QRegion(list->viewport()->rect()).subtracted(painted.region).isEmpty(),
                    "the whole list repainted");
            }
            QTRY_VERIFY(!laidOut());
        }
        QVERIFY(modals.errors.empty());
    }

    // The board follows a change by what changed: one character's change
    // tells its own rows (the character's, who was and who is due next) and
    // no heading over the whole table; whatever the step, its rows stay in
    // the account's board order, ties as the phase at hand drew them.
    void theBoardFollowsAChangeByWhatChanged()
    {
        ModalScript modals;
        auto p = startProgram({"orvanel"}, std::make_unique<SeededRandom>(5));
        // Many ties, acting in different phases: each phase draws them anew.
        std::vector<std::string> lines;
        for (int i = 0; i < 60; ++i)
            lines.push_back(
                std::to_string(i % 12 + 1) + " " + std::to_string(10 + i % 3) + " Tie " + std::to_string(i));
        putLines(*p, lines);
        p->turnChart().open();
        auto* shown = find<QAbstractItemView>(p->turnChart(), "chart")->model();
        QAbstractItemModelTester tester(shown, QAbstractItemModelTester::FailureReportingMode::QtTest);
        auto* names = qobject_cast<BoardHeaderProxy*>(shown);
        QVERIFY(names);
        auto* board = qobject_cast<TurnChartModel*>(names->sourceModel());
        QVERIFY(board);
        Session& s = p->session;
        const auto due = [&] {
            const int line = s.firstDue();
            return line >= 0 ? line : 0;
        };
        struct Step {
            const char* what;
            std::function<void()> run;
            int line; // one character's change: its line; -1: any change
        };
        int marked = -1;
        const auto on = [&](auto rule) {
            return [&, rule] {
                marked = due();
                QVERIFY(rule(marked));
            };
        };
        const auto acted = [&](int line) { return s.markActed(line); };
        const auto hold = [&](int line) { return s.hold(line); };
        const auto out = [&](int line) { return s.setOut(line, !s.tracker().combat().at(line).out); };
        const std::vector<Step> steps = {
            {"mark", on(acted), 0},
            {"hold", on(hold), 0},
            {"out", on(out), 0},
            {"back in", [&] { QVERIFY(s.setOut(marked, false)); }, 0},
            {"next phase", [&] { s.nextPhase(); }, -1},
            {"hold after the phase drew its ties", on(hold), 0},
            {"undo", [&] { s.undo(); }, -1},
            {"next phase again", [&] { s.nextPhase(); }, -1},
            {"mark in it", on(acted), 0},
            {"add", [&] { s.addCharacter("Newcomer", 6, 11); }, -1},
            {"hold after an add", on(hold), 0},
            {"edit", [&] { s.editCharacter(3, "Edited", 4, 10); }, -1},
            {"out after an edit", on(out), 0},
            {"delete", [&] { s.deleteCharacter(1); }, -1},
            {"hold after a delete", on(hold), 0},
            {"reset", [&] { s.resetPhase(); }, -1},
            {"hold after a reset", on(hold), 0},
            {"undo of the reset and the hold",
                [&] {
                    s.undo();
                    s.undo();
                },
                -1},
            {"hold after the undo", on(hold), 0},
        };
        for (const Step& step : steps) {
            const int nextBefore = s.firstDue();
            QSignalSpy cells(board, &QAbstractItemModel::dataChanged);
            QSignalSpy headings(names, &QAbstractItemModel::headerDataChanged);
            QSignalSpy heads(names, &BoardHeaderProxy::namesChanged);
            std::vector<int> before;
            for (int row = 0; row < board->rowCount(); ++row)
                before.push_back(board->lineAt(row));
            step.run();
            // One character's change moves no row; a step of the turn, a
            // Reset and a change of the roster put them in the account's
            // order.
            const std::vector<int> order = step.line < 0 ? CombatAccount(s.tracker()).boardOrder() : before;
            QCOMPARE(board->rowCount(), static_cast<int>(order.size()));
            for (int row = 0; row < board->rowCount(); ++row)
                QVERIFY2(board->lineAt(row) == order[static_cast<std::size_t>(row)],
                    qPrintable(QString("%1: row %2").arg(step.what).arg(row)));
            if (step.line < 0)
                continue;
            const std::vector<int> told = {board->rowOf(marked), board->rowOf(nextBefore), board->rowOf(s.firstDue())};
            QVERIFY2(!cells.isEmpty(), step.what);
            for (const QList<QVariant>& range : cells) {
                const int top = range[0].toModelIndex().row();
                QVERIFY2(top == range[1].toModelIndex().row(), step.what);
                QVERIFY2(std::find(told.begin(), told.end(), top) != told.end(), step.what);
            }
            // The names' header repaints the rows told; the table is not
            // told of new headings, which would lay all of it out again.
            QVERIFY2(headings.isEmpty(), step.what);
            QVERIFY2(!heads.isEmpty() && heads.front()[0].toInt() == board->rowOf(marked), step.what);
        }
        QVERIFY(modals.errors.empty());
    }

    // A move of the turn tells the board the cells it changed and no more:
    // after it, every cell reads as on a board made afresh, every cell that
    // reads otherwise than before was told, and what was told besides is
    // no more than the rows of those with notes, pending deeds or counters
    // and of who was and is due next; into another turn, the phases too,
    // as what was done in them is forgotten or comes back.
    void aMoveOfTheTurnTellsTheCellsItChanged_data()
    {
        QTest::addColumn<int>("steps"); // Next Phases before the move
        QTest::addColumn<QString>("move");
        QTest::newRow("into the first turn's phase 1") << 0 << "next";
        QTest::newRow("within the turn") << 3 << "next";
        QTest::newRow("into the next turn") << 12 << "next";
        QTest::newRow("back within the turn") << 4 << "undo";
        QTest::newRow("back into the turn before") << 13 << "undo";
        QTest::newRow("again after going back") << 5 << "redo";
        QTest::newRow("reset") << 6 << "reset";
        QTest::newRow("back from a reset") << 6 << "undo reset";
        QTest::newRow("the order list's toggle") << 2 << "toggle";
    }

    void aMoveOfTheTurnTellsTheCellsItChanged()
    {
        QFETCH(int, steps);
        QFETCH(QString, move);
        ModalScript modals;
        auto p = startProgram({"orvanel"}, std::make_unique<SeededRandom>(9));
        // Ties in every phase, drawn anew at each step.
        std::vector<std::string> lines;
        for (int i = 0; i < 48; ++i)
            lines.push_back(
                std::to_string(i % 12 + 1) + " " + std::to_string(10 + i % 4) + " Char " + std::to_string(i));
        putLines(*p, lines);
        p->turnChart().open();
        auto* names = qobject_cast<BoardHeaderProxy*>(find<QAbstractItemView>(p->turnChart(), "chart")->model());
        QVERIFY(names);
        auto* board = qobject_cast<TurnChartModel*>(names->sourceModel());
        QVERIFY(board);
        QAbstractItemModelTester tester(board, QAbstractItemModelTester::FailureReportingMode::QtTest);
        Session& s = p->session;
        // Notes that count down, pending deeds, counters that recover and
        // one that brings its character back in, a holder.
        QVERIFY(s.addNote(5, "Prone", 2));
        QVERIFY(s.addNote(6, "Blind", 0));
        QVERIFY(s.addNote(7, "Slow", 14));
        QVERIFY(s.abortAction(9));
        QVERIFY(s.stun(10));
        QVERIFY(s.setCounters(11, {{"STUN", 4, 10, 3, true}}));
        QVERIFY(s.setCounters(12, {{"STUN", 1, 10, 5, true}}));
        QVERIFY(!s.damage({12}, {{"STUN", 3}}).empty());
        QVERIFY(s.tracker().combat().at(12).out);
        // A holder at every step; the last entry on the history is the
        // step itself.
        for (int i = 0; i < steps; ++i) {
            if (s.firstDue() >= 0)
                QVERIFY(s.hold(s.firstDue()));
            s.nextPhase();
        }
        if (move == "undo reset")
            s.resetPhase();
        if (move == "redo")
            s.undo();

        const std::vector<int> roles = {Qt::DisplayRole, Qt::AccessibleTextRole, Qt::ToolTipRole, Qt::BackgroundRole,
            Qt::TextAlignmentRole, TurnChartModel::kDueNextRole};
        const auto cell = [&](const TurnChartModel& model, int row, int column) {
            QVariantList all;
            for (const int role : roles)
                all << model.index(row, column).data(role);
            return all;
        };
        // Each line's cells before the move, by line: the rows move.
        std::map<int, std::vector<QVariantList>> before;
        for (int row = 0; row < board->rowCount(); ++row)
            for (int column = 0; column < board->columnCount(); ++column)
                before[board->lineAt(row)].push_back(cell(*board, row, column));
        // And the headings of the rows, which the names' header repaints
        // only where told.
        const auto heading = [](const QAbstractItemModel& model, int row) {
            QVariantList all;
            for (const int role : {Qt::DisplayRole, Qt::AccessibleTextRole, Qt::FontRole})
                all << model.headerData(row, Qt::Vertical, role);
            return all;
        };
        std::map<int, QVariantList> headed;
        for (int row = 0; row < board->rowCount(); ++row)
            headed[board->lineAt(row)] = heading(*names, row);
        std::size_t mayMove = 2; // the rows of who was and who is next
        for (int line = 0; line < s.tracker().lineCount(); ++line) {
            const Combatant& c = s.tracker().combat().at(line);
            mayMove += !c.notes.empty() || c.pending[0] != Deed::None || !c.counters.empty() ? 1 : 0;
        }

        const int turnBefore = s.tracker().combat().turn();
        QSignalSpy told(board, &QAbstractItemModel::dataChanged);
        QSignalSpy reset(board, &QAbstractItemModel::modelReset);
        QSignalSpy heads(names, &BoardHeaderProxy::namesChanged);
        if (move == "next")
            s.nextPhase();
        else if (move == "undo" || move == "undo reset")
            s.undo();
        else if (move == "redo")
            s.redo();
        else if (move == "reset")
            s.resetPhase();
        else
            QVERIFY(s.togglePrevious());
        QVERIFY(reset.isEmpty());

        // As a board made now reads it.
        TurnChartModel fresh(s);
        fresh.setFollowing(true);
        QCOMPARE(board->rowCount(), fresh.rowCount());
        QCOMPARE(board->columnCount(), fresh.columnCount());
        const int rows = board->rowCount();
        const int columns = board->columnCount();
        std::vector<std::vector<bool>> isTold(
            static_cast<std::size_t>(rows), std::vector<bool>(static_cast<std::size_t>(columns), false));
        for (const QList<QVariant>& range : told) {
            const QModelIndex top = range[0].toModelIndex();
            const QModelIndex bottom = range[1].toModelIndex();
            QVERIFY2(top.row() > 0 || top.column() > 0 || bottom.row() < rows - 1 || bottom.column() < columns - 1,
                "the whole table told");
            for (int row = top.row(); row <= bottom.row(); ++row)
                for (int column = top.column(); column <= bottom.column(); ++column)
                    isTold[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = true;
        }
        const bool anotherTurn = s.tracker().combat().turn() != turnBefore;
        std::size_t toldAlike = 0;
        for (int row = 0; row < rows; ++row) {
            const int line = board->lineAt(row);
            QCOMPARE(line, fresh.lineAt(row));
            for (int column = 0; column < columns; ++column) {
                const QVariantList now = cell(*board, row, column);
                QCOMPARE(now, cell(fresh, row, column));
                const bool changed = before[line][static_cast<std::size_t>(column)] != now;
                const bool wasTold = isTold[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
                QVERIFY2(!changed || wasTold, qPrintable(QString("row %1, column %2 not told").arg(row).arg(column)));
                const bool phase = column >= board->firstPhaseColumn() && column < board->notesColumn();
                toldAlike += wasTold && !changed && !(phase && anotherTurn) ? 1 : 0;
            }
        }
        // The headings: as on a board made now, those that changed told,
        // and no more than who was and who is next.
        BoardHeaderProxy freshNames(&fresh);
        std::vector<bool> headTold(static_cast<std::size_t>(rows), false);
        int headRows = 0;
        for (const QList<QVariant>& range : heads)
            for (int row = range[0].toInt(); row <= range[1].toInt(); ++row, ++headRows)
                headTold[static_cast<std::size_t>(row)] = true;
        QVERIFY2(headRows <= 2, qPrintable(QString("%1 headings told").arg(headRows)));
        for (int row = 0; row < rows; ++row) {
            QCOMPARE(heading(*names, row), heading(freshNames, row));
            QVERIFY2(heading(*names, row) == headed[board->lineAt(row)] || headTold[static_cast<std::size_t>(row)],
                qPrintable(QString("heading of row %1 not told").arg(row)));
        }
        QVERIFY2(toldAlike <= mayMove * static_cast<std::size_t>(columns),
            qPrintable(QString("%1 cells told that read as before").arg(toldAlike)));
        if (move == "toggle")
            QCOMPARE(toldAlike, std::size_t{0});
        QVERIFY(modals.errors.empty());
    }

    // A click in the order list shows the order before: the list paints its
    // rows for it; the board, which shows no order, paints nothing.
    void theTogglePaintsTheListAndNotTheBoard()
    {
        ModalScript modals;
        auto p = startProgram();
        putLines(*p, manyLines(3000));
        p->session.nextPhase();
        p->turnChart().open();
        QVERIFY(QTest::qWaitForWindowExposed(&p->turnChart()));
        QApplication::setActiveWindow(&p->mainWindow);
        QVERIFY(QTest::qWaitForWindowExposed(&p->mainWindow));
        auto* list = find<QAbstractItemView>(p->mainWindow, "orderList");
        PaintCounter painted;
        qApp->installEventFilter(&painted);
        list->setFocus();
        QTRY_VERIFY(painted.quiet());
        for (const char* caption : {"Previous: 12", "1"}) {
            painted.times.clear();
            // The first arrow key picks the first entry.
            QTest::keyClick(list, Qt::Key_Down);
            QCOMPARE(find<QLabel>(p->mainWindow, "phaseLabel")->text(), QString(caption));
            QTRY_VERIFY(painted.times[list->viewport()] > 0);
            // Its layout and whatever else it left run by now.
            QTest::qWait(50);
            QCOMPARE(painted.onWindow(p->turnChart()), 0);
        }
        QVERIFY(modals.errors.empty());
    }

    // A hold or an Out moves no row: the rows told are painted again, and
    // nothing else of the board, whose frame, scroll bars and window did
    // not move.
    void aHoldOrAnOutPaintsTheBoardsRowsAloneAndMovesNone_data()
    {
        QTest::addColumn<bool>("hold");
        QTest::newRow("hold") << true;
        QTest::newRow("out") << false;
    }

    void aHoldOrAnOutPaintsTheBoardsRowsAloneAndMovesNone()
    {
        QFETCH(bool, hold);
        ModalScript modals;
        auto p = startProgram();
        putLines(*p, manyLines(3000));
        Session& s = p->session;
        s.nextPhase();
        p->turnChart().open();
        QVERIFY(QTest::qWaitForWindowExposed(&p->turnChart()));
        auto* table = find<QTableView>(p->turnChart(), "chart");
        PaintCounter painted;
        qApp->installEventFilter(&painted);
        QTRY_VERIFY(painted.quiet());
        // One due in the middle of the rows in view: it stays there.
        const int line = s.tracker().phaseOrderLines()[5];
        const auto heading = [&](int row) { return table->model()->headerData(row, Qt::Vertical).toString(); };
        const QString name = s.nameAt(line);
        int row = 0;
        while (row < table->model()->rowCount() && !heading(row).contains(name))
            ++row;
        QVERIFY(row > 0 && row < table->model()->rowCount());
        QVERIFY(hold ? s.hold(line) : s.setOut(line, true));
        QTRY_VERIFY(painted.times[table->viewport()] > 0);
        QTest::qWait(50);
        QVERIFY(heading(row).contains(name));
        QVERIFY(!heading(0).contains(name));
        // Of the board, its cells and its names were painted; not its
        // frame, its scroll bars or its window.
        for (QWidget* still : std::initializer_list<QWidget*>{table, table->verticalScrollBar(),
                 table->horizontalScrollBar(), &p->turnChart(), p->turnChart().centralWidget()})
            QVERIFY2(painted.times.count(still) == 0, qPrintable(still->metaObject()->className()));
        QVERIFY(modals.errors.empty());
    }

    // The board's counter columns follow one character's counters as they
    // come, go and change their names, with marks between as in play: a
    // mark learns what each character carries, the next change is checked
    // against it.
    void theBoardsColumnsFollowOneCharactersCountersBetweenMarks()
    {
        ModalScript modals;
        auto p = startProgram({"orvanel"}, std::make_unique<SeededRandom>(3));
        putLines(*p, manyLines(40));
        p->turnChart().open();
        auto* shown = find<QAbstractItemView>(p->turnChart(), "chart")->model();
        QAbstractItemModelTester tester(shown, QAbstractItemModelTester::FailureReportingMode::QtTest);
        auto* names = qobject_cast<BoardHeaderProxy*>(shown);
        QVERIFY(names);
        auto* board = qobject_cast<TurnChartModel*>(names->sourceModel());
        QVERIFY(board);
        Session& s = p->session;
        struct Change {
            int line;
            std::vector<Counter> counters;
            QStringList columns; // the board's counter columns after it
        };
        const std::vector<Change> changes{
            {3, {{"STUN", 5, 10, 2, true}}, {"STUN"}},
            {5, {{"END", 5, 5, 1, false}}, {"STUN", "END"}},
            // The last to carry it takes another name already shown.
            {3, {{"END", 2, 5, 1, false}}, {"END"}},
            {3, {{"BODY", 3, 3, 0, false}, {"END", 2, 5, 1, false}}, {"END", "BODY"}},
            // Another value of the same: the columns stay.
            {3, {{"BODY", 1, 3, 0, false}, {"END", 2, 5, 1, false}}, {"END", "BODY"}},
            // One of two carriers gives it up: it stays; the other too: gone.
            {5, {}, {"END", "BODY"}},
            {3, {{"BODY", 1, 3, 0, false}}, {"BODY"}},
            {3, {}, {}},
        };
        for (const Change& change : changes) {
            for (int marks = 0; marks < 2; ++marks) {
                const int due = s.firstDue();
                if (due >= 0 && due != 3 && due != 5)
                    QVERIFY(s.markActed(due));
            }
            QVERIFY(s.setCounters(change.line, change.counters));
            QTest::qWait(0);
            QStringList columns;
            for (const std::string& name : board->counterNames())
                columns << toQString(name);
            QCOMPARE(columns, change.columns);
            QCOMPARE(board->columnCount(),
                TurnChartModel::kFirstCounterColumn + static_cast<int>(change.columns.size()) + 13);
            for (int i = 0; i < change.columns.size(); ++i)
                QCOMPARE(board->headerData(TurnChartModel::kFirstCounterColumn + i, Qt::Horizontal, Qt::DisplayRole)
                             .toString(),
                    change.columns[i]);
        }
        QVERIFY(modals.errors.empty());
    }
};

QTEST_MAIN(ModelsTest)
#include "ModelsTest.moc"
