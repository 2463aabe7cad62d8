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
        const QList<int> speed2{6, 12};
        // Its phases have no order: no one acts there.
        QTest::newRow("Dexterity unreadable") << "2 1O Odd" << 1 << "2"
                                              << "unreadable" << QList<int>{};
        QTest::newRow("Speed unreadable") << "x 30 Odd" << 1 << "unreadable"
                                          << "30" << QList<int>{};
        QTest::newRow("Speed 0") << "0 30 Odd" << 1 << "0"
                                 << "30" << QList<int>{};
        QTest::newRow("Speed 13") << "13 30 Odd" << 1 << "13"
                                  << "30" << QList<int>{};
        QTest::newRow("Speed 20") << "20 30 Odd" << 1 << "20"
                                  << "30" << QList<int>{};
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
        QCOMPARE(phases, marked);
        // Bea acts every phase whose order can be built.
        const bool blocks = dexterity == "unreadable" || speed == "unreadable";
        for (int phase = 1; phase <= 12; ++phase)
            QCOMPARE(
                cellText(chart, 1 - row, 2 + phase).isEmpty(), blocks && (speed == "unreadable" || phase % 6 == 0));
    }

    void tiesGoAsTheOrderListDrewThem()
    {
        // Five of Dexterity 10 acting in phase 12, and one that does not.
        ModalScript modals;
        auto p = std::make_unique<Program>(std::vector<std::string>{"orvanel"}, std::make_unique<SeededRandom>(7));
        Tracker& tracker = mutableTracker(p->session);
        for (const char* line : {"12 10 A", "12 10 B", "1 10 Slow", "12 10 C", "12 10 D", "12 10 E", "12 20 Top"})
            tracker.addLine(line);
        p->mainWindow.show();
        p->turnChart().open();
        const QAbstractItemModel* chart = chartOf(*p);
        for (int step = 0; step < 14; ++step) {
            tracker.recompute();
            // The order list and the chart's rows of those who act agree.
            QStringList acting;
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
        QVERIFY(action->isShortcutVisibleInContextMenu());
        p->turnChart().open();
        QApplication::setActiveWindow(&p->turnChart());
        QVERIFY(QTest::qWaitForWindowActive(&p->turnChart()));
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
        const auto highlighted = [&] {
            QList<int> phases;
            for (int column = 3; column < 15; ++column)
                if (chart->index(0, column).data(Qt::BackgroundRole).isValid())
                    phases << column - 2;
            return phases;
        };
        QCOMPARE(highlighted(), QList<int>{12});
        QTest::mouseClick(find<QPushButton>(p->mainWindow, "nextPhaseButton"), Qt::LeftButton);
        QCOMPARE(highlighted(), QList<int>{1});

        // Add, Delete and Make Edit while it is open.
        Tracker& tracker = mutableTracker(p->session);
        addCharacter(tracker, "Zed", 7, 30);
        QCOMPARE(chart->rowCount(), 3);
        QCOMPARE(cellText(chart, 0, 0), QString("Zed"));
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
        const QFile file(writeFile(dir, "other.orv", "12 9 L1\r\n3 x L2\r\n12 9 L3\r\n20 4 L4\r\n"));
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
        int made = 0;
        for (int step = 0; step < 300; ++step) {
            const int lines = s.tracker().lineCount();
            try {
                switch (draw() % 8) {
                case 0:
                    s.addCharacter("N" + std::to_string(made++), static_cast<int>(draw() % 12) + 1,
                        static_cast<int>(draw() % 3) + 9);
                    break;
                case 1:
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
            for (std::size_t k = 0; k < tracker.phaseOrderLines().size(); ++k)
                drawn[toName(tracker.lineAt(tracker.phaseOrderLines()[k]))] = static_cast<int>(k);
            std::map<QString, int> at;
            for (int i = 0; i < tracker.lineCount(); ++i)
                at[toName(tracker.lineAt(i))] = i;
            QCOMPARE(chart->rowCount(), tracker.lineCount());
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
                const bool speedReads = tryToInteger(digitsOf(firstField(line)), speed);
                const bool dexterityReads = tryToInteger(firstField(afterFirstSpace(line)), dexterity);
                QCOMPARE(cellText(chart, row, 1), speedReads ? QString::number(speed) : QString("unreadable"));
                QCOMPARE(cellText(chart, row, 2), dexterityReads ? QString::number(dexterity) : QString("unreadable"));
                const bool onChart = speedReads && speed >= 1 && speed <= 12 && dexterityReads;
                // Those that act and read come first, highest Dexterity
                // first; within a tie, those drawn as drawn, the others as
                // in the roster.
                QVERIFY(acting || !onChart);
                acting = onChart;
                if (!onChart)
                    continue;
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
        QCOMPARE(p->session.tracker().combat().at(1).acted, true); // Dov, first in phase 12
        QTest::keyClick(&f, Qt::Key_D, Qt::ControlModifier);
        QCOMPARE(p->session.firstDue(), -1);
        QCoreApplication::processEvents();
        QCOMPARE(find<QWidget>(f, "announcer")->accessibleName(), QString("Bea acted; all have acted in phase 12."));
        QTest::keyClick(&f, Qt::Key_D, Qt::ControlModifier); // no one left: nothing changes
        QCOMPARE(find<QAction>(f, "undoAction")->text(), QString("Undo Acted Bea"));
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
            // marked, and who aborted, recovers or is out by glyph and
            // word; never one hidden or holding. One who held and took the
            // action here counts among those done, before the one due next.
            QStringList actors;
            bool nextSeen = false;
            qsizetype nextAt = -1;
            for (const int at : tracker.phaseOrderLines()) {
                const Deed now = account.now(at);
                if (tracker.combat().at(at).hidden || now == Deed::None || now == Deed::Holds || now == Deed::Aborts)
                    continue;
                const bool next = now == Deed::Acts && !nextSeen;
                nextSeen = nextSeen || next;
                if (next)
                    nextAt = actors.size();
                if (now == Deed::Aborted || now == Deed::Recovers || now == Deed::Out)
                    actors << deedGlyph(now) + ' ' + nameOfLine(at) + ", " + deedWord(now);
                else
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
        QTest::keyClick(table, Qt::Key_Down);
        QTest::keyClick(table, Qt::Key_Down);
        QCOMPARE(cellText(chart, table->currentIndex().row(), 0), QString("Goblin 9"));
        modals.on<QInputDialog>([](QInputDialog& d) {
            d.setIntValue(2);
            d.accept();
        });
        QTest::keyClick(table, Qt::Key_C);
        QCOMPARE(p->session.tracker().lineCount(), 4);
        QCOMPARE(cellText(chart, 1, 0), QString("Goblin 10"));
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
        QTest::newRow("usual") << QSize(800, 600);
        QTest::newRow("tall and narrow") << QSize(260, 900);
        QTest::newRow("zoomed in") << QSize(420, 700);
    }

    void aBoldNameIsNeverCutOff()
    {
        QFETCH(QSize, size);
        ModalScript modals;
        Settings::user().setValue("playersViewZoom", QString());
        auto p = start({"12 30 Westmain Grimbeardson", "2 20 Dov"});
        PlayersView& view = p->playersView();
        view.open();
        view.resize(size);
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
            if (!label->isVisible() || label->text().isEmpty() || label->objectName() == "playersNext"
                || label->objectName() == "playersHolders")
                continue;
            const int wide = QFontMetrics(label->font()).horizontalAdvance(label->text());
            QVERIFY2(wide <= label->contentsRect().width(),
                qPrintable(QString("%1: %2 px in %3").arg(label->text()).arg(wide).arg(label->contentsRect().width())));
        }
        Settings::user().setValue("playersViewZoom", QString());
    }

    void aFullRosterOpensAtOnce()
    {
        auto p = start({});
        mutableTracker(p->session).addLines(std::vector<std::string>(Tracker::kMaxLines, "6 14 Same"));
        mutableTracker(p->session).recompute();
        p->turnChart().open();
        QCOMPARE(chartOf(*p)->rowCount(), Tracker::kMaxLines);
    }
    // The players see who gave the phase's action up, spends it recovering
    // or is out, each by glyph and word, in the phase's order; one hidden
    // from them not at all, whatever befalls it.
    void thePlayersSeeWhoAbortedRecoversOrIsOut()
    {
        ModalScript modals;
        // Phase 12: all five act.
        auto p = start({"12 14 Bea", "2 20 Dov", "5 10 Ash", "7 10 Cy", "6 12 Eve"});
        Session& s = p->session;
        const Tracker& tracker = s.tracker();
        const auto line = [&](const char* name) { return lineNamed(tracker, name); };
        QVERIFY(s.abortAction(line("Eve")));
        QVERIFY(s.stun(line("Ash")));
        QVERIFY(s.setOut(line("Cy"), true));
        QVERIFY(s.setOut(line("Dov"), true));
        QVERIFY(s.setHidden(line("Dov"), true));
        PlayersView& view = p->playersView();
        view.open();
        QCoreApplication::processEvents();
        QStringList shown;
        QStringList read;
        for (int i = 0; i < 6; ++i) {
            const QLabel* label = find<QLabel>(view, QString("playersName%1").arg(i).toUtf8().constData());
            if (label->text().isEmpty())
                continue;
            shown << label->text().trimmed();
            read << label->accessibleName();
        }
        QStringList expected;
        QStringList spoken;
        for (const int at : tracker.phaseOrderLines()) {
            const QString name = toName(tracker.lineAt(at));
            const std::map<QString, std::pair<QString, QString>> marks{{"Bea", {"\u25B6 Bea", "Bea, next"}},
                {"Eve", {"\u2717 Eve, aborted", "Eve, aborted"}}, {"Ash", {"\u21BA Ash, recovers", "Ash, recovers"}},
                {"Cy", {"\u2013 Cy, out", "Cy, out"}}};
            if (marks.count(name) == 0)
                continue;
            expected << marks.at(name).first;
            spoken << marks.at(name).second;
        }
        QCOMPARE(shown, expected);
        QCOMPARE(read, spoken);
        QVERIFY(modals.errors.empty());
    }
    // At twice the size, by the board's zoom (five Ctrl++ presses) or by a
    // screen scaled twice (the suite's own runs, on a laptop's 1366 x 768),
    // Speed, Dexterity and the counters stay beside the names while the
    // current phase is kept in sight: unscrolled, or frozen at the left
    // with the phases scrolling beside them. Where they and two phases do
    // not fit (twice zoomed on a screen scaled twice), everything scrolls.
    void theLeftColumnsStayInSightWithThePhase_data()
    {
        QTest::addColumn<int>("zoom"); // Ctrl++ presses
        QTest::newRow("usual size") << 0;
        QTest::newRow("zoomed to 200 %") << 5;
    }

    void theLeftColumnsStayInSightWithThePhase()
    {
        QFETCH(int, zoom);
        Settings::user().setValue("turnChartGeometry", QString());
        Settings::user().setValue("boardZoom", QString());
        ModalScript modals;
        auto p = start(
            {"12 14 Westmarch the Bold of Eastfold", "2 20 Dov", "5 10 Ash", "7 10 Cy", "4 18 Thug 1", "6 13 Borin"});
        Session& s = p->session;
        QVERIFY(
            s.setCountersForAll({{"STUN", 30, 30, 5, true}, {"END", 40, 40, 0, false}, {"BODY", 12, 12, 0, false}}));
        p->mainWindow.show();
        QVERIFY(QTest::qWaitForWindowExposed(&p->mainWindow));
        QTableView* table = openBoard(*p);
        QVERIFY(table);
        for (int i = 0; i < zoom; ++i)
            QTest::keyClick(table, Qt::Key_Plus, Qt::ControlModifier);
        const QHeaderView* columns = table->horizontalHeader();
        const int firstPhase = TurnChartModel::kFirstPhaseColumn + 3;
        auto* frozen = table->findChild<QTableView*>("frozenColumns");
        QVERIFY(frozen);
        const QRect room = p->turnChart().screen()->availableGeometry();
        const qreal scale = p->turnChart().devicePixelRatioF();
        bool frozeOnce = false;
        for (int step = 0; step <= 12; ++step) {
            if (step > 0)
                QTest::keyClick(table, Qt::Key_N, Qt::ControlModifier);
            QCoreApplication::processEvents();
            QTest::qWait(1);
            QCoreApplication::processEvents();
            const QString when = QString("step %1").arg(step);
            const int width = table->viewport()->width();
            int left = 0;
            for (int c = TurnChartModel::kSpeedColumn; c < firstPhase; ++c)
                left += columns->sectionSize(c);
            const bool fits = left + 2 * columns->sectionSize(firstPhase) <= width;
            // On a laptop's screen at twice the size, one way or the other,
            // they fit.
            if (room.width() * scale >= 1366 && (zoom == 0) == (scale >= 2))
                QVERIFY2(fits, qPrintable(when + QString(": %1 px beside the phases in %2").arg(left).arg(width)));
            const int column = firstPhase + s.tracker().phase() - 1;
            const int at = columns->sectionViewportPosition(column);
            if (table->horizontalScrollBar()->value() == 0) {
                QVERIFY2(!frozen->isVisible(), qPrintable(when));
                QVERIFY2(at >= left && at + columns->sectionSize(column) <= width, qPrintable(when));
                continue;
            }
            if (!fits) {
                QVERIFY2(!frozen->isVisible(), qPrintable(when));
                continue;
            }
            frozeOnce = true;
            // Frozen: the board's own columns, as wide, at the view's left
            // edge, and the current phase whole beside them.
            QVERIFY2(frozen->isVisible(), qPrintable(when));
            QCOMPARE(frozen->geometry().left(), table->viewport()->geometry().left());
            QCOMPARE(frozen->width(), left);
            QCOMPARE(frozen->horizontalHeader()->font(), columns->font());
            QCOMPARE(frozen->horizontalHeader()->height(), columns->height());
            for (int c = TurnChartModel::kSpeedColumn; c < firstPhase; ++c) {
                QVERIFY(!frozen->isColumnHidden(c));
                QCOMPARE(frozen->columnWidth(c), columns->sectionSize(c));
                QCOMPARE(frozen->model()->index(0, c).data().toString(), table->model()->index(0, c).data().toString());
            }
            QVERIFY(frozen->isColumnHidden(firstPhase));
            QVERIFY2(at >= left && at + columns->sectionSize(column) <= width,
                qPrintable(when + QString(": phase at %1, frozen %2, view %3").arg(at).arg(left).arg(width)));
            // A click on a frozen cell chooses its row on the board, which
            // keeps the focus and the phase in view.
            const int row = step % table->model()->rowCount();
            QTest::mouseClick(frozen->viewport(), Qt::LeftButton, {},
                frozen->visualRect(frozen->model()->index(row, TurnChartModel::kSpeedColumn)).center());
            QCOMPARE(table->currentIndex().row(), row);
            QVERIFY(table->hasFocus() || !QApplication::activeWindow());
            QCOMPARE(columns->sectionViewportPosition(column), at);
            table->setCurrentIndex(table->model()->index(row, column));
        }
        if (scale >= 2 && zoom == 0 && room.width() * scale >= 1366)
            QVERIFY2(frozeOnce, "the phases never scrolled beside the frozen columns");
        QVERIFY(modals.errors.empty());
    }

    // On a laptop's 1366 wide screen, long names and two counters leave
    // Notes in view beside the whole turn: narrower than thirty letters
    // where need be, never under ten.
    void notesStayOnTheScreenBesideLongNamesAndCounters()
    {
        Settings::user().setValue("turnChartGeometry", QString());
        Settings::user().setValue("boardZoom", QString());
        ModalScript modals;
        auto p = start({"12 14 Westmarch the Bold", "2 20 Dov", "5 10 Ash"});
        QVERIFY(p->session.setCountersForAll({{"STUN", 30, 30, 5, true}, {"END", 40, 40, 0, false}}));
        QVERIFY(p->session.addNote(0, "Entangled in the webs of the spider queen", 0));
        p->mainWindow.show();
        QVERIFY(QTest::qWaitForWindowExposed(&p->mainWindow));
        QTableView* table = openBoard(*p);
        QVERIFY(table);
        QCoreApplication::processEvents();
        const QRect room = p->turnChart().screen()->availableGeometry();
        if (room.width() < 1366)
            QSKIP("Run on a laptop's screen (the suite's own runs).");
        QVERIFY2(room.contains(p->turnChart().frameGeometry()), "the board stands off the screen");
        const int notes = TurnChartModel::kFirstPhaseColumn + 2 + 12;
        const QHeaderView* columns = table->horizontalHeader();
        const int width = table->viewport()->width();
        QVERIFY2(columns->sectionViewportPosition(notes) >= 0
                && columns->sectionViewportPosition(notes) + columns->sectionSize(notes) <= width,
            qPrintable(QString("Notes at %1 + %2 of %3")
                           .arg(columns->sectionViewportPosition(notes))
                           .arg(columns->sectionSize(notes))
                           .arg(width)));
        QVERIFY(columns->sectionSize(notes) >= QFontMetrics(table->font()).horizontalAdvance(QString(10, u'x')));
        QCOMPARE(table->horizontalScrollBar()->maximum(), 0);
        // Cut, the note is whole in its tooltip.
        QCOMPARE(cellText(table->model(), rowNamed(table->model(), "Westmarch the Bold"), notes, Qt::ToolTipRole),
            QString("Entangled in the webs of the spider queen, until taken off"));
        QVERIFY(modals.errors.empty());
    }
    // Opened in a window, the Players' View stays within its screen, also
    // on a laptop's screen scaled twice (its own run), so that its last
    // line, the next phase, is seen.
    void thePlayersViewOpensWithinItsScreen()
    {
        ModalScript modals;
        Settings::user().setValue("playersViewFullScreen", QString("0"));
        auto p = start({"12 14 Bea", "5 10 Ash"});
        PlayersView& view = p->playersView();
        view.open();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const QRect room = view.screen()->availableGeometry();
        QVERIFY2(view.width() <= room.width() && view.height() <= room.height(),
            qPrintable(QString("%1 x %2 on %3 x %4")
                           .arg(view.width())
                           .arg(view.height())
                           .arg(room.width())
                           .arg(room.height())));
        const QLabel* next = find<QLabel>(view, "playersNext");
        QVERIFY(next->isVisible());
        QVERIFY(next->mapTo(&view, QPoint(0, next->height())).y() <= view.height());
        QVERIFY(modals.errors.empty());
    }
};

QTEST_MAIN(TurnChartTest)
#include "TurnChartTest.moc"
