// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "core/CombatAccount.h"
#include "core/Failure.h"
#include "core/Random.h"
#include "core/RosterLine.h"
#include "core/SpeedChart.h"
#include "core/Tracker.h"
#include "files/Settings.h"
#include "files/Text.h"
#include "session/RosterEdits.h"
#include "tests/Find.h"
#include "tests/ModalScript.h"
#include "tests/Palettes.h"
#include "tests/ProgramFixture.h"
#include "tests/ScriptedRandom.h"
#include "tests/SessionProbe.h"
#include "tests/TestFiles.h"
#include "ui/board/Deeds.h"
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

namespace {

// An index that is not valid yields an empty string here, not an error, and an empty phase cell is
// also how "does not act" reads. A test therefore checks the row count or the row's name before it
// draws anything from an empty cell.
QString cellText(const QAbstractItemModel* model, int row, int column, int role = Qt::DisplayRole)
{
    return model->index(row, column).data(role).toString();
}

// The roster line of a character, by its name; -1: none.
int lineNamed(const Tracker& tracker, std::string_view name)
{
    // The result is an index into the roster, which is what the session's commands and
    // combat().at() take; it is not a row of the board. The first match wins, so the answer is
    // only unique while the names in a test are.
    for (int i = 0; i < tracker.lineCount(); ++i)
        if (nameOf(tracker.lineAt(i)) == name)
            return i;
    return -1;
}

// The board's row of a character, by the name it shows; -1: none.
int rowNamed(const QAbstractItemModel* chart, const QString& name)
{
    // Rows are sorted and move with Dexterity, holds and being out, so a row found here is good
    // only until the next command. Tests ask again after a change instead of keeping the number.
    // As with the roster, the first of two equal names wins.
    for (int row = 0; row < chart->rowCount(); ++row)
        if (cellText(chart, row, 0) == name)
            return row;
    return -1;
}

QString toName(const std::string& line)
{
    // nameOf is copied into a std::string first because fromStdString needs one; it then decodes
    // the bytes as UTF-8. The random tests use the result as a map key and compare it directly
    // with what the model shows.
    return QString::fromStdString(std::string(nameOf(line)));
}

const QAbstractItemModel* chartOf(Program& p)
{
    // The table is looked up by its object name and only its model is handed out. The model is
    // live: a test takes the pointer once and goes on reading it while the roster, the phase and
    // the marks change beneath it.
    return find<QAbstractItemView>(p.turnChart(), "chart")->model();
}

// Whether the whole of a phase's column (1 to 12) is in the table's view.
bool phaseInView(QTableView* table, int phase)
{
    // Phase 1 is the first phase column itself, hence the minus one: phase 12 is eleven columns
    // further on. This counts on a roster without counters, since a counter's column is put in
    // before the phases and would shift them to the right.
    const int column = TurnChartModel::kFirstPhaseColumn + phase - 1;
    const int left = table->horizontalHeader()->sectionViewportPosition(column);
    // The position is relative to the viewport, so a column scrolled off to the left has a
    // negative one. Both edges are compared, which makes a column that is only partly visible
    // count as out of view.
    return left >= 0 && left + table->columnWidth(column) <= table->viewport()->width();
}

// The board opened on its own, its window laid out and painted.
QTableView* openBoard(Program& p)
{
    // Callers set up size, settings and roster before this call, because what they measure is how
    // the board comes up. It returns null when the window is not exposed in time: a QVERIFY cannot
    // stand in a function that returns a value, so callers check the pointer themselves.
    TurnChartWindow& board = p.turnChart();
    board.open();
    QApplication::setActiveWindow(&board);
    if (!QTest::qWaitForWindowExposed(&board))
        return nullptr;
    // Posted events are worked off before the table is handed out, so that the caller measures
    // columns and scroll positions after the opening has been dealt with and not halfway through
    // it.
    QCoreApplication::processEvents();
    return find<QTableView>(board, "chart");
}

} // namespace

class TurnChartTest : public ProgramTest {
    Q_OBJECT

private slots:
    void eachRowIsTheSpeedChartsRow()
    {
        // One character of each Speed, Dexterity falling with it.
        std::vector<std::string> lines;
        for (int speed = 1; speed <= 12; ++speed)
            lines.push_back(std::to_string(speed) + " " + std::to_string(100 - speed) + " S" + std::to_string(speed));
        auto p = start({});
        for (const auto& line : lines)
            mutableTracker(p->session).addLine(line);
        mutableTracker(p->session).recompute();
        QTest::keyClick(&p->mainWindow, Qt::Key_T, Qt::ControlModifier);
        QVERIFY(p->turnChart().isVisible());
        QCOMPARE(p->turnChart().windowTitle(), QString("Turn Chart"));
        const QAbstractItemModel* chart = chartOf(*p);
        QCOMPARE(chart->rowCount(), 12);
        QCOMPARE(chart->columnCount(), 16);
        QCOMPARE(chart->headerData(15, Qt::Horizontal).toString(), QString("Notes"));
        QCOMPARE(chart->headerData(3, Qt::Horizontal).toString(), QString("1"));
        QCOMPARE(chart->headerData(14, Qt::Horizontal).toString(), QString("12"));
        for (int row = 0; row < 12; ++row) {
            const int speed = row + 1; // highest Dexterity is Speed 1
            QCOMPARE(cellText(chart, row, 0), QString("S%1").arg(speed));
            QCOMPARE(cellText(chart, row, 1), QString::number(speed));
            // The combat begins at phase 12: the phases before it were
            // never played, and read so where the chart gives an action.
            for (int phase = 1; phase <= 12; ++phase) {
                const bool acts = actsInPhase(speed, phase);
                QCOMPARE(!cellText(chart, row, 2 + phase).isEmpty(), acts);
                QCOMPARE(cellText(chart, row, 2 + phase, Qt::AccessibleTextRole),
                    QString("S%1, phase %2: %3")
                        .arg(speed)
                        .arg(phase)
                        .arg(!acts           ? "no action"
                                : phase < 12 ? "not played"
                                             : "acts"));
            }
        }
        // In the next turn the chart's actions are all to come.
        p->session.nextPhase();
        p->session.nextPhase(); // turn 2, phase 2: phase 1 left
        for (int row = 0; row < 12; ++row) {
            const int speed = row + 1;
            for (int phase = 1; phase <= 12; ++phase) {
                const bool acts = actsInPhase(speed, phase);
                QCOMPARE(cellText(chart, row, 2 + phase, Qt::AccessibleTextRole),
                    QString("S%1, phase %2: %3")
                        .arg(speed)
                        .arg(phase)
                        .arg(!acts           ? "no action"
                                : phase == 1 ? "missed"
                                             : "acts"));
                QCOMPARE(cellText(chart, row, 2 + phase),
                    !acts            ? QString()
                        : phase == 1 ? QString("\u25CB missed")
                                     : QString("\u25CF acts"));
            }
        }
    }

    void oddLinesAreShownWithWhatReads_data()
    {
        // A roster of Bea (12 14) and the odd line; its row, its Speed and
        // Dexterity as shown, and the phases it is marked in.
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("speed");
        QTest::addColumn<QString>("dexterity");
        QTest::addColumn<QList<int>>("marked");
        // Speed 2 acts in phases 6 and 12. Only the last row of the table expects these marks; in
        // the others something about the odd line keeps it from acting at all.
        const QList<int> speed2{6, 12};
        // Its phases have no order: no one acts there.
        QTest::newRow("Dexterity unreadable") << "2 1O Odd" << 1 << "2"
                                              << "unreadable" << QList<int>{};
        // Here the Speed cannot be read, so it is unknown in which phases the line would act. That
        // stops the order of all twelve phases, where an unreadable Dexterity stops only those the
        // Speed names.
        QTest::newRow("Speed unreadable") << "x 30 Odd" << 1 << "unreadable"
                                          << "30" << QList<int>{};
        // Speeds 0, 13 and 20 are readable numbers outside 1 to 12. They are shown as they stand
        // and get no phases, but unlike unreadable ones they do not keep Bea from acting.
        QTest::newRow("Speed 0") << "0 30 Odd" << 1 << "0"
                                 << "30" << QList<int>{};
        QTest::newRow("Speed 13") << "13 30 Odd" << 1 << "13"
                                  << "30" << QList<int>{};
        QTest::newRow("Speed 20") << "20 30 Odd" << 1 << "20"
                                  << "30" << QList<int>{};
        // The one healthy case: Dexterity 30 beats Bea's 14, so the line comes first. In the other
        // rows it stands second, even where its Dexterity is also 30, because it does not act.
        QTest::newRow("acts, ahead of Bea") << "2 30 Odd" << 0 << "2"
                                            << "30" << speed2;
    }

    void oddLinesAreShownWithWhatReads()
    {
        QFETCH(QString, line);
        QFETCH(int, row);
        QFETCH(QString, speed);
        QFETCH(QString, dexterity);
        QFETCH(QList<int>, marked);
        // The roster holds two lines, so when the odd one is expected in a given row, Bea is in
        // row 1 - row. The last check of the test relies on that.
        auto p = start({"12 14 Bea", line.toStdString()});
        p->turnChart().open();
        const QAbstractItemModel* chart = chartOf(*p);
        QCOMPARE(chart->rowCount(), 2);
        QCOMPARE(cellText(chart, row, 0), QString("Odd"));
        QCOMPARE(cellText(chart, row, 1), speed);
        QCOMPARE(cellText(chart, row, 2), dexterity);
        QList<int> phases;
        for (int phase = 1; phase <= 12; ++phase)
            if (!cellText(chart, row, 2 + phase).isEmpty())
                phases << phase;
        // The marked phases are gathered from the cells first and compared as one list, so a mark
        // too many fails the test just as a missing one does, and the failure report shows the
        // lists side by side.
        QCOMPARE(phases, marked);
        // Bea acts every phase whose order can be built.
        const bool blocks = dexterity == "unreadable" || speed == "unreadable";
        // With an unreadable Speed, Bea's cells are empty in all twelve phases. With Speed 2 and
        // an unreadable Dexterity they are empty only where phase % 6 is 0, that is in 6 and 12,
        // and the other ten show her acting. In the remaining rows nothing blocks and she acts
        // throughout.
        for (int phase = 1; phase <= 12; ++phase)
            QCOMPARE(
                cellText(chart, 1 - row, 2 + phase).isEmpty(), blocks && (speed == "unreadable" || phase % 6 == 0));
    }

    void tiesGoAsTheOrderListDrewThem()
    {
        // Five of Dexterity 10 acting in phase 12, and one that does not.
        ModalScript modals;
        // The program gets a random source with a fixed seed, since ties are settled by drawing:
        // the same draws come up in each run, and a failure can be repeated.
        auto p = std::make_unique<Program>(std::vector<std::string>{"orvanel"}, std::make_unique<SeededRandom>(7));
        Tracker& tracker = mutableTracker(p->session);
        // Top, with Dexterity 20, stands above the tie. Slow has the tied Dexterity but Speed 1,
        // so it has a row on the chart without belonging to the draw for most phases; its row must
        // not disturb the sequence of the five others.
        for (const char* line : {"12 10 A", "12 10 B", "1 10 Slow", "12 10 C", "12 10 D", "12 10 E", "12 20 Top"})
            tracker.addLine(line);
        p->mainWindow.show();
        p->turnChart().open();
        const QAbstractItemModel* chart = chartOf(*p);
        // Fourteen passes see fourteen phases in a row, which takes in each of the twelve and the
        // wrap from 12 to 1. The click at the end of the loop moves on, so the first pass looks at
        // the starting phase.
        for (int step = 0; step < 14; ++step) {
            // The order is worked out anew before the comparison, so the chart has to match the
            // order as it stands now, not the one it was opened with.
            tracker.recompute();
            // The order list and the chart's rows of those who act agree.
            QStringList acting;
            // The chart shows the whole roster while the order list has only those who act in the
            // phase. Rows with an empty cell in the current phase are dropped, and what is left
            // must be the order list name for name, ties included.
            for (int row = 0; row < chart->rowCount(); ++row)
                if (!cellText(chart, row, 2 + tracker.phase()).isEmpty())
                    acting << cellText(chart, row, 0);
            QStringList order;
            for (const auto& name : tracker.phaseOrder())
                order << QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
            QCOMPARE(acting, order);
            QCOMPARE(chart->rowCount(), 7);
            QTest::mouseClick(find<QPushButton>(p->mainWindow, "nextPhaseButton"), Qt::LeftButton);
        }
    }

    void itOpensBesideTheMainWindowAndComesBackWhereItWasPut()
    {
        Settings::user().setValue("turnChartGeometry", QString());
        {
            auto p = start({"12 14 Bea"});
            // Room beside it on the test's small screen.
            p->mainWindow.move(0, 0);
            p->turnChart().resize(300, 300);
            p->turnChart().open();
            const QRect main = p->mainWindow.frameGeometry();
            const QRect chart = p->turnChart().frameGeometry();
            QVERIFY2(!chart.intersects(main), "the chart covers the main window");
            QCOMPARE(p->turnChart().screen(), p->mainWindow.screen());
            p->turnChart().setGeometry(40, 50, 320, 330);
            p->turnChart().close();
        }
        {
            auto next = start({"12 14 Bea"});
            next->turnChart().open();
            QCOMPARE(next->turnChart().geometry(), QRect(40, 50, 320, 330));
            next->turnChart().close();
        }
        // A size saved at another scale (narrowed to a screen at twice the
        // scale, say) is not taken: the board opens at its own width.
        const QString saved = Settings::user().value(Setting::TurnChartGeometry);
        QVERIFY2(saved.split(u',').size() == 5, qPrintable(saved));
        Settings::user().setValue("turnChartGeometry", "40,50,320,330,7");
        auto other = start({"12 14 Bea"});
        other->turnChart().open();
        QVERIFY2(other->turnChart().width() > 320, qPrintable(QString::number(other->turnChart().width())));
    }

