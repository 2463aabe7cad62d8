// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

// What the user waits for on a full roster, against the work beneath it.
// Every window step is timed until the application is idle again: every
// posted and timer event it left run (the views' delayed layouts included)
// and the windows painted. Each step and its floor, the same work on a bare
// tracker, take turns in one loop, so that the machine's noise falls on
// both. Files read are shuffled, as a hand-made roster is.
#include "core/CombatAccount.h"
#include "core/Tracker.h"
#include "session/Journal.h"
#include "session/RosterEdits.h"
#include "ui/board/TurnHeadline.h"
#include "ui/dialogs/Modal.h"

#include "bench/WindowHarness.h"
#include "tests/support/SessionProbe.h"

#include <benchmark/benchmark.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMessageBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <map>

using namespace orvanel;
using namespace orvanel::bench;
using Clock = WindowClock;

namespace {

// Gone before the application is.
std::map<int, std::unique_ptr<Program>> journaled;

// The resident memory after 100 Loads of two full rosters in turn, each an
// entry of the history; first of all, before any other program is made.
void BM_HistoryMemory(benchmark::State& state)
{
    static QTemporaryDir dir;
    static const std::string files[2] = {shuffledFile(dir, "m1.orv", 21), shuffledFile(dir, "m2.orv", 22)};
    for (auto _ : state) {
        const auto p = made();
        show(*p);
        const long before = residentKilobytes();
        for (int i = 0; i < 100; ++i) {
            (void)p->session.load(files[i % 2]);
            settle();
        }
        state.counters["rss_mb"] = static_cast<double>(residentKilobytes()) / 1024.0;
        state.counters["grown_mb"] = static_cast<double>(residentKilobytes() - before) / 1024.0;
    }
}
BENCHMARK(BM_HistoryMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

// Each window step against its floor: the same step on a bare tracker in
// the program's state, and the plain list refilled with the order it then
// shows, laid out and painted.
void BM_NextPhase(benchmark::State& state)
{
    Program& p = shown(static_cast<int>(state.range(0)));
    auto bare = bareTracker(p.session.tracker());
    PlainWindow& plain = plainWindow();
    inTurn(
        state, [&] { press(p.mainWindow, "nextPhaseButton"); },
        [&] {
            bare->nextPhase();
            plain.follow(*bare);
        });
}
BENCHMARK(BM_NextPhase)->Arg(Alone)->Arg(Chart)->Arg(PlayersShown)->Unit(benchmark::kMillisecond);

void BM_Reset(benchmark::State& state)
{
    Program& p = shown(static_cast<int>(state.range(0)));
    auto bare = bareTracker(p.session.tracker());
    PlainWindow& plain = plainWindow();
    inTurn(
        state, [&] { press(p.mainWindow, "resetButton"); },
        [&] {
            bare->resetPhase();
            plain.follow(*bare);
        });
}
BENCHMARK(BM_Reset)->Arg(Alone)->Arg(Chart)->Arg(PlayersShown)->Unit(benchmark::kMillisecond);

// A click in the order list, as the user makes it, shows the order before,
// and the next one the order of the phase; the floor shows the other order
// in the plain list.
void BM_Toggle(benchmark::State& state)
{
    Program& p = shown(static_cast<int>(state.range(0)));
    // An order before to show, whichever benchmarks ran first: without one
    // a click changes nothing.
    if (p.session.tracker().previousOrder().empty()) {
        press(p.mainWindow, "nextPhaseButton");
        settle();
    }
    auto bare = bareTracker(p.session.tracker());
    PlainWindow& plain = plainWindow();
    auto* list = p.mainWindow.findChild<QAbstractItemView*>(QStringLiteral("orderList"));
    inTurn(
        state,
        [&] {
            const bool before = p.session.tracker().showingPrevious();
            const QPoint first = list->visualRect(list->model()->index(0, 0)).center();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, first);
            if (p.session.tracker().showingPrevious() == before)
                state.SkipWithError("the click did not change the order shown");
        },
        [&] {
            bare->togglePrevious();
            plain.follow(*bare);
        });
}
BENCHMARK(BM_Toggle)->Arg(Alone)->Arg(Chart)->Arg(PlayersShown)->Unit(benchmark::kMillisecond);

// A roster command, its undo and its redo through the session, each timed
// settled against the same command, undo and redo of its change on a bare
// tracker, each with its recompute and the plain list refilled. Range: the
// command, the stage, and the window beside.
enum Stage { Do, Undo, Redo };

void BM_RosterCommand(benchmark::State& state)
{
    const auto command = static_cast<Command>(state.range(0));
    const auto stage = static_cast<Stage>(state.range(1));
    Program& p = shown(static_cast<int>(state.range(2)));
    // The roster full less one, so that an Add fits, in both.
    if (command == Add && p.session.tracker().lineCount() == kFull) {
        p.session.deleteCharacter(0);
        settle();
    }
    auto bare = bareTracker(p.session.tracker());
    PlainWindow& plain = plainWindow();
    History* history = p.session.history();
    RosterChange change;
    const std::function<void()> steps[3]
        = {[&] { doCommand(p.session, command, kFull / 2); }, [&] { history->undo(); }, [&] { history->redo(); }};
    const std::function<void()> floors[3] = {[&] { change = doBare(*bare, command, kFull / 2); },
        [&] { undoChange(*bare, change); }, [&] { redoChange(*bare, change); }};
    double stepSeconds = 0;
    double floorSeconds = 0;
    for (auto _ : state) {
        // Each turn: do, undo, redo, then back untimed; only the stage
        // asked for is timed.
        for (int s = 0; s < 3; ++s) {
            if (s != stage)
                state.PauseTiming();
            const auto t0 = Clock::now();
            floors[s]();
            plain.follow(*bare);
            settle();
            const auto t1 = Clock::now();
            steps[s]();
            settle();
            const auto t2 = Clock::now();
            if (s != stage) {
                state.ResumeTiming();
                continue;
            }
            floorSeconds += seconds(t0, t1);
            stepSeconds += seconds(t1, t2);
        }
        state.PauseTiming();
        history->undo();
        undoChange(*bare, change);
        settle();
        state.ResumeTiming();
    }
    report(state, stepSeconds, floorSeconds);
}
BENCHMARK(BM_RosterCommand)
    ->ArgsProduct({{Add, Delete, Edit}, {Do, Undo, Redo}, {Alone, Chart, PlayersShown}})
    ->Unit(benchmark::kMillisecond);

// A mark and a hold on the character first due, through the session, until
// settled; the floor is the rule on a bare tracker and the row of the plain
// list where it shows painted again.
void BM_CombatRule(benchmark::State& state)
{
    const bool hold = state.range(0) != 0;
    Program& p = shown(static_cast<int>(state.range(1)));
    auto bare = bareTracker(p.session.tracker());
    PlainWindow& plain = plainWindow();
    plain.follow(*bare);
    settle();
    History* history = p.session.history();
    double stepSeconds = 0;
    double floorSeconds = 0;
    for (auto _ : state) {
        const int line = p.session.firstDue();
        const int bareLine = bare->phaseOrderLines().front();
        const auto t0 = Clock::now();
        (void)(hold ? bare->hold(bareLine) : bare->markActed(bareLine));
        plain.changed(0);
        // Timed until idle as the step is: finding that out is no part of
        // the step's own cost.
        settle();
        const auto t1 = Clock::now();
        (void)(hold ? p.session.hold(line) : p.session.markActed(line));
        settle();
        const auto t2 = Clock::now();
        floorSeconds += seconds(t0, t1);
        stepSeconds += seconds(t1, t2);
        state.PauseTiming();
        history->undo();
        bare->putCombatant(bareLine, Combatant{});
        settle();
        state.ResumeTiming();
    }
    report(state, stepSeconds, floorSeconds);
}
BENCHMARK(BM_CombatRule)->ArgsProduct({{0, 1}, {Alone, Chart, PlayersShown}})->Unit(benchmark::kMillisecond);

// Load through the same path as the button (read, split, sort, recompute,
// the history's record, the windows following), of two shuffled full
// rosters in turn, against reading, splitting and sorting the file plainly.
void BM_Load(benchmark::State& state)
{
    Program& p = shown(state.range(0) != 0);
    static QTemporaryDir dir;
    static const std::string files[2] = {shuffledFile(dir, "a.orv", 11), shuffledFile(dir, "b.orv", 12)};
    int which = 0;
    inTurn(
        state,
        [&] {
            (void)p.session.load(files[which]);
            which = 1 - which;
        },
        [&] { benchmark::DoNotOptimize(readSplitSort(files[which]).data()); });
}
BENCHMARK(BM_Load)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The open windows painted with nothing changed: what a step that changes
// what they show pays at least; the range is what is painted.
void BM_Repaint(benchmark::State& state)
{
    const auto painted = static_cast<Painted>(state.range(0));
    Program& p = shown(painted == KWithPlayersView ? PlayersShown : painted == KMainWhole ? Alone : Chart);
    auto* table = p.turnChart().findChild<QTableView*>(QStringLiteral("chart"));
    for (auto _ : state) {
        if (painted <= KWithPlayersView)
            p.mainWindow.update();
        if (painted == KWithChart || painted == KBoardWhole)
            p.turnChart().update();
        if (painted == KWithPlayersView)
            p.playersView().update();
        if (painted == KBoardRows)
            for (const int row : {0, 1}) {
                const int top = table->rowViewportPosition(row);
                table->viewport()->update(0, top, table->viewport()->width(), table->rowHeight(row));
                table->verticalHeader()->viewport()->update(
                    0, top, table->verticalHeader()->width(), table->rowHeight(row));
            }
        settle();
    }
}
BENCHMARK(BM_Repaint)->DenseRange(KMainWhole, KBoardWhole)->Unit(benchmark::kMillisecond);

// Edit Characters opened on a full roster, until settled: an honest figure,
// with no floor of its own.
void BM_OpenEditCharacters(benchmark::State& state)
{
    Program& p = shown(false);
    for (auto _ : state) {
        p.editCharacters().show();
        settle();
        state.PauseTiming();
        p.editCharacters().hide();
        settle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenEditCharacters)->Unit(benchmark::kMillisecond);

// The journal's part of a change on the window's thread: the parts the
// change touched put in the journal's bytes, once for the burst of changes
// a tenth of a second gathers. Against the change itself, settled. Range:
// 0 a mark on a roster of ten; on a full one 1 a mark, 2 Next Phase, 3 Add
// (into the roster full but one, undone after each), 4 Delete (undone
// after each), 5 the toggle, 6 Reset, 7 Make Edit (undone after each),
// 8 Load of two shuffled full rosters in turn.
void BM_JournalRecord(benchmark::State& state)
{
    const int kind = static_cast<int>(state.range(0));
    static QTemporaryDir dir;
    auto& program = journaled[kind];
    if (!program) {
        program = made({"orvanel"}, dir.filePath(QString::number(kind)).toStdString());
        showWith(*program, shuffled(makeLines(kind == 0 ? 10 : kind == 3 ? kFull - 1 : kFull), 7));
        program->session.nextPhase();
        program->journal()->flush();
    }
    Session& session = program->session;
    static const std::string files[2] = {shuffledFile(dir, "a.orv", 11), shuffledFile(dir, "b.orv", 12)};
    double change = 0;
    double record = 0;
    int added = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const int middle = session.tracker().lineCount() / 2;
        if (kind <= 1)
            (void)session.markActed(session.firstDue() >= 0 ? session.firstDue() : 0);
        else if (kind == 2)
            session.nextPhase();
        else if (kind == 3)
            session.addCharacter("Added " + std::to_string(added++), 5, 100);
        else if (kind == 4)
            session.deleteCharacter(middle);
        else if (kind == 5)
            (void)session.togglePrevious();
        else if (kind == 6)
            session.resetPhase();
        else if (kind == 7)
            session.editCharacter(middle, "Edited " + std::to_string(added++), 7, 70);
        else
            (void)session.load(files[added++ % 2]);
        settle();
        const auto t1 = Clock::now();
        program->journal()->record();
        const auto t2 = Clock::now();
        change += seconds(t0, t1);
        record += seconds(t1, t2);
        state.PauseTiming();
        if (kind == 3 || kind == 4 || kind == 7) {
            session.history()->undo();
            settle();
        }
        if (kind == 6)
            session.nextPhase();
        program->journal()->flush();
        state.ResumeTiming();
    }
    state.counters["record_ms"] = 1e3 * record / static_cast<double>(state.iterations());
    state.counters["change_ms"] = 1e3 * change / static_cast<double>(state.iterations());
}
BENCHMARK(BM_JournalRecord)->DenseRange(0, 8)->Unit(benchmark::kMillisecond);

// The write off the window's thread, synced, of a full roster's record:
// what stands between a change and the disk besides the tenth of a second.
void BM_JournalWrite(benchmark::State& state)
{
    static QTemporaryDir dir;
    const StoreChange whole = wholeSession(shown(Alone).session, 0, false);
    SessionStore store(dir.filePath("bench.journal").toStdString());
    for (auto _ : state)
        store.apply(whole);
}
BENCHMARK(BM_JournalWrite)->Unit(benchmark::kMillisecond);

// A start that restores a full roster's journal left by a crash (answered
// at once), and a start with the same roster's file named, against an empty
// start and a Load of that file, each until the window is shown and idle.
void BM_Start(benchmark::State& state)
{
    const bool restoring = state.range(0) == 1;
    static QTemporaryDir dir;
    static const std::string file = shuffledFile(dir, "start.orv", 31);
    static const std::string folder = dir.filePath("journal").toStdString();
    static const bool left = [] {
        // A crash: the program ends without Exit, its journal left behind.
        const auto p = made({"orvanel", file}, folder);
        p->session.nextPhase();
        (void)p->session.markActed(p->session.firstDue());
        p->journal()->flush();
        return true;
    }();
    (void)left;
    const ModalRunner before = setModalRunner([](QDialog&) { return int(QMessageBox::Yes); });
    for (auto _ : state) {
        auto p = restoring ? made({"orvanel"}, folder)
                           : made(state.range(0) == 2 ? std::vector<std::string>{"orvanel"}
                                                      : std::vector<std::string>{"orvanel", file});
        show(*p);
        if (state.range(0) == 2) {
            // The floor of a start with a roster: an empty start, then a
            // Load of the same file through the button's path.
            (void)p->session.load(file);
            settle();
        }
        state.PauseTiming();
        p.reset();
        settle();
        state.ResumeTiming();
    }
    setModalRunner(before);
}
BENCHMARK(BM_Start)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// The line above the board's grid, read again at every change, on a full
// roster with the board open: the one due found first (0); all of the
// phase's actors acted (1) or all but the last, who holds (2), where the
// line reads past every actor to say so. Worded and its label repainted,
// against the same reading of the combat's account on a bare tracker.
void BM_TurnHeadline(benchmark::State& state)
{
    const auto kind = state.range(0);
    Program& p = shown(Chart);
    auto bare = bareTracker(p.session.tracker());
    Tracker& tracker = testing::mutableTracker(p.session);
    const std::vector<int> actors = tracker.phaseOrderLines();
    std::vector<std::pair<int, Combatant>> kept;
    if (kind != 0) {
        for (std::size_t i = 0; i < actors.size(); ++i) {
            const int line = actors[i];
            kept.emplace_back(line, tracker.combat().at(line));
            const bool holds = kind == 2 && i + 1 == actors.size();
            (void)(holds ? tracker.hold(line) : tracker.markActed(line));
            (void)(holds ? bare->hold(line) : bare->markActed(line));
        }
    }
    auto* label = p.turnChart().findChild<QLabel*>(QStringLiteral("turnLabel"));
    settle();
    double stepSeconds = 0;
    double floorSeconds = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        {
            // What the line needs to know, in the order it asks.
            const CombatAccount account(*bare);
            const int next = account.next();
            benchmark::DoNotOptimize(next);
            if (next < 0 && account.holders(4).empty())
                benchmark::DoNotOptimize(account.allActed());
        }
        const auto t1 = Clock::now();
        const QString line = turnHeadline(p.session);
        if (label->text() != line)
            label->setText(line);
        label->repaint();
        const auto t2 = Clock::now();
        floorSeconds += seconds(t0, t1);
        stepSeconds += seconds(t1, t2);
    }
    report(state, stepSeconds, floorSeconds);
    state.SetLabel(label->text().toStdString());
    // The program as it was, for whatever runs after.
    for (auto& [line, combatant] : kept)
        tracker.putCombatant(line, std::move(combatant));
    settle();
}
BENCHMARK(BM_TurnHeadline)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void printTurnHeadline(const orvanel::bench::RatioReporter& reporter)
{
    // The line is worded and painted at every change: on a full roster it
    // stays within a millisecond, a sixteenth of a frame, whatever it has
    // to read past.
    std::printf("\nThe line above the board's grid, a full roster, the board open, against the account's reading:\n");
    const char* kinds[] = {"one due", "all have acted", "one holds after all acted"};
    for (int kind = 0; kind < 3; ++kind) {
        const std::string name = "BM_TurnHeadline/" + std::to_string(kind);
        const double step = reporter.counter(name, "step_ms");
        const double floor = reporter.counter(name, "floor_ms");
        std::printf("  %-62s %6.3f ms  goal <= 1 ms  %-6s  (its floor %.3f ms)\n",
            (std::string("The line, ") + kinds[kind]).c_str(), step, verdict(step <= 1.0), floor);
    }
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    orvanel::bench::runThenPrint(argc, argv, [](const orvanel::bench::RatioReporter& reporter) {
        printRatios(reporter);
        printTurnHeadline(reporter);
    });
    // The windows go before the application they were made in.
    forgetPrograms();
    journaled.clear();
    return 0;
}