    void escClosesItAndItsMenuEntryShowsItsKey()
    {
        auto p = start({"12 14 Bea"});
        auto* action = find<QAction>(p->mainWindow, "turnChartAction");
        QCOMPARE(action->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_T));
        // Qt can leave shortcuts out of context menus, depending on the platform. The entry is
        // shown in such a menu, so having a shortcut is not enough; it must also be marked as
        // visible there.
        QVERIFY(action->isShortcutVisibleInContextMenu());
        p->turnChart().open();
        QApplication::setActiveWindow(&p->turnChart());
        // The key below goes to whichever widget has the focus. Until the board is the active
        // window that could be none, or one that belongs to another window.
        QVERIFY(QTest::qWaitForWindowActive(&p->turnChart()));
        // If nothing in the board has taken the focus yet, the key is sent to the window itself.
        // Otherwise it starts at the focused child, which must let Esc through to the window for
        // this to pass.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &p->turnChart(), Qt::Key_Escape);
        QVERIFY(!p->turnChart().isVisible());
    }

    void theCurrentPhaseIsHighlightedAndTheChartFollows()
    {
        ModalScript modals;
        auto p = start({"12 14 Bea", "2 20 Dov"});
        // From the order list's context menu.
        auto* action = find<QAction>(p->mainWindow, "turnChartAction");
        QCOMPARE(action->text(), QString("Turn Chart\u2026"));
        action->trigger();
        const QAbstractItemModel* chart = chartOf(*p);
        // Reads the background of row 0 in columns 3 to 14 and turns each column into its phase by
        // taking off 2, so column 14 gives 12. Returning a list shows a second highlighted column
        // as well as a missing one.
        const auto highlighted = [&] {
            QList<int> phases;
            for (int column = 3; column < 15; ++column)
                if (chart->index(0, column).data(Qt::BackgroundRole).isValid())
                    phases << column - 2;
            return phases;
        };
        QCOMPARE(highlighted(), QList<int>{12});
        // The click steps from phase 12 to phase 1. The list must then be exactly {1}: the old
        // highlight has to go as the new one comes.
        QTest::mouseClick(find<QPushButton>(p->mainWindow, "nextPhaseButton"), Qt::LeftButton);
        QCOMPARE(highlighted(), QList<int>{1});

        // Add, Delete and Make Edit while it is open.
        Tracker& tracker = mutableTracker(p->session);
        // These calls change the tracker directly and not through the session, so the open chart
        // has to notice the tracker's own changes. Dexterity 30 puts Zed above Dov with 20 and Bea
        // with 14, hence row 0.
        addCharacter(tracker, "Zed", 7, 30);
        QCOMPARE(chart->rowCount(), 3);
        QCOMPARE(cellText(chart, 0, 0), QString("Zed"));
        // Dexterity 1 is the lowest of the three, so the row must move to the foot of the chart.
        // It shows that a change sorts the rows again and does not merely rewrite a cell.
        replaceCharacter(tracker, 0, "Zed", 7, 1);
        QCOMPARE(cellText(chart, 2, 0), QString("Zed"));
        deleteCharacter(tracker, 0);
        QCOMPARE(chart->rowCount(), 2);
    }

    void theChartFollowsEveryChangeAsAFreshReadingWould()
    {
        // A seeded run of changes with the chart open; after each one the
        // chart is what reading the roster afresh gives: its rows, their
        // Speed and Dexterity, ties as the order list drew them.
        ModalScript modals;
        QTemporaryDir dir;
        // The file brings in the awkward cases at one stroke: L1 and L3 tie, the Dexterity of L2
        // cannot be read, and the Speed of L4 is off the chart. Loading it replaces the roster
        // under the open board.
        const QFile file(writeFile(dir, "other.orv", "12 9 L1\r\n3 x L2\r\n12 9 L3\r\n20 4 L4\r\n"));
        // Two fixed seeds are at work: this one settles ties inside the program, the generator
        // further down picks the commands. Together they make the run of changes repeatable.
        auto p = startProgram({"orvanel"}, std::make_unique<SeededRandom>(3));
        Session& s = p->session;
        // Off the chart, unreadable Dexterity (which fails the phases it acts
        // in), and ties.
        try {
            putLines(*p, {"12 10 A0", "6 10 A1", "12 10 A2", "13 7 A4", "2 1O A5", "7 10 A6"});
        } catch (const Failure&) { }
        p->turnChart().open();
        const QAbstractItemModel* chart = chartOf(*p);
        std::mt19937 draw(11);
        // The counter goes into the new names and is never set back, not even by an undo. The
        // names stay unique that way, and the maps below, which are keyed by name, can tell the
        // characters apart.
        int made = 0;
        for (int step = 0; step < 300; ++step) {
            const int lines = s.tracker().lineCount();
            try {
                // Cases 6 and 7 have no label of their own and fall to the default, so stepping to
                // the next phase is drawn twice as often as any other command.
                switch (draw() % 8) {
                case 0:
                    // Speed is drawn from 1 to 12 but Dexterity only from 9 to 11. So narrow a
                    // range makes ties common, and ties are where the order of rows is hardest to
                    // get right.
                    s.addCharacter("N" + std::to_string(made++), static_cast<int>(draw() % 12) + 1,
                        static_cast<int>(draw() % 3) + 9);
                    break;
                case 1:
                    // An empty roster is possible, since deletions are not limited here. The check
                    // keeps the remainder below from dividing by zero.
                    if (lines > 0)
                        s.deleteCharacter(static_cast<int>(draw() % static_cast<unsigned>(lines)));
                    break;
                case 2:
                    if (lines > 0)
                        s.editCharacter(static_cast<int>(draw() % static_cast<unsigned>(lines)),
                            "E" + std::to_string(made++), static_cast<int>(draw() % 12) + 1, 10);
                    break;
                case 3:
                    s.undo();
                    break;
                case 4:
                    s.redo();
                    break;
                case 5:
                    // A second draw lets the load through once in eight times, so about one step
                    // in 64. More often, and the roster would hardly ever drift far from the
                    // file's four lines.
                    if (draw() % 8 == 0)
                        (void)s.load(QFile::encodeName(file.fileName()).toStdString());
                    break;
                default:
                    s.nextPhase();
                }
            } catch (const Failure&) {
                // Unreadable lines fail the order, not the chart.
            }
            const Tracker& tracker = s.tracker();
            // Afresh: each line's place in the phase's order and in the
            // roster, by name (every name is another).
            std::map<QString, int> drawn;
            // Only those who act in the current phase are in this map, with their place in the
            // phase's order. Characters missing from it were not drawn against each other and are
            // judged by their roster place instead.
            for (std::size_t k = 0; k < tracker.phaseOrderLines().size(); ++k)
                drawn[toName(tracker.lineAt(tracker.phaseOrderLines()[k]))] = static_cast<int>(k);
            std::map<QString, int> at;
            for (int i = 0; i < tracker.lineCount(); ++i)
                at[toName(tracker.lineAt(i))] = i;
            QCOMPARE(chart->rowCount(), tracker.lineCount());
            // These four carry the state from row to row. The starting values let the first row
            // through whatever it holds: INT32_MAX is no lower than any Dexterity, and -1 lies
            // below any place in the order or the roster.
            bool acting = true;
            std::int32_t last = INT32_MAX;
            int lastDrawn = -1;
            int lastLine = -1;
            for (int row = 0; row < chart->rowCount(); ++row) {
                const QString name = cellText(chart, row, 0);
                QVERIFY(at.count(name) == 1);
                const std::string& line = tracker.lineAt(at[name]);
                std::int32_t speed = 0;
                std::int32_t dexterity = 0;
                // The expected texts are worked out from the raw line and not taken from the
                // model. Speed goes through digitsOf before it is read while Dexterity is read
                // from its field as it stands, so the two may differ in what they accept.
                const bool speedReads = tryToInteger(digitsOf(firstField(line)), speed);
                const bool dexterityReads = tryToInteger(firstField(afterFirstSpace(line)), dexterity);
                QCOMPARE(cellText(chart, row, 1), speedReads ? QString::number(speed) : QString("unreadable"));
                QCOMPARE(cellText(chart, row, 2), dexterityReads ? QString::number(dexterity) : QString("unreadable"));
                // To be sorted among those who act, a line needs a Speed from 1 to 12 and a
                // Dexterity that reads. Speed 13 or 20 is shown as a number and still counts as
                // off the chart.
                const bool onChart = speedReads && speed >= 1 && speed <= 12 && dexterityReads;
                // Those that act and read come first, highest Dexterity
                // first; within a tie, those drawn as drawn, the others as
                // in the roster.
                QVERIFY(acting || !onChart);
                // The flag goes from true to false once at most: after the first row that is off
                // the chart, the check above fails on any row that is on it. Among the rows off
                // the chart no order is asked for.
                acting = onChart;
                if (!onChart)
                    continue;
                // Dexterity may stay equal or fall from row to row. When it falls a new tie group
                // begins, and the places remembered from the last group are dropped, because they
                // say nothing about this one.
                QVERIFY(dexterity <= last);
                if (dexterity < last)
                    lastDrawn = lastLine = -1;
                last = dexterity;
                if (drawn.count(name)) {
                    QVERIFY(drawn[name] > lastDrawn);
                    lastDrawn = drawn[name];
                } else {
                    QVERIFY(at[name] > lastLine);
                    lastLine = at[name];
                }
            }
        }
        // Unreadable lines did come up during the run, yet none of them may have led to an error
        // dialog.
        QVERIFY(modals.errors.empty());
    }

    void theCombatRunsFromTheBoardsKeysAndMenu()
    {
        ModalScript modals;
        auto p = start({"12 14 Bea", "2 20 Dov", "5 10 Ash", "7 10 Cy"});
        TurnChartWindow& board = p->turnChart();
        board.open();
        QApplication::setActiveWindow(&board);
        QCoreApplication::processEvents(); // the board greets the user once there
        QVERIFY(QTest::qWaitForWindowActive(&board));
        auto* table = find<QAbstractItemView>(board, "chart");
        const QAbstractItemModel* chart = table->model();
        // The Combat menu holds the row's commands, then the turn's.
        QStringList entries;
        for (QAction* a : find<QMenu>(board, "combatMenu")->actions())
            if (!a->isSeparator())
                entries << a->text();
        QCOMPARE(entries,
            QStringList({"Acted", "Hold", "Abort", "Stunned", "Out", "Hide from Players", "Counters for Players",
                "Notes for Players", "Note\u2026", "Remove Note\u2026", "Add Copies\u2026", "Counters\u2026",
                "Damage\u2026", "Set Counters for All\u2026", "Next Phase", "Reset", "Undo", "Redo", "Who's Up",
                "This Character"}));
        // The line above the grid: the turn, the phase and who is next.
        QCOMPARE(find<QLabel>(board, "turnLabel")->text(), QString("Turn 1 \u00B7 Phase 12 \u2014 next: Dov"));
        const auto rowOf = [&](const QString& name) { return rowNamed(chart, name); };
        const auto key = [&](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(table, k, m); };
        const auto currentName = [&] { return cellText(chart, table->currentIndex().row(), 0); };
        const QStringList rows
            = {"Dov", "Bea", chart->index(2, 0).data().toString(), chart->index(3, 0).data().toString()};
        const auto rowsShown = [&] {
            QStringList names;
            for (int r = 0; r < chart->rowCount(); ++r)
                names << cellText(chart, r, 0);
            return names;
        };
        QCOMPARE(rowsShown(), rows);
        table->setFocus();
        table->setCurrentIndex(chart->index(rowOf("Dov"), 0));
        key(Qt::Key_H);
        // A hold reads "holds" in the current column and moves no row; the
        // current row goes on to the one due next.
        QCOMPARE(rowsShown(), rows);
        QCOMPARE(cellText(chart, rowOf("Dov"), 2 + 12, Qt::AccessibleTextRole), QString("Dov, phase 12: holds"));
        QCOMPARE(currentName(), QString("Bea"));
        QCOMPARE(find<QAction>(p->mainWindow, "undoAction")->text(), QString("Undo Hold Dov"));
        QCOMPARE(find<QLabel>(board, "turnLabel")->text(), QString("Turn 1 \u00B7 Phase 12 \u2014 next: Bea"));
        key(Qt::Key_Space);
        QCOMPARE(cellText(chart, rowOf("Bea"), 2 + 12, Qt::AccessibleTextRole), QString("Bea, phase 12: acted"));
        QCOMPARE(currentName(), rows[2]);
        table->setCurrentIndex(chart->index(rowOf("Cy"), 0));
        key(Qt::Key_O);
        QCOMPARE(cellText(chart, rowOf("Cy"), 2 + 12, Qt::AccessibleTextRole), QString("Cy, phase 12: out"));
        QCOMPARE(rowsShown(), rows); // out: where it was until the phase ends
        QCOMPARE(currentName(), QString("Cy"));
        // On the row of one that is out, the entry brings it back in.
        table->setCurrentIndex(chart->index(rowOf("Cy"), 0));
        QCOMPARE(find<QAction>(board, "outAction")->text(), QString("Back In"));
        table->setCurrentIndex(chart->index(rowOf("Bea"), 0));
        QCOMPARE(find<QAction>(board, "outAction")->text(), QString("Out"));
        modals.on<QInputDialog>([](QInputDialog& d) {
            if (d.inputMode() == QInputDialog::TextInput)
                d.setTextValue("Entangled");
            else
                d.setIntValue(2);
            d.accept();
        });
        table->setCurrentIndex(chart->index(rowOf("Ash"), 0));
        key(Qt::Key_N);
        QCOMPARE(cellText(chart, rowOf("Ash"), TurnChartModel::kNotesColumn), QString("Entangled (2)"));
        // The main window's order list marks who is done, beside the name.
        const QAbstractItemModel* order = find<QAbstractItemView>(p->mainWindow, "orderList")->model();
        QCOMPARE(order->index(1, 0).data().toString(), QString("Bea"));
        QCOMPARE(order->index(1, 0).data(Qt::AccessibleTextRole).toString(), QString("Bea, acted"));
        QVERIFY(order->index(1, 0).data(Qt::DecorationRole).isValid());
        QCOMPARE(order->index(0, 0).data(Qt::AccessibleTextRole).toString(), QString("Dov, holds"));
        QVERIFY(!order->index(2, 0).data(Qt::DecorationRole).isValid());
        // One hidden from the players is marked so there, as on the board.
        QCOMPARE(order->index(2, 0).data().toString(), QString("Ash"));
        table->setCurrentIndex(chart->index(rowOf("Ash"), 0));
        key(Qt::Key_V);
        QCOMPARE(order->index(2, 0).data(Qt::AccessibleTextRole).toString(), QString("Ash, hidden from the players"));
        QVERIFY(order->index(2, 0).data(Qt::DecorationRole).isValid());
        key(Qt::Key_V);
        QVERIFY(!order->index(2, 0).data(Qt::DecorationRole).isValid());
        // Ctrl+N steps on; the turn counts on from phase 12.
        key(Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(find<QLabel>(board, "turnLabel")->text(), QString("Turn 2 \u00B7 Phase 1 \u2014 next: Bea"));
        QCOMPARE(p->session.tracker().phase(), 1);
        // The phase step puts the rows in the new phase's order: the one
        // holding at the top, the one out at the bottom.
        QCOMPARE(cellText(chart, 0, 0), QString("Dov"));
        QCOMPARE(cellText(chart, chart->rowCount() - 1, 0), QString("Cy"));
        // Undo takes back the step.
        key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(p->session.tracker().phase(), 12);
        QCOMPARE(find<QLabel>(board, "turnLabel")->text(), QString("Turn 1 \u00B7 Phase 12 \u2014 next: Ash"));
        QVERIFY(modals.errors.empty());
    }

    // The order list tells every state apart by the board's glyph beside
    // the name, which stays the name; one who held and took the action in
    // a later phase is among those the players see acted there.
    void theOrderListAndThePlayersTellEveryStateApart()
    {
        ModalScript modals;
        // Phase 12: all five act.
        auto p = start({"12 14 Bea", "2 20 Dov", "5 10 Ash", "7 10 Cy", "6 12 Eve"});
        Session& s = p->session;
        const Tracker& tracker = s.tracker();
        const auto line = [&](const char* name) { return lineNamed(tracker, name); };
        QVERIFY(s.markActed(line("Dov")));
        QVERIFY(s.hold(line("Bea")));
        QVERIFY(s.abortAction(line("Eve")));
        QVERIFY(s.stun(line("Ash")));
        QVERIFY(s.setOut(line("Cy"), true));
        const QAbstractItemModel* order = find<QAbstractItemView>(p->mainWindow, "orderList")->model();
        const CombatAccount account(tracker);
        const std::map<Deed, QString> glyphs = {{Deed::Acted, "\u2713"}, {Deed::Holds, "\u2016"},
            {Deed::Aborted, "\u2717"}, {Deed::Recovers, "\u21BA"}, {Deed::Out, "\u2013"}};
        QList<QImage> drawn;
        QCOMPARE(order->rowCount(), 5);
        for (int r = 0; r < order->rowCount(); ++r) {
            const int at = tracker.phaseOrderLines()[static_cast<std::size_t>(r)];
            const QModelIndex entry = order->index(r, 0);
            QCOMPARE(entry.data().toString(), toName(tracker.lineAt(at)));
            QCOMPARE(entry.data(OrderModel::kMarkRole).toString(), glyphs.at(account.now(at)));
            QCOMPARE(entry.data(Qt::AccessibleTextRole).toString(),
                toName(tracker.lineAt(at)) + ", " + deedWord(account.now(at)));
            const QImage mark = entry.data(Qt::DecorationRole).value<QIcon>().pixmap(24, 12).toImage();
            for (const QImage& other : std::as_const(drawn))
                QVERIFY2(mark != other, "two states drawn alike");
            drawn << mark;
        }
        // Dov holds in phase 6 of turn 2 and takes the action in phase 7,
        // where Bea and Cy act and he does not.
        s.setOut(line("Cy"), false);
        for (int i = 0; i < 6; ++i)
            s.nextPhase(); // turn 2, phase 6
        QVERIFY(s.hold(line("Dov")));
        s.nextPhase(); // phase 7
        QVERIFY(s.markActed(line("Dov")));
        PlayersView& view = p->playersView();
        view.open();
        QCoreApplication::processEvents();
        QTest::qWait(1);
        QStringList shown;
        for (int i = 0; i < 3; ++i)
            shown << find<QLabel>(view, QString("playersName%1").arg(i).toUtf8().constData())->text().trimmed();
        QCOMPARE(shown, QStringList({"\u2713 Dov", "\u25B6 Bea", "Cy"}));
        QVERIFY(modals.errors.empty());
    }

    void theMainWindowsKeyMarksTheFirstDueCharacter()
    {
        ModalScript modals;
        auto p = start({"12 14 Bea", "2 20 Dov"});
        MainWindow& f = p->mainWindow;
        QApplication::setActiveWindow(&f);
        QTest::keyClick(&f, Qt::Key_D, Qt::ControlModifier);
        // The number is the roster line, where Dov stands second. Dexterity 20 against 14 makes
        // Dov first in the phase's order, so the key has to follow the order and not the roster.
        QCOMPARE(p->session.tracker().combat().at(1).acted, true); // Dov, first in phase 12
        QTest::keyClick(&f, Qt::Key_D, Qt::ControlModifier);
        QCOMPARE(p->session.firstDue(), -1);
        QCoreApplication::processEvents();
        // Each window has an announcer of its own, and the main window's is read here. After the
        // last character has acted, the sentence names the phase as finished instead of naming who
        // is next.
        QCOMPARE(find<QWidget>(f, "announcer")->accessibleName(), QString("Bea acted; all have acted in phase 12."));
        QTest::keyClick(&f, Qt::Key_D, Qt::ControlModifier); // no one left: nothing changes
        // The undo text still names Bea's deed, so the third press added no empty step to the
        // history.
        QCOMPARE(find<QAction>(f, "undoAction")->text(), QString("Undo Acted Bea"));
    }

    void whosUpSaysTheDueOneWithCountersThenTheRestThenTheHolders_data()
    {
        // Phase 12 of turn 1, where every Speed acts: the roster ("Speed
        // Dexterity Name"), who holds, who acted, whether Bea carries STUN,
        // BODY and END, and what Who's Up and This Character (on Bea) say.
        QTest::addColumn<QStringList>("roster");
        QTest::addColumn<QStringList>("holders");
        QTest::addColumn<QStringList>("acted");
        QTest::addColumn<bool>("counters");
        QTest::addColumn<QString>("whosUp");
        QTest::addColumn<QString>("bea");
        const QStringList five{"12 14 Bea", "7 10 Cy", "2 8 Eve", "5 6 Ash", "3 4 Dov"};
        QTest::newRow("due with counters, the rest, a holder")
            << five << QStringList{"Eve"} << QStringList() << true
            << "Turn 1, phase 12: Bea is due \u2014 STUN 30 of 30, BODY 12 of 12, END 40 of 40; then Cy, Ash and "
               "Dov; Eve holds."
            << "Bea, phase 12: acts; STUN 30 of 30, BODY 12 of 12, END 40 of 40.";
        QTest::newRow("no counters, two hold") << five << QStringList{"Eve", "Ash"} << QStringList{"Bea"} << false
                                               << "Turn 1, phase 12: Cy is due; then Dov; Eve and Ash hold."
                                               << "Bea, phase 12: acted.";
        QTest::newRow("one due alone") << QStringList{"12 14 Bea"} << QStringList() << QStringList() << true
                                       << "Turn 1, phase 12: Bea is due \u2014 STUN 30 of 30, BODY 12 of 12, END 40 "
                                          "of 40."
                                       << "Bea, phase 12: acts; STUN 30 of 30, BODY 12 of 12, END 40 of 40.";
        QTest::newRow("all acted") << QStringList{"12 14 Bea", "7 10 Cy"} << QStringList() << QStringList{"Bea", "Cy"}
                                   << false << "Turn 1, phase 12: all have acted."
                                   << "Bea, phase 12: acted.";
        QTest::newRow("only a holder left")
            << QStringList{"12 14 Bea", "7 10 Cy"} << QStringList{"Cy"} << QStringList{"Bea"} << false
            << "Turn 1, phase 12: nobody is due; Cy holds."
            << "Bea, phase 12: acted.";
        QStringList ten{"12 14 Bea"};
        for (int i = 0; i < 10; ++i)
            ten << QString("12 %1 C%2").arg(13 - i).arg(i);
        QTest::newRow("past eight, how many more")
            << ten << QStringList() << QStringList() << false
            << "Turn 1, phase 12: Bea is due; then C0, C1, C2, C3, C4, C5, C6, C7 and 2 more."
            << "Bea, phase 12: acts.";
    }

    void whosUpSaysTheDueOneWithCountersThenTheRestThenTheHolders()
    {
        QFETCH(QStringList, roster);
        QFETCH(QStringList, holders);
        QFETCH(QStringList, acted);
        QFETCH(bool, counters);
        QFETCH(QString, whosUp);
        QFETCH(QString, bea);
        // The session alone: the sentences read the combat, no window.
        Session session(std::make_unique<ScriptedRandom>());
        for (const QString& line : roster) {
            const QStringList part = line.split(' ');
            session.addCharacter(part[2].toStdString(), part[0].toInt(), part[1].toInt());
        }
        const auto lineOf = [&](const QString& name) {
            for (int line = 0; line < session.tracker().lineCount(); ++line)
                if (toName(session.tracker().lineAt(line)) == name)
                    return line;
            return -1;
        };
        if (counters)
            session.setCounters(
                lineOf("Bea"), {{"STUN", 30, 30, 5, true}, {"BODY", 12, 12, 0, false}, {"END", 40, 40, 4, false}});
        for (const QString& name : holders)
            QVERIFY(session.hold(lineOf(name)));
        for (const QString& name : acted)
            QVERIFY(session.markActed(lineOf(name)));
        QCOMPARE(whosUpSentence(session), whosUp);
        QCOMPARE(characterSentence(session, lineOf("Bea")), bea);
    }

    void whatThePlayersSeeIsSaid()
    {
        Session session(std::make_unique<ScriptedRandom>());
        session.addCharacter("Bea", 12, 14);
        session.addCharacter("Cy", 12, 20);
        session.addCharacter("Eve", 12, 1);
        session.nextPhase();
        // The roster sorts its lines: found by name.
        const auto lineOf = [&](const QString& name) {
            for (int line = 0; line < session.tracker().lineCount(); ++line)
                if (toName(session.tracker().lineAt(line)) == name)
                    return line;
            return -1;
        };
        QVERIFY(session.setHidden(lineOf("Eve"), true)); // the players see nothing of her
        QVERIFY(session.hold(lineOf("Cy")));
        QCOMPARE(playersSeeSentence(session),
            QString("Players see: Turn 2, phase 1. Bea, next. Holding: Cy. Next: phase 2, Cy."));
        QVERIFY(session.markActed(lineOf("Bea")));
        QCOMPARE(playersSeeSentence(session),
            QString("Players see: Turn 2, phase 1. Bea, done. Holding: Cy. Next: phase 2, Cy."));
    }

    void whosUpAndNothingToUndoAreSaidFromTheMainWindowsKeys()
    {
        ModalScript modals;
        auto p = start({"12 14 Bea", "2 20 Dov"});
        MainWindow& f = p->mainWindow;
        QApplication::setActiveWindow(&f);
        const auto said = [&] {
            QCoreApplication::processEvents();
            return find<QWidget>(f, "announcer")->accessibleName();
        };
        QTest::keyClick(&f, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(said(), QString("Nothing to undo."));
        QTest::keyClick(&f, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(said(), QString("Nothing to redo."));
        QTest::keyClick(&f, Qt::Key_U, Qt::ControlModifier);
        QCOMPARE(said(), QString("Turn 1, phase 12: Dov is due; then Bea."));
        // With a step to take back, the same key takes it back.
        QTest::keyClick(&f, Qt::Key_D, Qt::ControlModifier);
        QTest::keyClick(&f, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(said(), QString("Undid Acted Dov."));
        QVERIFY(!p->session.tracker().combat().at(1).acted);
        QTest::keyClick(&f, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(said(), QString("Nothing to undo."));
        QTest::keyClick(&f, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(said(), QString("Redid Acted Dov."));
        QVERIFY(modals.errors.empty());
    }

    void thePlayersViewTakesTheCombatKeysShouldItHaveTheFocus()
    {
        ModalScript modals;
        auto p = start({"12 14 Bea", "2 20 Dov"});
        TurnChartWindow& board = p->turnChart();
        board.open();
        PlayersView& view = p->playersView();
        view.open();
        QApplication::setActiveWindow(&view);
        const auto said = [&](QWidget& window) {
            QCoreApplication::processEvents();
            return find<QWidget>(window, "announcer")->accessibleName();
        };
        QTest::keyClick(&view, Qt::Key_U, Qt::ControlModifier);
        QCOMPARE(said(view), QString("Turn 1, phase 12: Dov is due; then Bea."));
        QTest::keyClick(&view, Qt::Key_P, Qt::ControlModifier | Qt::AltModifier);
        QCOMPARE(said(view), QString("Players see: Turn 1, phase 12. Dov, next. Bea. Next: phase 1, Bea."));
        // A board key: Dov, the board's current row, holds.
        QTest::keyClick(&view, Qt::Key_H);
        QVERIFY(p->session.tracker().combat().at(1).holding);
        QVERIFY(modals.errors.empty());
    }

    void aPhaseIsSpokenWithItsWholeOrderWhenShort_data()
    {
        QTest::addColumn<int>("actors"); // of Speed 12, Dexterity falling
        QTest::addColumn<QStringList>("holders");
        QTest::addColumn<QString>("said");
        QTest::newRow("one") << 1 << QStringList() << "Turn 2, phase 1: C0.";
        QTest::newRow("three") << 3 << QStringList() << "Turn 2, phase 1: C0, C1, then C2.";
        QTest::newRow("eight") << 8 << QStringList() << "Turn 2, phase 1: C0, C1, C2, C3, C4, C5, C6, then C7.";
        // Eight names are the most that are read out. Twenty actors give the first eight and then
        // 20 - 8 = 12 more; the row with exactly eight is still read in full and shows where the
        // limit lies.
        QTest::newRow("twenty") << 20 << QStringList()
                                << "Turn 2, phase 1: C0, C1, C2, C3, C4, C5, C6, C7 and 12 more.";
        // Holders come after a semicolon, apart from those who are due. The two rows cover the
        // change of the verb, from "holds" for one to "hold" for two.
        QTest::newRow("one holds") << 2 << QStringList{"Dov"} << "Turn 2, phase 1: C0, then C1; Dov holds.";
        QTest::newRow("two hold") << 2 << QStringList{"Dov", "Eve"}
                                  << "Turn 2, phase 1: C0, then C1; Dov and Eve hold.";
    }

    void aPhaseIsSpokenWithItsWholeOrderWhenShort()
    {
        QFETCH(int, actors);
        QFETCH(QStringList, holders);
        QFETCH(QString, said);
        ModalScript modals;
        auto p = startProgram();
        // Holders act in phase 12 only (Speed 2 acts in 6 and 12).
        for (const QString& name : holders)
            p->session.addCharacter(name.toStdString(), 2, 99);
        // Dexterity falls from 90 by one for each, down to 71 for the twentieth. There are no
        // ties, so the names come in the order of their numbers and the expected sentence does not
        // depend on any draw.
        for (int i = 0; i < actors; ++i)
            p->session.addCharacter("C" + std::to_string(i), 12, 90 - i);
        // The holders are looked for by name over the whole roster, so the test does not depend on
        // where an added character is put. It is done before the step, while the phase is still
        // 12, in which Speed 2 acts.
        for (int line = 0; line < p->session.tracker().lineCount(); ++line)
            if (holders.contains(toName(p->session.tracker().lineAt(line))))
                QVERIFY(p->session.hold(line));
        // Speed 12 acts in phase 1 too, so all the C characters are due after the step. The
        // holders do not act in that phase, yet stay on hold and must still be named.
        p->session.nextPhase();
        QCOMPARE(turnStatus(p->session), said);
    }

    void aNoteThatRunsOutIsSaidWithThePhase()
    {
        ModalScript modals;
        auto p = startProgram();
        p->session.addCharacter("Ash", 12, 10);
        // A note for one phase is used up by the first step. The announcement has to fit both the
        // new phase and the ended note into one sentence, since a second one set right after it
        // would replace it.
        QVERIFY(p->session.addNote(0, "Entangled", 1));
        p->session.nextPhase();
        QCoreApplication::processEvents();
        QCOMPARE(find<QWidget>(p->mainWindow, "announcer")->accessibleName(),
            QString("Turn 2, phase 1: Ash. Entangled on Ash has run out."));
    }

    void theHighlightKeepsItsContrastInALightAndADarkPalette()
    {
        const QPalette light = QApplication::palette();
        const QPalette dark = fusionDark();
        for (const QPalette& palette : {light, dark}) {
            // The palette is set before the program is built, so its windows are made under the
            // palette they are judged by. The loop goes through the usual palette first and the
            // dark one after it.
            QApplication::setPalette(palette);
            // The highlight is one fixed color for both palettes while the text color comes from
            // the palette. It must therefore keep its distance from dark text as well as from
            // light text.
            QVERIFY(contrastOf(TurnChartModel::phaseHighlight(), palette.color(QPalette::Text)) >= 4.5);
            // The headings follow the palette, not a fixed black.
            auto p = startProgram();
            // Compared with the palette of this pass. A heading with a color of its own could
            // agree with one of the two palettes, but not with both.
            QCOMPARE(find<QLabel>(p->mainWindow, "phaseHeading")->palette().color(QPalette::WindowText),
                palette.color(QPalette::WindowText));
        }
        // The palette belongs to the application and not to the program built here, so it would
        // carry over into the tests that follow.
        QApplication::setPalette(light);
    }

    void thePlayersSeeTheTurnWithoutSecrets_data()
    {
        // Steps on Bea (12 14), Dov (2 20), Ash (5 10) and Cy (7 10) at
        // phase 12 (ties in roster order), then what the Players' View
        // reads, line by line; the next phase with anyone acting in it,
        // with its turn where that is the next one.
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("read");
        const QStringList four{"12 14 Bea", "2 20 Dov", "5 10 Ash", "7 10 Cy"};
        QTest::newRow("start") << four << QStringList()
                               << QStringList({"Turn 1 \u00B7 Phase 12", "\u25B6 Dov", "Bea", "Ash", "Cy",
                                      "Next: turn 2, phase 1, Bea"});
        QTest::newRow("acted and next") << four << QStringList{"acted Dov"}
                                        << QStringList({"Turn 1 \u00B7 Phase 12", "\u2713 Dov", "\u25B6 Bea", "Ash",
                                               "Cy", "Next: turn 2, phase 1, Bea"});
        QTest::newRow("a holder") << four << QStringList({"hold Dov", "next"})
                                  << QStringList(
                                         {"Turn 2 \u00B7 Phase 1", "\u25B6 Bea", "Holding: Dov", "Next: phase 2, Bea"});
        QTest::newRow("hidden, even as holder")
            << four << QStringList({"hold Dov", "hide Dov", "hide Bea"})
            << QStringList({"Turn 1 \u00B7 Phase 12", "\u25B6 Ash", "Cy", "Next: turn 2, phase 2, Cy"});
        // Bea holds in the very phase, Cy gives it up, Ash has a note: none
        // of them is done, and the note is never shown.
        QTest::newRow("a holder in its phase, an abort, a note")
            << four << QStringList({"note Ash Entangled", "hold Bea", "abort Cy"})
            << QStringList(
                   {"Turn 1 \u00B7 Phase 12", "\u25B6 Dov", "Ash", "Holding: Bea", "Next: turn 2, phase 1, Bea"});
        QTest::newRow("no one acting") << QStringList{"2 20 Dov"} << QStringList{"next"}
                                       << QStringList({"Turn 2 \u00B7 Phase 1", "Nobody acts in this phase",
                                              "Next: phase 6, Dov"});
        QTest::newRow("next phase across 12")
            << QStringList{"5 10 Ash"} << QStringList()
            << QStringList({"Turn 1 \u00B7 Phase 12", "\u25B6 Ash", "Next: turn 2, phase 3, Ash"});
    }

    void thePlayersSeeTheTurnWithoutSecrets()
    {
        QFETCH(QStringList, lines);
        QFETCH(QStringList, steps);
        QFETCH(QStringList, read);
        ModalScript modals;
        std::vector<std::string> roster;
        for (const QString& line : lines)
            roster.push_back(line.toStdString());
        auto p = start(roster);
        const auto line = [&](const QString& name) { return lineNamed(p->session.tracker(), name.toStdString()); };
        // Open all along: it follows each step.
        PlayersView& view = p->playersView();
        // Opened before the steps are taken, so that what is read at the end has come about by
        // updates and not by a fresh start of the view.
        view.open();
        for (const QString& step : steps) {
            // A step is a verb, a name and, for a note, its text, split at the spaces. Names and
            // notes in the table must therefore be single words.
            const QStringList words = step.split(u' ');
            if (words[0] == "next")
                p->session.nextPhase();
            else if (words[0] == "acted")
                QVERIFY(p->session.markActed(line(words[1])));
            else if (words[0] == "hold")
                QVERIFY(p->session.hold(line(words[1])));
            else if (words[0] == "hide")
                QVERIFY(p->session.setHidden(line(words[1]), true));
            else if (words[0] == "abort")
                QVERIFY(p->session.abortAction(line(words[1])));
            else if (words[0] == "note")
                QVERIFY(p->session.addNote(line(words[1]), words[2].toStdString(), 0));
        }
        // The view may refresh by way of posted events, so these are worked off before any label
        // is read.
        QCoreApplication::processEvents();
        QCOMPARE(view.windowTitle(), QString("Players' View"));
        // Every visible label, in order; a screen reader reads each mark
        // as its word.
        QStringList seen;
        // findChildren returns the labels in the order they stand as children, and the comparison
        // below relies on this being the order of reading. Hidden labels are passed over, as the
        // view keeps some that it does not need at the moment.
        for (QLabel* label : view.findChildren<QLabel*>()) {
            if (!label->isVisible())
                continue;
            const QString text = label->text().trimmed();
            seen << text;
            const QString spoken = text.startsWith(u'\u25B6') ? text.mid(2) + ", next"
                : text.startsWith(u'\u2713')                  ? text.mid(2) + (text.endsWith(" done") ? "" : ", done")
                                                              : text;
            QCOMPARE(label->accessibleName(), spoken);
        }
        QCOMPARE(seen, read);
        // Never Speed, Dexterity, notes, nor a hidden name.
        for (const QString& text : seen) {
            // 14 and 20 are the Dexterities of Bea and Dov. Neither can turn up by chance, since
            // turns here go no further than 2 and phases no further than 12.
            QVERIFY(!text.contains("14") && !text.contains("20"));
            // The section is the text to be kept secret: for "hide Dov" it is the name, for "note
            // Ash Entangled" the note. Ash's name may be shown, only the note may not.
            for (const QString& step : steps)
                if (step.startsWith("hide") || step.startsWith("note"))
                    QVERIFY2(!text.contains(step.section(u' ', step.startsWith("note") ? 2 : 1)), qPrintable(text));
        }
    }

    void theViewsTypeGrowsWithItsWindow()
    {
        ModalScript modals;
        Settings::user().setValue("playersViewZoom", QString());
        auto p = start({"12 14 Bea"});
        PlayersView& view = p->playersView();
        view.open();
        view.resize(1920, 1080);
        QCoreApplication::processEvents();
        QVERIFY(find<QLabel>(view, "playersName0")->font().pixelSize() >= 1080 / 15);
        view.resize(640, 360);
        QCoreApplication::processEvents();
        // A name a fifteenth of the height; the one due next, Bea, half as
        // large again.
        QCOMPARE(find<QLabel>(view, "playersName0")->font().pixelSize(), 36);
        QCOMPARE(find<QLabel>(view, "playersHeading")->font().pixelSize(), 28);
    }

    void aLongPhaseFitsTheViewWhichKeepsItsSize()
    {
        // Thirty acting and a holder: more lines than a fifteenth each
        // would fit. The type shrinks to fit; the window is not pushed.
        ModalScript modals;
        Settings::user().setValue("playersViewZoom", QString());
        std::vector<std::string> lines;
        for (int i = 0; i < 30; ++i)
            lines.push_back("12 " + std::to_string(100 + i) + " Knight " + std::to_string(i));
        auto p = start(lines);
        QVERIFY(p->session.hold(p->session.firstDue()));
        PlayersView& view = p->playersView();
        view.open();
        view.resize(1920, 1080);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QCOMPARE(view.size(), QSize(1920, 1080));
        // The holder is no actor of the phase: 29 act, all of them named,
        // in columns side by side; none counted away.
        QCOMPARE(find<QLabel>(view, "playersName0")->text(), QString("\u25B6 Knight 28"));
        QCOMPARE(find<QLabel>(view, "playersName28")->text().trimmed(), QString("Knight 0"));
        QVERIFY(find<QLabel>(view, "playersName29")->text().isEmpty());
        // Twelve done: those done first, then the one due next.
        for (int i = 0; i < 12; ++i)
            QVERIFY(p->session.markActed(p->session.firstDue()));
        QCoreApplication::processEvents();
        QCOMPARE(find<QLabel>(view, "playersName0")->text(), QString("\u2713 Knight 28"));
        QCOMPARE(find<QLabel>(view, "playersName11")->text(), QString("\u2713 Knight 17"));
        QCOMPARE(find<QLabel>(view, "playersName12")->text(), QString("\u25B6 Knight 16"));
        QVERIFY(find<QLabel>(view, "playersName1")->geometry().left()
            < find<QLabel>(view, "playersName28")->geometry().left());
        for (QLabel* label : view.findChildren<QLabel*>())
            if (label->isVisible()) {
                QVERIFY2(label->geometry().bottom() < view.height() && label->geometry().right() < view.width(),
                    qPrintable(label->text()));
                QVERIFY2(QFontMetrics(label->font()).horizontalAdvance(label->text()) <= label->contentsRect().width(),
                    qPrintable(label->text() + " cut"));
                // Readable across a room.
                QVERIFY2(label->font().pixelSize() >= 1080 / 30, qPrintable(label->text()));
            }
        QVERIFY(find<QLabel>(view, "playersNext")->isVisible());
    }

    void theBoardAndTheViewZoomByKeysAndRememberIt_data()
    {
        QTest::addColumn<QString>("window");
        QTest::newRow("board") << "board";
        QTest::newRow("players' view") << "view";
    }

    void theBoardAndTheViewZoomByKeysAndRememberIt()
    {
        // Pressed as the user presses them, on the window itself: a key
        // bound twice reaches no action at all.
        QFETCH(QString, window);
        ModalScript modals;
        // Qt only warns when two actions in reach share a key, and then triggers neither. Turning
        // the warning into a failure names the cause, where otherwise a size would simply not
        // change.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("Ambiguous shortcut")));
        Settings::user().setValue("boardZoom", QString());
        Settings::user().setValue("playersViewZoom", QString());
        // The same test runs for both windows, and the row's name decides which one is opened. The
        // Players' View is set to a fixed size because its type follows the window's height;
        // without that, sizes from two runs could not be compared.
        const auto open = [&window](Program& p) -> QWidget* {
            if (window == "board") {
                p.turnChart().open();
                return &p.turnChart();
            }
            p.playersView().open();
            p.playersView().resize(800, 600);
            return &p.playersView();
        };
        // The size of the window's type, as laid out.
        const auto size = [&window](QWidget* shown) {
            QCoreApplication::processEvents();
            return window == "board" ? find<QAbstractItemView>(*shown, "chart")->font().pixelSize()
                                     : find<QLabel>(*shown, "playersName0")->font().pixelSize();
        };
        // Shortcuts are matched against the active window, so it is made active before each press.
        // The key goes to the window itself and not to a child that could handle it first.
        const auto press = [](QWidget* shown, Qt::Key key) {
            QApplication::setActiveWindow(shown);
            QTest::keyClick(shown, key, Qt::ControlModifier);
        };
        // Kept outside the block, since the second program further down must be compared with the
        // usual size measured in the first.
        int usual = 0;
        {
            auto p = start({"12 14 Bea"});
            QWidget* shown = open(*p);
            usual = size(shown);
            press(shown, Qt::Key_Plus);
            const int once = size(shown);
            QVERIFY2(once > usual, qPrintable(QStringLiteral("%1 after Ctrl++, %2 before").arg(once).arg(usual)));
            press(shown, Qt::Key_Equal); // Ctrl+= is Ctrl++ without Shift
            const int twice = size(shown);
            QVERIFY(twice > once);
            // Going down must pass through the very sizes met on the way up: twice, once, usual.
            // That only holds if zooming works in fixed steps and rounding does not pile up.
            press(shown, Qt::Key_Minus);
            QCOMPARE(size(shown), once);
            press(shown, Qt::Key_Minus);
            QCOMPARE(size(shown), usual);
            press(shown, Qt::Key_Minus);
            QVERIFY(size(shown) < usual);
            // Pressed while below the usual size, so the key is shown to reset the zoom and not
            // merely to make the type smaller.
            press(shown, Qt::Key_0);
            QCOMPARE(size(shown), usual);
            // The first program ends one step above the usual size. That is the state the second
            // one is expected to find.
            press(shown, Qt::Key_Plus);
            QCOMPARE(size(shown), once);
        }
        // Remembered: the next run starts zoomed; Ctrl+0 goes back.
        auto next = start({"12 14 Bea"});
        // Nothing was written to the settings by the test in between, so a size above the usual
        // one can only come from the zoom kept by the first program.
        QWidget* shown = open(*next);
        QVERIFY(size(shown) > usual);
        press(shown, Qt::Key_0);
        QCOMPARE(size(shown), usual);
        // Both zooms are cleared whichever window was tested, so that later tests start from the
        // usual size.
        Settings::user().setValue("boardZoom", QString());
        Settings::user().setValue("playersViewZoom", QString());
    }

    void pendingDeedsAndNotesAreShownAndTakenBack()
    {
        ModalScript modals;
        auto p = start({"12 14 Bea", "2 20 Dov", "5 10 Ash", "7 10 Cy"});
        p->session.nextPhase(); // turn 2, phase 1: Dov acts next in phase 6
        TurnChartWindow& board = p->turnChart();
        board.open();
        QApplication::setActiveWindow(&board);
        QCoreApplication::processEvents(); // the board greets the user once there
        auto* table = find<QAbstractItemView>(board, "chart");
        const QAbstractItemModel* chart = table->model();
        const auto row = [&] { return table->currentIndex().row(); };
        const auto phase = [&](int n) { return cellText(chart, row(), 2 + n, Qt::AccessibleTextRole); };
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
        QCOMPARE(cellText(chart, row(), TurnChartModel::kNotesColumn, Qt::AccessibleTextRole),
            QString("Dov, notes: aborts in phase 6; recovers in phase 12"));
        // Abort again takes the pending one back; the recovery moves up.
        QTest::keyClick(table, Qt::Key_A);
        QCOMPARE(said(), QString("Dov no longer aborts; Bea is next."));
        QCOMPARE(phase(6), QString("Dov, phase 6: recovers"));
        QCOMPARE(phase(12), QString("Dov, phase 12: acts"));
        QVERIFY(!abort->isChecked());
        QCOMPARE(undoText(), QString("Undo Abort Dov"));
        QTest::keyClick(table, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(phase(6), QString("Dov, phase 6: aborts"));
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
            QCoreApplication::processEvents();
            QApplication::setActiveWindow(&board);
            QCoreApplication::processEvents(); // the board greets the user once there
        };
        back();
        // As many notes as one may have: one more is refused, and said so.
        back();
        for (int i = 1; i < 6; ++i)
            QVERIFY(p->session.addNote(lineOf("Dov"), "Dazed", 2));
        QTest::keyClick(table, Qt::Key_N);
        QCOMPARE(said(), QString("Dov has all the notes one may have: remove one first."));
        for (int i = 1; i < 6; ++i)
            p->session.undo();
        back();
        QTest::keyClick(table, Qt::Key_Delete);
        QCOMPARE(
            cellText(chart, row(), TurnChartModel::kNotesColumn), QString("aborts in phase 6, recovers in phase 12"));
        QCOMPARE(said(), QString("Prone taken off Dov."));
        QCOMPARE(undoText(), QString("Undo Remove Note Dov"));
        back();
        QTest::keyClick(table, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(cellText(chart, row(), TurnChartModel::kNotesColumn),
            QString("Prone, aborts in phase 6, recovers in phase 12"));
        QVERIFY(modals.errors.empty());
    }

    void theBoardGreetsTheUserAndGoesOnToTheOneDueNext()
    {
        ModalScript modals;
        auto p = start({"12 14 Bea", "2 20 Dov", "5 10 Ash", "7 10 Cy"});
        for (int i = 0; i < 5; ++i)
            p->session.nextPhase(); // turn 2, phase 5: Bea and Ash act
        TurnChartWindow& board = p->turnChart();
        QApplication::setActiveWindow(&p->mainWindow);
        board.open();
        QApplication::setActiveWindow(&board);
        QCoreApplication::processEvents();
        auto* table = find<QAbstractItemView>(board, "chart");
        const QAbstractItemModel* chart = table->model();
        const auto said = [&] {
            QCoreApplication::processEvents();
            return find<QWidget>(board, "announcer")->accessibleName();
        };
        // Opened: the turn said, the focus on the first due in phase 5.
        QCOMPARE(said(), QString("Turn 2, phase 5: Bea, then Ash."));
        QCOMPARE(table->currentIndex().data(Qt::AccessibleTextRole).toString(), QString("Bea, phase 5: acts"));
        QVERIFY(table->hasFocus());
        QTest::keyClick(table, Qt::Key_Down);
        QCOMPARE(table->currentIndex().data(Qt::AccessibleTextRole).toString(), QString("Ash, phase 5: acts"));
        // A hold moves no row: it is said with who is next, and the focus
        // goes on to her.
        const int ashRow = table->currentIndex().row();
        QTest::keyClick(table, Qt::Key_H);
        QCOMPARE(said(), QString("Ash holds; Bea is next."));
        QCOMPARE(cellText(chart, ashRow, 2 + 5, Qt::AccessibleTextRole), QString("Ash, phase 5: holds"));
        QCOMPARE(table->currentIndex().data(Qt::AccessibleTextRole).toString(), QString("Bea, phase 5: acts"));
        // Back from the main window: greeted again, on the first due.
        QApplication::setActiveWindow(&p->mainWindow);
        QCoreApplication::processEvents();
        QApplication::setActiveWindow(&board);
        QCOMPARE(said(), QString("Turn 2, phase 5: Bea; Ash holds."));
        QCOMPARE(table->currentIndex().data(Qt::AccessibleTextRole).toString(), QString("Bea, phase 5: acts"));
        // A row is read from its first cell: the character and its deed now.
        QCOMPARE(cellText(chart, table->currentIndex().row(), TurnChartModel::kSpeedColumn, Qt::AccessibleTextRole),
            QString("Bea, phase 5: acts; Speed 12"));
        // Closed, the board hands the user back to the main window, not to
        // whichever window stood behind it.
        p->playersView().open();
        QApplication::setActiveWindow(&board);
        QTest::keyClick(table, Qt::Key_Escape);
        QVERIFY(!board.isVisible());
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&p->mainWindow));
    }

    // The row under the pointer is the one the user saw there: no command
    // on a row moves any row within the phase; a mark goes on to the one
    // due next, so that the next Space marks that one.
    void aRowUnderThePointerStaysPut_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("presses");
        QTest::addColumn<bool>("mark");
        QTest::newRow("acted") << int(Qt::Key_Space) << 1 << true;
        QTest::newRow("hold") << int(Qt::Key_H) << 1 << true;
        QTest::newRow("abort") << int(Qt::Key_A) << 1 << true;
        QTest::newRow("stunned") << int(Qt::Key_S) << 1 << true;
        QTest::newRow("out") << int(Qt::Key_O) << 1 << false;
        QTest::newRow("back in") << int(Qt::Key_O) << 2 << false;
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
        QVERIFY(s.setCountersForAll({{"STUN", 10, 10, 0, true}}));
        modals.on<DamageDialog>([](DamageDialog& d) {
            QApplication::setActiveWindow(&d);
            QTest::keyClicks(QApplication::focusWidget(), "25");
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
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
        const QStringList before = rowsShown();
        const int eve = rowNamed(chart, "Eve");
        QCOMPARE(eve, 2);
        // A click on her name makes her row current, in the current phase.
        const QPoint pointer(names->width() / 2, names->sectionViewportPosition(eve) + names->sectionSize(eve) / 2);
        QTest::mouseClick(names->viewport(), Qt::LeftButton, Qt::NoModifier, pointer);
        QCOMPARE(table->currentIndex().row(), eve);
        QCOMPARE(table->currentIndex().column(), TurnChartModel::kFirstPhaseColumn + s.tracker().phase() - 1 + 1);
        QCOMPARE(table->selectionModel()->selectedRows().size(), 1);
        QVERIFY(table->selectionModel()->isRowSelected(eve));
        for (int i = 0; i < presses; ++i)
            QTest::keyClick(table, Qt::Key(key));
        QCoreApplication::processEvents();
        QCOMPARE(rowsShown(), before);
        QCOMPARE(cellText(chart, names->logicalIndexAt(pointer), 0), QString("Eve"));
        const CombatAccount account(s.tracker());
        const int next = account.next();
        QVERIFY(next >= 0);
        QCOMPARE(table->currentIndex().row(), mark ? rowNamed(chart, s.nameAt(next)) : eve);
        // Another step of the phase puts the rows in its order.
        if (key == Qt::Key_H) {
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
        QVERIFY(s.setCountersForAll({{"STUN", 10, 10, 0, false}}));
        QTableView* table = openBoard(*p);
        QVERIFY(table);
        const QAbstractItemModel* chart = table->model();
        QHeaderView* names = table->verticalHeader();
        const int column = TurnChartModel::kFirstPhaseColumn + 1 + 11;
        const auto cellAt = [&](const QString& name) {
            return table->visualRect(chart->index(rowNamed(chart, name), column)).center();
        };
        const auto nameAt = [&](const QString& name) {
            const int row = rowNamed(chart, name);
            return QPoint(names->width() / 2, names->sectionViewportPosition(row) + names->sectionSize(row) / 2);
        };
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
        QCOMPARE(cellText(chart, table->currentIndex().row(), 0), QString("Cy"));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::ControlModifier, cellAt("Ash"));
        QCOMPARE(chosen(), QStringList({"Dov", "Cy"}));
        // Ctrl+Up moves alone; Ctrl+Space takes the row in.
        table->setFocus();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::ControlModifier, cellAt("Ash"));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::ControlModifier, cellAt("Ash"));
        QCOMPARE(chosen(), QStringList({"Dov", "Cy"}));
        for (int row = rowNamed(chart, "Ash"); row > rowNamed(chart, "Eve"); --row)
            QTest::keyClick(table, Qt::Key_Up, Qt::ControlModifier);
        QCOMPARE(cellText(chart, table->currentIndex().row(), 0), QString("Eve"));
        QCOMPARE(chosen(), QStringList({"Dov", "Cy"}));
        QTest::keyClick(table, Qt::Key_Space, Qt::ControlModifier);
        QCOMPARE(chosen(), QStringList({"Dov", "Eve", "Cy"}));
        QTest::keyClick(table, Qt::Key_Space, Qt::ControlModifier);
        QCOMPARE(chosen(), QStringList({"Dov", "Cy"}));
        // An area attack on the two heroes with a boss between them: one
        // step.
        modals.on<DamageDialog>([](DamageDialog& d) {
            QApplication::setActiveWindow(&d);
            QTest::keyClicks(QApplication::focusWidget(), "4");
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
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
            QCoreApplication::processEvents();
            QApplication::setActiveWindow(&board);
            return find<QWidget>(board, "announcer")->accessibleName();
        };
        const auto type = [](const QString& text) {
            QWidget* focus = QApplication::focusWidget();
            QVERIFY(focus);
            QTest::keyClicks(focus, text);
        };
        const auto press = [](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
            QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        };
        table->setFocus();
        table->setCurrentIndex(chart->index(rowOf("Cy"), 0));
        // Cy: STUN 24 of 30, 5 back, out at zero; END 20 of 20, 2 back.
        QStringList offered;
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
            press(Qt::Key_Tab); // on to Add Counter
            press(Qt::Key_Space);
            type("END");
            press(Qt::Key_Tab);
            type("20");
            press(Qt::Key_Tab);
            type("20");
            press(Qt::Key_Tab);
            type("2");
            press(Qt::Key_Return);
        });
        QTest::keyClick(table, Qt::Key_K);
        QVERIFY(offered.isEmpty());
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
        QTest::keyClick(table, Qt::Key_K);
        QCOMPARE(offered, QStringList({"STUN", "END"}));
        QCOMPARE(cellText(chart, rowOf("Dov"), 3), QString("24/30"));
        QCOMPARE(cellText(chart, rowOf("Dov"), 4, Qt::AccessibleTextRole), QString("Dov, no END"));
        // Undone, the columns go as the names go out of use.
        QCoreApplication::processEvents();
        QApplication::setActiveWindow(&board);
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
        QTest::newRow("one row") << false << "7"
                                 << "0" << QStringList({"1/10", "20/20", "8/10", "20/20"}) << "Dov, STUN: 1 of 10"
                                 << "Dov's STUN is at 1."
                                 << "Undo Damage Dov";
        QTest::newRow("below zero, out") << false << "13"
                                         << "4" << QStringList({"-5/10 \u26A0 down", "16/20", "8/10", "20/20"})
                                         << "Dov, STUN: \u22125 of 10, down"
                                         << "Dov's STUN is at \u22125 and END at 16. Dov is out. Bea is next."
                                         << "Undo Damage Dov";
        QTest::newRow("an area attack") << true << "8"
                                        << "5"
                                        << QStringList({"0/10 \u26A0 down", "15/20", "0/10 \u26A0 down", "15/20"})
                                        << "Dov, STUN: 0 of 10, down"
                                        << "Dov: STUN 0 of 10, down, END 15 of 20. Bea: STUN 0 of 10, down, END 15 of "
                                           "20. Dov and Bea are out. Ash is next."
                                        << "Undo Damage Dov, Bea";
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
        QCOMPARE(cellText(chart, 0, 0), QString("Dov"));
        QCOMPARE(cellText(chart, 1, 0), QString("Bea"));
        table->setFocus();
        table->setCurrentIndex(chart->index(0, 3)); // a shown column: the names head the rows
        if (both)
            QTest::keyClick(table, Qt::Key_Down, Qt::ShiftModifier);
        QStringList boxes;
        modals.on<DamageDialog>([&](DamageDialog& d) {
            QApplication::setActiveWindow(&d);
            for (const QSpinBox* box : d.findChildren<QSpinBox*>())
                boxes << box->accessibleName();
            QWidget* focus = QApplication::focusWidget();
            QTest::keyClicks(focus, stun);
            QTest::keyClick(focus, Qt::Key_Tab);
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
        QCOMPARE(s.tracker().combat().at(dov).counters[0].value, stun.startsWith('-') ? 5 : 8);
        QCOMPARE(s.tracker().combat().at(bea).counters[0].value, stun.startsWith('-') ? 5 : 8);
        QVERIFY(!s.tracker().combat().at(dov).out);
        // The undo says the values it put back, by name.
        QCoreApplication::processEvents();
        const QString back = QString("Dov: STUN %1 of 10, END 20 of 20.").arg(stun.startsWith('-') ? 5 : 8);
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
        s.setCounters(0, {{"STUN", -2, 10, 3, true}, {"END", 18, 20, 5, false}}); // Bea, out
        s.setCounters(1, {{"STUN", 9, 10, 3, true}}); // Dov
        s.setCounters(3, {{"STUN", 10, 10, 3, true}}); // Cy, full
        TurnChartWindow& board = p->turnChart();
        board.open();
        QApplication::setActiveWindow(&board);
        auto* table = find<QAbstractItemView>(board, "chart");
        const QAbstractItemModel* chart = table->model();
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
        QTest::keyClick(table, Qt::Key_N, Qt::ControlModifier); // from 12 to turn 2
        QCOMPARE(cell("Bea", 3), QString("Bea, STUN: 1 of 10"));
        QCOMPARE(cell("Bea", 4), QString("Bea, END: 20 of 20"));
        QCOMPARE(cell("Dov", 3), QString("Dov, STUN: 10 of 10"));
        QVERIFY(!s.tracker().combat().at(0).out);
        QVERIFY(said().endsWith(" Recovery: Bea to STUN 1 of 10, END 20 of 20; Dov to STUN 10 of 10. Bea is back in."));
        QVERIFY(said().startsWith("Turn 2, phase 1"));
        QTest::keyClick(table, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(cell("Bea", 3), QString("Bea, STUN: \u22122 of 10, down"));
        QCOMPARE(cell("Dov", 3), QString("Dov, STUN: 9 of 10"));
        QVERIFY(s.tracker().combat().at(0).out);
        QVERIFY(said().startsWith("Undid Next Phase."));
        QTest::keyClick(table, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(cell("Bea", 3), QString("Bea, STUN: 1 of 10"));
        QVERIFY(said().startsWith("Redid Next Phase."));
        QVERIFY(said().endsWith(" Recovery: Bea to STUN 1 of 10, END 20 of 20; Dov to STUN 10 of 10. Bea is back in."));
        // The players see no counters.
        p->playersView().show();
        QCoreApplication::processEvents();
        QStringList shown;
        for (const QWidget* w : p->playersView().findChildren<QWidget*>()) {
            shown << w->accessibleName();
            if (const auto* label = qobject_cast<const QLabel*>(w))
                shown << label->text();
            if (const auto* view = qobject_cast<const QAbstractItemView*>(w))
                for (int row = 0; view->model() && row < view->model()->rowCount(); ++row)
                    shown << cellText(view->model(), row, 0) << cellText(view->model(), row, 0, Qt::AccessibleTextRole);
        }
        QVERIFY(shown.join(' ').contains("Bea"));
        QVERIFY(!shown.join(' ').contains("STUN"));
        QVERIFY(!shown.join(' ').contains("10"));
        QVERIFY(modals.errors.empty());
    }

    void undoAndRedoSayWhatTheyDid()
    {
        ModalScript modals;
        auto p = start({"12 14 Bea", "2 20 Dov", "5 10 Ash", "7 10 Cy"});
        Session& s = p->session;
        const auto line = [&](const char* name) { return lineNamed(s.tracker(), name); };
        // The note lasts for one phase and Dov holds over the step, so the sentence for the new
        // phase has three parts: who is due, who holds and what ran out.
        QVERIFY(s.addNote(line("Ash"), "Entangled", 1));
        QVERIFY(s.hold(line("Dov")));
        TurnChartWindow& board = p->turnChart();
        board.open();
        QApplication::setActiveWindow(&board);
        QCoreApplication::processEvents(); // the board greets the user once there
        auto* table = find<QAbstractItemView>(board, "chart");
        const QAbstractItemModel* chart = table->model();
        // Takes the window as an argument because both announcers are read further down, the main
        // window's and the board's.
        const auto said = [&](QWidget& window) {
            QCoreApplication::processEvents();
            return find<QWidget>(window, "announcer")->accessibleName();
        };
        table->setFocus();
        for (int r = 0; r < chart->rowCount(); ++r)
            if (cellText(chart, r, 0) == "Bea")
                table->setCurrentIndex(chart->index(r, 0));
        QTest::keyClick(table, Qt::Key_Space);
        QTest::keyClick(table, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(said(board), QString("Undid Acted Bea."));
        QTest::keyClick(table, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(said(board), QString("Redid Acted Bea."));
        // A phase step, its undo and its redo, each with the phase it
        // brings and what ran out there.
        const QString second = "Turn 2, phase 1: Bea; Dov holds. Entangled on Ash has run out.";
        QTest::keyClick(table, Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(said(board), second);
        QTest::keyClick(table, Qt::Key_Z, Qt::ControlModifier);
        // Bea had acted in phase 12 before the step, so she is not among those due when the undo
        // returns there. The marks of the old phase have to come back with it, not only its
        // number.
        QCOMPARE(said(board), QString("Undid Next Phase. Turn 1, phase 12: Ash, then Cy; Dov holds."));
        QTest::keyClick(table, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(said(board), "Redid Next Phase. " + second);
        // From the main window alike; the board, not having the user, is
        // silent.
        QApplication::setActiveWindow(&p->mainWindow);
        // The board's last sentence is wiped first. If it is still empty after the undo, the board
        // said nothing; an old text left standing could not show that.
        find<QWidget>(board, "announcer")->setAccessibleName(QString());
        QTest::keyClick(&p->mainWindow, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(said(p->mainWindow), QString("Undid Next Phase. Turn 1, phase 12: Ash, then Cy; Dov holds."));
        QCOMPARE(said(board), QString());
        QVERIFY(modals.errors.empty());
    }

    void aLineThatDoesNotReadIsNamedAndTakesNoMark()
    {
        ModalScript modals;
        auto p = start({"12 14 Bea", "2 20 Dov", "5 1x Lost Scroll"});
        TurnChartWindow& board = p->turnChart();
        board.open();
        QApplication::setActiveWindow(&board);
        QCoreApplication::processEvents(); // the board greets the user once there
        auto* table = find<QAbstractItemView>(board, "chart");
        const QAbstractItemModel* chart = table->model();
        const int lostLine = lineNamed(p->session.tracker(), "Lost Scroll");
        const QString named = QString("Line %1, \"5 1x Lost Scroll\", does not read: "
                                      "'1x' is not a valid integer value.")
                                  .arg(lostLine + 1);
        // Phase 12 has no order: the board says so and names the line.
        QCOMPARE(find<QLabel>(board, "statusLine")->text(), named);
        QVERIFY(find<QLabel>(board, "statusLine")->isVisible());
        QCOMPARE(turnStatus(p->session), "Turn 1, phase 12: nobody acts. " + named);
        const auto said = [&] {
            QCoreApplication::processEvents();
            return find<QWidget>(board, "announcer")->accessibleName();
        };
        table->setFocus();
        for (int r = 0; r < chart->rowCount(); ++r) {
            QCOMPARE(cellText(chart, r, 2 + 12), QString()); // no one acts there
            // Bea's row alone, whatever modifier a key before left.
            if (cellText(chart, r, 0) == "Bea")
                table->selectionModel()->setCurrentIndex(
                    chart->index(r, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        }
        QTest::keyClick(table, Qt::Key_Space);
        QCOMPARE(said(), "No one acts in phase 12. " + named);
        // The line itself takes no mark of any kind.
        for (int r = 0; r < chart->rowCount(); ++r)
            if (cellText(chart, r, 0) == "Lost Scroll")
                table->setCurrentIndex(chart->index(r, 0));
        for (const Qt::Key k : {Qt::Key_O, Qt::Key_V, Qt::Key_A, Qt::Key_S}) {
            QTest::keyClick(table, k);
            QCOMPARE(
                said(), QString("Lost Scroll takes no part in the combat: line %1 does not read.").arg(lostLine + 1));
        }
        QVERIFY(!p->session.tracker().combat().at(lostLine).marked());
        QVERIFY(!p->session.addNote(lostLine, "Torn", 0));
        QCOMPARE(p->session.history()->count(), 0);
        // Mended with Edit, the phase has its order again.
        p->session.editCharacter(lostLine, "Lost Scroll", 5, 1);
        QVERIFY(!find<QLabel>(board, "statusLine")->isVisible());
        QCOMPARE(cellText(chart, 0, 2 + 12, Qt::AccessibleTextRole), QString("Dov, phase 12: acts"));
    }

    void aRandomWalkKeepsEveryWindowWithTheAccount()
    {
        // Thousands of commands, each followed by every window: the board's
        // cells, the order list's marks, the phase sentence and the
        // Players' View must each say what the account says.
        ModalScript modals;
        QTemporaryDir dir;
        const QByteArray plain = QFile::encodeName(
            writeFile(dir, "plain.orv", "12 14 Bea\r\n2 20 Dov\r\n5 10 Ash\r\n7 10 Cy\r\n3 10 Eve\r\n"));
        const QByteArray odd
            = QFile::encodeName(writeFile(dir, "odd.orv", "12 14 Bea\r\n5 1x Lost Scroll\r\n4 9 Fay\r\n"));
        auto p = start({"12 14 Bea", "2 20 Dov", "5 10 Ash", "7 10 Cy", "3 10 Eve", "9 10 Gil"});
        p->turnChart().open();
        PlayersView& view = p->playersView();
        view.open();
        QApplication::setActiveWindow(&p->turnChart());
        Session& s = p->session;
        const Tracker& tracker = s.tracker();
        const QAbstractItemModel* chart = chartOf(*p);
        const QAbstractItemModel* order = find<QAbstractItemView>(p->mainWindow, "orderList")->model();
        // The board has the user, and says each phase.
        QWidget* said = find<QWidget>(p->turnChart(), "announcer");
        std::mt19937 random(20261225);
        const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
        const auto nameOfLine = [&](int line) { return toName(tracker.lineAt(line)); };
        // The rows as the board last ordered them: they take the account's
        // order only with a step of the turn, another draw of the phase's
        // order or another roster, and stay put for everything else.
        std::vector<int> rowsShown = CombatAccount(tracker).boardOrder();
        const auto ordering = [&] {
            std::vector<std::string> roster;
            for (int at = 0; at < tracker.lineCount(); ++at)
                roster.push_back(tracker.lineAt(at));
            return std::make_tuple(tracker.combat().turn(), tracker.phase(), tracker.phaseOrderLines(), roster);
        };
        for (int step = 0; step < 2500; ++step) {
            const auto orderedBy = ordering();
            const int lines = tracker.lineCount();
            const int line = lines > 0 ? pick(lines) : -1;
            const int command = pick(19);
            try {
                switch (command) {
                case 0:
                case 1:
                    s.markActed(line);
                    break;
                case 2:
                    s.hold(line);
                    break;
                case 3:
                    s.abortAction(line);
                    break;
                case 4:
                    s.stun(line);
                    break;
                case 5:
                    if (line >= 0)
                        s.setOut(line, !tracker.combat().at(line).out);
                    break;
                case 6:
                    if (line >= 0)
                        s.setHidden(line, !tracker.combat().at(line).hidden);
                    break;
                case 7:
                    s.addNote(line, "Prone", pick(3));
                    break;
                case 8:
                    s.removeNote(line, 0);
                    break;
                case 9:
                    if (lines < 10) // all in the view's room
                        s.addCopies(line, 1);
                    break;
                case 10:
                    if (line >= 0)
                        s.editCharacter(line, std::string(nameOf(tracker.lineAt(line))), 1 + pick(12), 9 + pick(3));
                    break;
                case 11:
                    if (lines > 2)
                        s.deleteCharacter(line);
                    break;
                case 12:
                    if (pick(8) == 0)
                        (void)s.load((pick(2) ? plain : odd).toStdString());
                    break;
                case 13:
                case 14:
                case 15:
                    s.nextPhase();
                    break;
                case 16:
                    if (pick(6) == 0)
                        s.resetPhase();
                    break;
                case 17:
                    s.undo();
                    break;
                default:
                    s.redo();
                    break;
                }
            } catch (const std::exception&) {
                // A line that does not read stops the order: told, not lost.
            }
            QCoreApplication::processEvents();
            const CombatAccount account(tracker);
            const QString where = QString("step %1, command %2").arg(step).arg(command);
            // The board: rows where they were unless the turn, the draw or
            // the roster moved on; each cell its deed, a phase never played
            // and an action missed read so.
            if (ordering() != orderedBy)
                rowsShown = account.boardOrder();
            const std::vector<int>& rows = rowsShown;
            QCOMPARE(chart->rowCount(), static_cast<int>(rows.size()));
            for (std::size_t r = 0; r < rows.size(); ++r) {
                const int at = static_cast<int>(r);
                QVERIFY2(cellText(chart, at, 0).startsWith(nameOfLine(rows[r])),
                    qPrintable(where + ": " + cellText(chart, at, 0) + " / " + nameOfLine(rows[r])));
                for (int phase = 1; phase <= 12; ++phase) {
                    const Deed deed = account.in(rows[r], phase);
                    const bool notPlayed = account.standing(phase) == CombatAccount::Standing::NotPlayed;
                    const QString shown = deed == Deed::None ? QString()
                        : notPlayed                          ? notPlayedText()
                        : account.missed(rows[r], phase)     ? missedText()
                                                             : deedGlyph(deed) + u' ' + deedWord(deed);
                    QVERIFY2(cellText(chart, at, 2 + phase) == shown,
                        qPrintable(QString("%1: %2, phase %3").arg(where, nameOfLine(rows[r])).arg(phase)));
                }
            }
            // The order list: each name with its deed when it is not due.
            if (!tracker.showingPrevious()) {
                for (int r = 0; r < order->rowCount(); ++r) {
                    const int at = tracker.phaseOrderLines()[static_cast<std::size_t>(r)];
                    const Deed now = account.now(at);
                    QString expected = nameOfLine(at);
                    if (now != Deed::Acts)
                        expected += ", " + deedWord(now);
                    if (tracker.combat().at(at).hidden)
                        expected += ", hidden from the players";
                    QVERIFY2(order->index(r, 0).data(Qt::AccessibleTextRole).toString() == expected, qPrintable(where));
                    // The mark beside the name: the board's glyph.
                    QVERIFY2(order->index(r, 0).data(OrderModel::kMarkRole).toString()
                            == (now == Deed::Acts ? QString() : deedGlyph(now)),
                        qPrintable(where));
                }
            }
            // The sentence of a phase step: those due, in order, then who holds.
            if (command >= 13 && command <= 15 && account.blockingLine(tracker.phase()) < 0) {
                QStringList due;
                for (const int at : account.dueLines())
                    due << nameOfLine(at);
                QString expected = QString("Turn %1, phase %2: ").arg(tracker.combat().turn()).arg(tracker.phase());
                if (due.size() > 8)
                    expected += QStringList(due.mid(0, 8)).join(", ") + QString(" and %1 more").arg(due.size() - 8);
                else if (due.size() > 1)
                    expected += QStringList(due.mid(0, due.size() - 1)).join(", ") + ", then " + due.back();
                else if (due.size() == 1)
                    expected += due.front();
                else
                    expected += tracker.phaseOrderLines().empty() ? "nobody acts"
                        : std::all_of(tracker.phaseOrderLines().begin(), tracker.phaseOrderLines().end(),
                              [&](int at) { return account.now(at) == Deed::Acted; })
                            && account.holders(1).empty()
                        ? "all have acted"
                        : "nobody is due";
                QVERIFY2(said->accessibleName().startsWith(expected),
                    qPrintable(where + ": " + said->accessibleName() + " / " + expected));
            }
            // The Players' View: who acts or acted, the one due next first
            // marked; never one hidden, holding, aborted, recovering or out.
            // One who held and took the action here counts among those
            // done, before the one due next.
            QStringList actors;
            bool nextSeen = false;
            qsizetype nextAt = -1;
            for (const int at : tracker.phaseOrderLines()) {
                const Deed now = account.now(at);
                if (tracker.combat().at(at).hidden || (now != Deed::Acts && now != Deed::Acted))
                    continue;
                const bool next = now == Deed::Acts && !nextSeen;
                nextSeen = nextSeen || next;
                if (next)
                    nextAt = actors.size();
                actors << (next ? "\u25B6 " : now == Deed::Acted ? "\u2713 " : "") + nameOfLine(at);
            }
            QStringList late;
            for (int at = 0; at < tracker.combat().count(); ++at)
                if (!tracker.combat().at(at).hidden && account.now(at) == Deed::Acted && !tracker.combat().actsNow(at))
                    late << "\u2713 " + nameOfLine(at);
            for (qsizetype i = 0; i < late.size(); ++i)
                actors.insert((nextAt < 0 ? actors.size() - i : nextAt) + i, late[i]);
            if (actors.isEmpty())
                actors << "Nobody acts in this phase";
            QStringList shown;
            for (int i = 0; i < actors.size(); ++i)
                shown << find<QLabel>(view, QString("playersName%1").arg(i).toUtf8().constData())->text().trimmed();
            QVERIFY2(shown == actors, qPrintable(where + ": " + shown.join("|") + " / " + actors.join("|")));
            QStringList holders;
            for (const int at : account.holders())
                if (!tracker.combat().at(at).hidden)
                    holders << nameOfLine(at);
            QCOMPARE(find<QLabel>(view, "playersHolders")->text(),
                holders.isEmpty() ? QString() : "Holding: " + holders.join(", "));
        }
    }

    void theNamesStayInViewAndTheCurrentPhaseIsShown()
    {
        ModalScript modals;
        Settings::user().setValue("turnChartGeometry", QString());
        Settings::user().setValue("boardZoom", QString());
        auto p = start({"12 14 Bea", "2 20 Dov", "5 10 Ash", "7 10 Cy"});
        // Narrow: the phases scroll.
        p->turnChart().resize(520, 400);
        QTableView* table = openBoard(*p);
        QVERIFY(table);
        QVERIFY(table->horizontalScrollBar()->maximum() > 0);
        const QHeaderView* names = table->verticalHeader();
        const QAbstractItemModel* chart = table->model();
        // Called again after each step, because scrolling sideways must never carry the names
        // away. They stand in the row headers, outside the viewport that scrolls.
        const auto namesInView = [&] {
            // Each row is headed by its character's name, left of the
            // phases wherever they are scrolled; the one due next with an
            // arrow.
            QVERIFY(names->isVisible());
            QVERIFY(names->width() >= 60);
            QVERIFY(names->geometry().right() < table->viewport()->geometry().left());
            for (int row = 0; row < chart->rowCount(); ++row) {
                const bool next = chart->index(row, 0).data(TurnChartModel::kDueNextRole).toBool();
                QCOMPARE(chart->headerData(row, Qt::Vertical).toString(),
                    (next ? QString("\u25B6 ") : QString()) + cellText(chart, row, 0));
            }
        };
        QCOMPARE(chart->headerData(0, Qt::Vertical, Qt::AccessibleTextRole).toString(), QString("Dov, next"));
        QCOMPARE(chart->headerData(1, Qt::Vertical, Qt::AccessibleTextRole).toString(), QString("Bea"));
        // Phase 12 at the start: scrolled to it.
        QVERIFY(phaseInView(table, 12));
        // Phase 1 being out of sight shows that the view was scrolled to phase 12, and not that
        // everything fits anyway.
        QVERIFY(!phaseInView(table, 1));
        namesInView();
        // The first arrow key makes a row current in the current phase,
        // and the view stays on it.
        table->setFocus();
        QTest::keyClick(table, Qt::Key_Down);
        // Eleven columns past the first phase column is phase 12. The current cell belongs in that
        // column; in the first one, the table would scroll back to the left to show it.
        QCOMPARE(table->currentIndex().column(), TurnChartModel::kFirstPhaseColumn + 11);
        QVERIFY(phaseInView(table, 12));
        // Each step shows its phase.
        for (int phase = 1; phase <= 12; ++phase) {
            // Twelve steps from phase 12 go through 1 to 12 once. The first of them is the long
            // way back, from the right end of the table to the left.
            QTest::keyClick(table, Qt::Key_N, Qt::ControlModifier);
            QCOMPARE(p->session.tracker().phase(), phase);
            QVERIFY2(phaseInView(table, phase), qPrintable(QString("phase %1").arg(phase)));
            // The current cell moves along with the phase. If it stayed behind, the next arrow key
            // would scroll the view back to the old column.
            QCOMPARE(table->currentIndex().column(), TurnChartModel::kFirstPhaseColumn + phase - 1);
            namesInView();
        }
        QVERIFY(modals.errors.empty());
    }

    // Name, the twelve phases and Notes in view as the board opens beside
    // the main window, on a laptop's 1366 x 768 screen (its own run, see
    // the suite's list); on a smaller screen as wide as the screen.
    void theBoardOpensWideEnoughForTheWholeTurn()
    {
        // Neither an old position nor an old zoom may take part, since the width that the board
        // chooses for itself is under test.
        Settings::user().setValue("turnChartGeometry", QString());
        Settings::user().setValue("boardZoom", QString());
        auto p = start({"12 14 Bea", "2 20 Dov"});
        p->mainWindow.show();
        QVERIFY(QTest::qWaitForWindowExposed(&p->mainWindow));
        // The available area leaves out what the desktop keeps for itself, such as a task bar. The
        // board with its frame has to fit into this and not just into the screen.
        const QRect room = p->mainWindow.screen()->availableGeometry();
        QTableView* table = openBoard(*p);
        QVERIFY(table);
        const QRect frame = p->turnChart().frameGeometry();
        QVERIFY2(room.contains(frame), "the board stands off the screen");
        QVERIFY(phaseInView(table, 12));
        const QHeaderView* columns = table->horizontalHeader();
        // A note of thirty letters shows whole.
        const int notes = TurnChartModel::kNotesColumn;
        QVERIFY(table->columnWidth(notes) >= QFontMetrics(table->font()).horizontalAdvance(QString(30, u'x')));
        // On a smaller screen the whole turn cannot be expected to fit. The board must then use
        // nearly the full width, to within 40 pixels, and the remaining checks do not apply.
        if (room.width() < 1366) {
            QVERIFY2(frame.width() >= room.width() - 40, qPrintable(QString::number(frame.width())));
            return;
        }
        // The screen must be exactly this wide from here on. On a larger one the checks below
        // would pass too easily and say nothing about the size that matters.
        QCOMPARE(room.width(), 1366);
        QVERIFY(table->verticalHeader()->isVisible());
        for (int phase = 1; phase <= 12; ++phase)
            QVERIFY2(phaseInView(table, phase), qPrintable(QString("phase %1").arg(phase)));
        QVERIFY(columns->sectionViewportPosition(notes) >= 0);
        QVERIFY(columns->sectionViewportPosition(notes) + table->columnWidth(notes) <= table->viewport()->width());
        // A scroll bar with nothing to scroll confirms in one number that the columns fit
        // together, including any that are not checked singly above.
        QCOMPARE(table->horizontalScrollBar()->maximum(), 0);
        // A counter's column: the board grows as far as the screen has room.
        const int before = p->turnChart().width();
        // The counter adds a column to a board that was filled to the edge. The window has to grow
        // for it while it is open, and still stay within the screen.
        QVERIFY(p->session.setCounters(0, {{"STUN", 20, 30, 5, false}}));
        QCoreApplication::processEvents();
        QVERIFY2(p->turnChart().width() > before, qPrintable(QString::number(p->turnChart().width())));
        QVERIFY2(room.contains(p->turnChart().frameGeometry()), "the board stands off the screen");
    }

    void theCurrentRowAndTheGridStandOutInALightAndADarkLook_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

    void theCurrentRowAndTheGridStandOutInALightAndADarkLook()
    {
        QFETCH(bool, dark);
        // The style decides how selection and grid are drawn, so it is fixed to Fusion, and the
        // light palette is taken from the same style.
        QApplication::setStyle(QStyleFactory::create("Fusion"));
        const QPalette light = QApplication::style()->standardPalette();
        QPalette look = dark ? fusionDark() : light;
        // As many desktops draw a selection out of focus: faintly.
        look.setColor(QPalette::Inactive, QPalette::Highlight, look.color(QPalette::Base).darker(110));
        // The inactive highlight has just been set close to the background. If the board relied on
        // the palette alone, its current row would hardly be seen once another window is active.
        QApplication::setPalette(look);
        ModalScript modals;
        Settings::user().setValue("turnChartGeometry", QString());
        // Two alike but for Dexterity: Dov's row first, Eve's under it,
        // neither acting in phase 1.
        auto p = start({"2 20 Dov", "2 10 Eve"});
        QTableView* table = openBoard(*p);
        QVERIFY(table);
        // The board takes the focus: a row is current, and marked.
        table->setFocus();
        // Taking the focus must be enough to make a row current; no arrow key has been pressed.
        // Row 0 is Dov, and it is the row measured as marked below.
        QCOMPARE(table->currentIndex().row(), 0);
        const auto measure = [&](const QString& when) {
            // The board opened scrolled to phase 12. The samples are taken in phase 1, where
            // neither of the two acts and the column has no highlight, so the cells differ only in
            // the mark of the current row.
            table->horizontalScrollBar()->setValue(0);
            const QImage shot = table->viewport()->grab().toImage();
            // Positions in the table are in logical pixels, but the picture may have more. Without
            // the factor, the samples on a scaled display would come from the wrong places.
            const qreal scale = shot.devicePixelRatio();
            const auto at = [&](QPoint point) { return shot.pixelColor(point * scale); };
            // The center of an empty cell gives its plain background: once in the current row and
            // once in the other, which serves as the base that mark and grid are compared with.
            const QRect current = table->visualRect(table->model()->index(0, TurnChartModel::kFirstPhaseColumn));
            const QRect other = table->visualRect(table->model()->index(1, TurnChartModel::kFirstPhaseColumn));
            const QColor marked = at(current.center());
            const QColor base = at(other.center());
            QVERIFY2(contrastOf(marked, base) >= 3.0,
                qPrintable(QString("%1: the current row %2 on %3").arg(when, marked.name(), base.name())));
            // The grid under the other row and right of its cell.
            for (const QPoint line :
                {QPoint(other.center().x(), other.bottom()), QPoint(other.right(), other.center().y())})
                QVERIFY2(contrastOf(at(line), base) >= 3.0,
                    qPrintable(QString("%1: the grid %2 on %3").arg(when, at(line).name(), base.name())));
        };
        measure("focused");
        // Still marked while the game master works in the main window.
        QApplication::setActiveWindow(&p->mainWindow);
        QCoreApplication::processEvents();
        // The second round is taken with the main window active, so the table is drawn with the
        // inactive colors, which were made faint above.
        measure("from the main window");
        p->turnChart().close();
        // The palette is set back for the tests that follow, as it holds for the whole
        // application.
        QApplication::setPalette(light);
    }

    // On whatever screen the suite runs it (its own runs give it a laptop's
    // 1366 x 768 and a 1024 x 768 screen, at one and at twice the scale),
    // in a light and a dark look, at the usual size and zoomed, opened on
    // a combat with counters and notes: the board within the screen's room,
    // the current phase whole in view with a phase after it, no cell cut
    // that fits, and the frame and heading standing out 3:1 in the pixels.
    void theCurrentPhaseStaysInSightAndItsFrameStandsOut_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("zoom"); // Ctrl++ presses
        QTest::newRow("light") << false << 0;
        QTest::newRow("dark") << true << 0;
        QTest::newRow("light, zoomed") << false << 5;
        QTest::newRow("dark, zoomed") << true << 5;
    }

    void theCurrentPhaseStaysInSightAndItsFrameStandsOut()
    {
        QFETCH(bool, dark);
        QFETCH(int, zoom);
        QApplication::setStyle(QStyleFactory::create("Fusion"));
        const QPalette light = QApplication::style()->standardPalette();
        QApplication::setPalette(dark ? fusionDark() : light);
        Settings::user().setValue("turnChartGeometry", QString());
        Settings::user().setValue("boardZoom", QString());
        ModalScript modals;
        auto p = start({"12 14 Westmarch the Bold", "2 20 Dov", "5 10 Ash", "7 10 Cy", "4 18 Thug 1", "4 18 Thug 2",
            "6 13 Borin", "3 11 Cael"});
        Session& s = p->session;
        // Counters and notes there before the board first opens.
        QVERIFY(s.setCountersForAll({{"STUN", 30, 30, 5, true}, {"END", 40, 40, 0, false}}));
        QVERIFY(s.addNote(0, "Entangled", 3));
        s.nextPhase();
        s.nextPhase();
        s.damage({lineNamed(s.tracker(), "Dov")}, {{"STUN", 33}});
        p->mainWindow.show();
        QVERIFY(QTest::qWaitForWindowExposed(&p->mainWindow));
        QTableView* table = openBoard(*p);
        QVERIFY(table);
        TurnChartWindow& board = p->turnChart();
        for (int i = 0; i < zoom; ++i)
            QTest::keyClick(table, Qt::Key_Plus, Qt::ControlModifier);
        // Dov is down: glyph, word and a warning's colour that reads.
        const QModelIndex down
            = table->model()->index(rowNamed(table->model(), "Dov"), TurnChartModel::kFirstCounterColumn);
        QCOMPARE(down.data().toString(), QString("-3/30 \u26A0 down"));
        const QColor warning = down.data(Qt::ForegroundRole).value<QColor>();
        QVERIFY(warning.isValid());
        QVERIFY(contrastOf(warning, QApplication::palette().color(QPalette::Base)) >= 4.5);
        const QRect room = board.screen()->availableGeometry();
        QVERIFY2(board.width() <= room.width() && board.height() <= room.height(),
            qPrintable(QString("%1 x %2 on %3 x %4")
                           .arg(board.width())
                           .arg(board.height())
                           .arg(room.width())
                           .arg(room.height())));
        const QHeaderView* columns = table->horizontalHeader();
        const int firstPhase = TurnChartModel::kFirstPhaseColumn + 2;
        const QAbstractItemModel* chart = table->model();
        const auto check = [&](const QString& when) {
            QCoreApplication::processEvents();
            QTest::qWait(1); // the board scrolls once laid out
            QCoreApplication::processEvents();
            const int phase = s.tracker().phase();
            const int column = firstPhase + phase - 1;
            const int left = columns->sectionViewportPosition(column);
            const int width = table->viewport()->width();
            QVERIFY2(left >= 0 && left + columns->sectionSize(column) <= width,
                qPrintable(when + QString(": phase %1 at %2 of %3").arg(phase).arg(left).arg(width)));
            // The column after it starts in view: a phase, or Notes after 12.
            QVERIFY2(columns->sectionViewportPosition(column + 1) + columns->sectionSize(column + 1) / 2 <= width
                    || columns->sectionViewportPosition(column + 1) < width - 20,
                qPrintable(when + ": nothing after the current phase"));
            // No cell of a phase or a counter cut: each fits its column.
            const QFontMetrics metrics(table->font());
            for (int row = 0; row < chart->rowCount(); ++row)
                for (int c = TurnChartModel::kFirstCounterColumn; c < firstPhase + 12; ++c) {
                    const QString text = cellText(chart, row, c);
                    QVERIFY2(metrics.horizontalAdvance(text) + 8 <= columns->sectionSize(c),
                        qPrintable(when + ": " + text + " cut"));
                }
            // The frame, measured: against the cells beside it and its own
            // column's, on a row selected and on one that is not; the heading
            // against the heading beside it.
            const QImage shot = table->viewport()->grab().toImage();
            const qreal scale = shot.devicePixelRatio();
            const auto at = [&](QPoint point) { return shot.pixelColor(point * scale); };
            const int selected = table->currentIndex().row();
            for (const int row : {selected, selected == 0 ? 1 : 0}) {
                const QRect cell = table->visualRect(chart->index(row, column));
                const int y = cell.top() + 3;
                // Beside it on the left, or on the right where it stands at
                // the view's left edge.
                const QColor frame = at(QPoint(cell.left() + 1, y));
                const QColor outside = at(cell.left() >= 4 ? QPoint(cell.left() - 3, y) : QPoint(cell.right() + 4, y));
                const QColor inside = at(QPoint(cell.left() + 6, y));
                QVERIFY2(contrastOf(frame, outside) >= 3.0 && contrastOf(frame, inside) >= 3.0,
                    qPrintable(QString("%1, row %2: frame %3, beside %4 (%5:1), inside %6 (%7:1)")
                                   .arg(when)
                                   .arg(row)
                                   .arg(frame.name(), outside.name())
                                   .arg(contrastOf(frame, outside), 0, 'f', 2)
                                   .arg(inside.name())
                                   .arg(contrastOf(frame, inside), 0, 'f', 2)));
            }
            const QImage heads = table->horizontalHeader()->viewport()->grab().toImage();
            const auto head = [&](QPoint point) { return heads.pixelColor(point * heads.devicePixelRatio()); };
            const QColor filled = head(QPoint(left + 2, 3));
            const QColor beside
                = head(left >= 5 ? QPoint(left - 4, 3) : QPoint(left + columns->sectionSize(column) + 4, 3));
            QVERIFY2(contrastOf(filled, beside) >= 3.0,
                qPrintable(QString("%1: heading %2 beside %3").arg(when, filled.name(), beside.name())));
        };
        check("opened");
        // Every step of a turn and into the next.
        for (int step = 0; step < 12; ++step) {
            QTest::keyClick(table, Qt::Key_N, Qt::ControlModifier);
            check(QString("step %1").arg(step + 1));
        }
        board.close();
        QApplication::setPalette(light);
        QVERIFY(modals.errors.empty());
    }

    // The names as wide as the longest, up to a cap; one past it is cut
    // and read whole in its tooltip and by a screen reader.
    void aLongNameWidensTheNamesUpToACap()
    {
        ModalScript modals;
        auto p = start({"12 14 Bea"});
        QTableView* table = openBoard(*p);
        QVERIFY(table);
        QHeaderView* names = table->verticalHeader();
        const int before = names->width();
        p->session.addCharacter("Westmarch the Bold", 5, 10);
        QCoreApplication::processEvents();
        QFont bold = table->font();
        bold.setBold(true);
        const int wanted = QFontMetrics(bold).horizontalAdvance("\u25B6 Westmarch the Bold");
        QVERIFY2(names->width() >= wanted, qPrintable(QString("%1 < %2").arg(names->width()).arg(wanted)));
        QVERIFY(names->width() > before);
        const QString longest = "Aldebrand of the Seven Hills and the Long Road";
        p->session.addCharacter(longest.toStdString(), 5, 9);
        QCoreApplication::processEvents();
        QVERIFY(names->width() < QFontMetrics(bold).horizontalAdvance(longest));
        const int row = rowNamed(table->model(), longest);
        QCOMPARE(table->model()->headerData(row, Qt::Vertical, Qt::ToolTipRole).toString(), longest);
        QVERIFY(table->model()->headerData(row, Qt::Vertical, Qt::AccessibleTextRole).toString().startsWith(longest));
        QVERIFY(modals.errors.empty());
    }

    // A rename on the board's rows widens the names as an Add does.
    void aRenamedCharacterWidensTheNames()
    {
        ModalScript modals;
        auto p = start({"12 14 Bea", "5 10 Cy"});
        QTableView* table = openBoard(*p);
        QVERIFY(table);
        QHeaderView* names = table->verticalHeader();
        const int before = names->width();
        // The roster's second line: "12 14 Bea" sorts before "5 10 Cy".
        QCOMPARE(p->session.nameAt(1), QString("Cy"));
        p->session.editCharacter(1, "Cyprian of Westmarch", 5, 10);
        QCoreApplication::processEvents();
        QFont bold = table->font();
        bold.setBold(true);
        const int wanted = QFontMetrics(bold).horizontalAdvance("\u25B6 Cyprian of Westmarch");
        QVERIFY2(names->width() >= wanted, qPrintable(QString("%1 < %2").arg(names->width()).arg(wanted)));
        QVERIFY(names->width() > before);
        QVERIFY(modals.errors.empty());
    }

    void aLongNoteReadsWholeAndAddCopiesKeepsTheCurrentRow()
    {
        ModalScript modals;
        // The copies of Goblin 9 sort before it in the roster.
        auto p = start({"12 14 Bea", "5 10 Goblin 9"});
        QTableView* table = openBoard(*p);
        QVERIFY(table);
        const QAbstractItemModel* chart = table->model();
        const QString note = "Entangled by the vines of the old forest";
        p->session.addNote(1, fromQString(note).value(), 3);
        const QModelIndex notes = chart->index(1, TurnChartModel::kNotesColumn);
        QCOMPARE(notes.data(Qt::ToolTipRole).toString(), note + ", 3 phases left");
        table->setFocus();
        // The first press makes row 0 current, as nothing was before; the second goes on to the
        // goblin.
        QTest::keyClick(table, Qt::Key_Down);
        QTest::keyClick(table, Qt::Key_Down);
        QCOMPARE(cellText(chart, table->currentIndex().row(), 0), QString("Goblin 9"));
        modals.on<QInputDialog>([](QInputDialog& d) {
            d.setIntValue(2);
            d.accept();
        });
        QTest::keyClick(table, Qt::Key_C);
        // Two lines and two copies make four. The copies take the next free numbers, 10 and 11,
        // and as text "Goblin 10" sorts before "Goblin 9".
        QCOMPARE(p->session.tracker().lineCount(), 4);
        QCOMPARE(cellText(chart, 1, 0), QString("Goblin 10"));
        // The goblin's row has been pushed down by the copies. The current row has to go with the
        // character, and the selection with it, or the next command would hit a copy.
        QCOMPARE(cellText(chart, table->currentIndex().row(), 0), QString("Goblin 9"));
        QVERIFY(table->selectionModel()->isRowSelected(table->currentIndex().row()));
        QVERIFY(modals.errors.empty());
    }

    void theBoardsViewMenuAndTheViewsMenuSayWhatTheyDo()
    {
        ModalScript modals;
        Settings::user().setValue("playersViewZoom", QString());
        auto p = start({"12 14 Bea"});
        QTableView* table = openBoard(*p);
        QVERIFY(table);
        QStringList entries;
        for (QAction* a : find<QMenu>(p->turnChart(), "viewMenu")->actions())
            entries << (a->isSeparator() ? QString("-") : a->text() + u' ' + a->shortcut().toString());
        QCOMPARE(entries,
            QStringList({"Players' View\u2026 Ctrl+Shift+P", "What the Players See Ctrl+Alt+P", "-", "Zoom In Ctrl++",
                "Zoom Out Ctrl+-", "Actual Size Ctrl+0", "-", "Log Ctrl+L"}));
        // Its keys work on the board.
        table->setFocus();
        QTest::keyClick(table, Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
        PlayersView& view = p->playersView();
        QVERIFY(view.isVisible());
        // Every entry of the view's own menu has a text beside its key.
        QCOMPARE(view.contextMenuPolicy(), Qt::ActionsContextMenu);
        QStringList texts;
        for (QAction* a : view.actions()) {
            QVERIFY2(!a->text().isEmpty(), qPrintable(a->shortcut().toString()));
            texts << a->text();
        }
        for (const char* zoom : {"Zoom In", "Zoom Out", "Actual Size"})
            QVERIFY2(texts.contains(zoom), zoom);
    }

    // The Log pane by its key: the entries of the combat grouped by turn and
    // phase, newest at the bottom and in view, the latest on the status
    // line; Undo takes one out; an entry chosen shows its phase's column.
    void theLogPaneListsTheStoryAndFollowsIt()
    {
        ModalScript modals;
        auto p = start({"12 14 Bea", "3 10 Dov", "12 12 Eve"});
        QTableView* table = openBoard(*p);
        QVERIFY(table);
        auto* pane = find<QWidget>(p->turnChart(), "logPane");
        auto* list = find<QAbstractItemView>(p->turnChart(), "logList");
        auto* line = find<QLabel>(p->turnChart(), "logLine");
        QVERIFY(!pane->isVisible());
        table->setFocus();
        QTest::keyClick(table, Qt::Key_L, Qt::ControlModifier);
        QVERIFY(pane->isVisible());
        for (int i = 0; i < 20; ++i)
            QTest::keyClick(table, Qt::Key_N, Qt::ControlModifier); // Next Phase
        QAbstractItemModel* model = list->model();
        const auto rowText = [model](int row) { return model->index(row, 0).data().toString(); };
        QCOMPARE(rowText(model->rowCount() - 2), QString("Turn 3, phase 8"));
        QCOMPARE(rowText(model->rowCount() - 1), QString("Phase 8 begins."));
        QCOMPARE(line->text(), QString("Phase 8 begins."));
        // The mark on the row at hand, told at the bottom, in view.
        table->setFocus();
        QTest::keyClick(table, Qt::Key_Down);
        QTest::keyClick(table, Qt::Key_Space);
        const QString acted = rowText(model->rowCount() - 1);
        QVERIFY2(acted.endsWith(" acted."), qPrintable(acted));
        QCOMPARE(line->text(), acted);
        QCoreApplication::processEvents();
        QVERIFY(list->viewport()->rect().intersects(list->visualRect(model->index(model->rowCount() - 1, 0))));
        QTest::keyClick(table, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(rowText(model->rowCount() - 1), QString("Phase 8 begins."));
        QCOMPARE(line->text(), QString("Phase 8 begins."));
        // Phase 2's entry chosen by keys: the board scrolls back to its column.
        p->turnChart().resize(500, p->turnChart().height());
        QCoreApplication::processEvents();
        const auto phaseTwoInView = [table] {
            return table->visualRect(table->model()->index(0, TurnChartModel::kFirstPhaseColumn + 1))
                .intersects(table->viewport()->rect());
        };
        QTest::keyClick(table, Qt::Key_N, Qt::ControlModifier);
        QTest::qWait(20);
        QVERIFY(!phaseTwoInView());
        int row = 0;
        while (rowText(row) != "Phase 2 begins.")
            ++row;
        list->setFocus();
        list->setCurrentIndex(model->index(row + 1, 0));
        QTest::keyClick(list, Qt::Key_Up);
        QCOMPARE(list->currentIndex().row(), row);
        QCoreApplication::processEvents();
        QVERIFY(phaseTwoInView());
        QVERIFY(modals.errors.empty());
    }

    // No two of the board's commands answer to the same key.
    void noTwoOfTheBoardsKeysClash()
    {
        ModalScript modals;
        auto p = start({"12 14 Bea"});
        QVERIFY(openBoard(*p));
        std::map<QString, QString> keys;
        for (QAction* action : p->turnChart().findChildren<QAction*>())
            for (const QKeySequence& key : action->shortcuts()) {
                const auto [at, added] = keys.emplace(key.toString(), action->objectName());
                QVERIFY2(added || at->second == action->objectName(),
                    qPrintable(key.toString() + ": " + at->second + ", " + action->objectName()));
            }
        QVERIFY(keys.count("Ctrl+L") == 1);
    }

    void aBoldNameIsNeverCutOff_data()
    {
        QTest::addColumn<QSize>("size");
        // The first size is wide enough for the name at the usual type. In the other two the type
        // would outgrow the width: in one because it follows the height, in the other because it
        // is zoomed.
        QTest::newRow("usual") << QSize(800, 600);
        QTest::newRow("tall and narrow") << QSize(260, 900);
        QTest::newRow("zoomed in") << QSize(420, 700);
    }

    void aBoldNameIsNeverCutOff()
    {
        QFETCH(QSize, size);
        ModalScript modals;
        Settings::user().setValue("playersViewZoom", QString());
        // Speed 12 and the highest Dexterity make the long name the one due next. It is thus shown
        // in bold and with the arrow, the widest form a name can take.
        auto p = start({"12 30 Westmain Grimbeardson", "2 20 Dov"});
        PlayersView& view = p->playersView();
        view.open();
        view.resize(size);
        // Only the third row of the table zooms, three steps by way of the view's own action, as a
        // user would.
        if (QTest::currentDataTag() == QLatin1String("zoomed in"))
            for (int i = 0; i < 3; ++i)
                find<QAction>(view, "zoomInAction")->trigger();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QLabel* next = find<QLabel>(view, "playersName0");
        QCOMPARE(next->text(), QString("\u25B6 Westmain Grimbeardson"));
        QVERIFY(next->font().bold());
        // The heading and the names, the one due next first.
        for (QLabel* label : view.findChildren<QLabel*>()) {
            // The lines for the holders and for the next phase are left out, as are empty and
            // hidden labels. What remains must fit on one line at its present font.
            if (!label->isVisible() || label->text().isEmpty() || label->objectName() == "playersNext"
                || label->objectName() == "playersHolders")
                continue;
            // Measured with the label's own font, which includes bold and the size it has shrunk
            // to. The contents rectangle leaves out margins, so text that only fits over the
            // margin counts as cut off.
            const int wide = QFontMetrics(label->font()).horizontalAdvance(label->text());
            QVERIFY2(wide <= label->contentsRect().width(),
                qPrintable(QString("%1: %2 px in %3").arg(label->text()).arg(wide).arg(label->contentsRect().width())));
        }
        // The zoomed row has changed the saved zoom, so it is cleared again for the tests that
        // follow.
        Settings::user().setValue("playersViewZoom", QString());
    }

    void aFullRosterOpensAtOnce()
    {
        auto p = start({});
        // The roster is filled to its limit with lines that are all alike, so the whole of it ties
        // on Dexterity 14: the largest draw and the largest sort the chart can be given. The lines
        // are added in one call, with one recompute for all of them.
        mutableTracker(p->session).addLines(std::vector<std::string>(Tracker::kMaxLines, "6 14 Same"));
        mutableTracker(p->session).recompute();
        p->turnChart().open();
        QCOMPARE(chartOf(*p)->rowCount(), Tracker::kMaxLines);
    }
};

// The test class is declared in a .cpp file, so the code that moc makes for Q_OBJECT has to be
// included below. Without it the class has no meta-object to link, and Qt Test finds its slots by
// way of that.
QTEST_MAIN(TurnChartTest)
#include "TurnChartTest.moc"
