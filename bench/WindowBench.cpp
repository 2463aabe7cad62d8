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
#include "core/Random.h"
#include "core/RosterLine.h"
#include "core/Tracker.h"
#include "files/LineSplitter.h"
#include "files/RosterFile.h"
#include "session/Journal.h"
#include "session/RosterEdits.h"
#include "ui/board/TurnHeadline.h"
#include "ui/dialogs/Modal.h"
#include "ui/main/IdleTeller.h"
#include "ui/main/Program.h"

#include "bench/Ratios.h"
#include "tests/support/SessionProbe.h"

#include <benchmark/benchmark.h>

#include <QAbstractEventDispatcher>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <random>
#include <unistd.h>

using namespace orvanel;
using orvanel::bench::verdict;
using orvanel::testing::mutableTracker;

namespace {

constexpr int kFull = Tracker::kMaxLines;
using Clock = std::chrono::steady_clock;

std::vector<std::string> makeLines(int count, std::uint32_t seed = 42)
{
    std::mt19937 gen(seed);
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i) {
        // Every Speed alike: about 20,000 of a full roster act in a phase.
        const int speed = static_cast<int>(gen() % 12) + 1;
        const int dexterity = static_cast<int>(gen() % 255) + 1;
        lines.push_back(
            makeRosterLine(speed, dexterity, "Character " + std::to_string(seed) + "-" + std::to_string(i)));
    }
    return lines;
}

// A roster in no order, as one typed by hand.
std::vector<std::string> shuffled(std::vector<std::string> lines, std::uint32_t seed)
{
    std::shuffle(lines.begin(), lines.end(), std::mt19937(seed));
    return lines;
}

// A roster file of that kind.
std::string shuffledFile(const QTemporaryDir& dir, const char* name, std::uint32_t seed)
{
    const std::vector<std::string> lines = shuffled(makeLines(kFull, seed), seed + 1);
    const std::string path = dir.filePath(QString::fromLatin1(name)).toStdString();
    std::ofstream file(path, std::ios::binary);
    for (const auto& line : lines)
        file << line << "\r\n";
    return path;
}

// Until the application is idle: whatever the step posted or started runs,
// timers due soon included, and what it made dirty is painted.
void settle()
{
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    for (int quiet = 0; quiet < 2;) {
        QCoreApplication::sendPostedEvents();
        if (dispatcher->processEvents(QEventLoop::AllEvents)) {
            quiet = 0;
        } else if (timerDueSoon()) {
            // Waits for the timer, which is the step's own work.
            dispatcher->processEvents(QEventLoop::WaitForMoreEvents);
            quiet = 0;
        } else {
            ++quiet;
        }
    }
}

// The plain floor of a Load: read the file, one string per line, a stable
// sort with a case-blind compare (A-Z and the Windows-1252 capitals taken
// as their small letters).
unsigned char folded(char c)
{
    const auto u = static_cast<unsigned char>(c);
    if ((u >= 'A' && u <= 'Z') || (u >= 0xC0 && u <= 0xDE && u != 0xD7))
        return static_cast<unsigned char>(u + 32);
    if (u == 0x8A || u == 0x8C || u == 0x8E)
        return static_cast<unsigned char>(u + 16);
    return u == 0x9F ? 0xFF : u;
}

std::vector<std::string> readSplitSort(const std::string& path)
{
    std::string bytes;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    char buffer[65536];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, static_cast<std::size_t>(n));
    close(fd);
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t end = bytes.find('\r', at);
        lines.emplace_back(bytes, at, end - at);
        at = end + 2;
    }
    std::stable_sort(lines.begin(), lines.end(), [](const std::string& a, const std::string& b) {
        const std::size_t n = std::min(a.size(), b.size());
        for (std::size_t i = 0; i < n; ++i)
            if (folded(a[i]) != folded(b[i]))
                return folded(a[i]) < folded(b[i]);
        return a.size() < b.size();
    });
    return lines;
}

// The program as the user starts it, its ties drawn from the same seed each
// time; with its journal in a folder of the bench's, when one is named.
std::unique_ptr<Program> made(
    const std::vector<std::string>& arguments = {"orvanel"}, const std::optional<FileName>& journal = std::nullopt)
{
    return std::make_unique<Program>(arguments, std::make_unique<SeededRandom>(1), journal);
}

// Its main window shown, settled.
void show(Program& program)
{
    program.mainWindow.show();
    settle();
}

// The same, given a roster first.
void showWith(Program& program, const std::vector<std::string>& lines)
{
    mutableTracker(program.session).addLines(lines);
    mutableTracker(program.session).recompute();
    show(program);
}

// Gone before the application is.
std::map<int, std::unique_ptr<Program>> programs;
std::map<int, std::unique_ptr<Program>> journaled;

// Which windows are open beside the main window.
enum Beside { Alone = 0, Chart = 1, PlayersView = 2 };

// The program with a full roster, settled; with the Turn Chart or the
// Players' View open, or neither.
Program& shown(int beside)
{
    auto& program = programs[beside];
    if (!program) {
        program = made();
        showWith(*program, shuffled(makeLines(kFull), 7));
        if (beside == Chart)
            program->turnChart().open();
        if (beside == PlayersView) {
            program->playersView().open();
            program->playersView().resize(1920, 1080);
        }
        settle();
    }
    return *program;
}

// A bare tracker in the program's state: the same roster, the same phase
// and orders built; the floor's own work.
std::unique_ptr<Tracker> bareTracker(const Program& p)
{
    auto tracker = std::make_unique<Tracker>(std::make_unique<SeededRandom>(1));
    tracker->assignLines(p.session.tracker().roster().lines());
    tracker->recompute();
    while (tracker->phase() != p.session.tracker().phase())
        tracker->nextPhase();
    return tracker;
}

double seconds(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

// A step's time against its floor's, as the benchmark's counters: "ratio",
// and each one's milliseconds an iteration.
void report(benchmark::State& state, double stepSeconds, double floorSeconds)
{
    state.counters["ratio"] = stepSeconds / floorSeconds;
    state.counters["step_ms"] = 1e3 * stepSeconds / static_cast<double>(state.iterations());
    state.counters["floor_ms"] = 1e3 * floorSeconds / static_cast<double>(state.iterations());
}

// Runs the floor, then the step until settled, in turn; the ratio of their
// times is the benchmark's counter "ratio".
template <class Step, class Floor> void inTurn(benchmark::State& state, Step step, Floor floor)
{
    double stepSeconds = 0;
    double floorSeconds = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        floor();
        const auto t1 = Clock::now();
        step();
        settle();
        const auto t2 = Clock::now();
        floorSeconds += seconds(t0, t1);
        stepSeconds += seconds(t1, t2);
    }
    report(state, stepSeconds, floorSeconds);
}

long residentKilobytes()
{
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word)
        if (word == "VmRSS:") {
            long kb = 0;
            status >> kb;
            return kb;
        }
    return 0;
}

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

void press(QWidget& window, const char* button)
{
    window.findChild<QPushButton*>(QString::fromLatin1(button))->click();
}

void BM_NextPhase(benchmark::State& state)
{
    Program& p = shown(static_cast<int>(state.range(0)));
    auto bare = bareTracker(p);
    inTurn(
        state, [&] { press(p.mainWindow, "nextPhaseButton"); }, [&] { bare->nextPhase(); });
}
BENCHMARK(BM_NextPhase)->Arg(Alone)->Arg(Chart)->Arg(PlayersView)->Unit(benchmark::kMillisecond);

void BM_Reset(benchmark::State& state)
{
    Program& p = shown(state.range(0) != 0);
    auto bare = bareTracker(p);
    inTurn(
        state, [&] { press(p.mainWindow, "resetButton"); }, [&] { bare->resetPhase(); });
}
BENCHMARK(BM_Reset)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A click in the order list shows the order before, and the next one the
// order of the phase. The toggle builds nothing: its floor is a swap of two
// lists of names, and the list's rows in view and the caption, which both
// change, painted once each.
void BM_Toggle(benchmark::State& state)
{
    Program& p = shown(state.range(0) != 0);
    // An order before to show, whichever benchmarks ran first: without one
    // a click changes nothing.
    if (p.session.tracker().previousOrder().empty()) {
        press(p.mainWindow, "nextPhaseButton");
        settle();
    }
    auto* list = p.mainWindow.findChild<QAbstractItemView*>(QStringLiteral("orderList"));
    auto* caption = p.mainWindow.findChild<QWidget*>(QStringLiteral("phaseLabel"));
    Order shown = p.session.tracker().phaseOrder();
    Order hidden = p.session.tracker().previousOrder();
    inTurn(
        state, [&] { list->selectionModel()->select(list->model()->index(0, 0), QItemSelectionModel::ClearAndSelect); },
        [&] {
            shown.swap(hidden);
            list->viewport()->repaint();
            caption->repaint();
        });
}
BENCHMARK(BM_Toggle)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A roster command, its undo and its redo through the session, each timed
// settled against the same command, undo and redo of its change on a bare
// tracker, each with its recompute. Range: the command, and the chart.
enum Command { Add, Delete, Edit };
enum Stage { Do, Undo, Redo };

void BM_RosterCommand(benchmark::State& state)
{
    const auto command = static_cast<Command>(state.range(0));
    const auto stage = static_cast<Stage>(state.range(1));
    Program& p = shown(state.range(2) != 0);
    auto bare = bareTracker(p);
    History* history = p.session.history();
    RosterChange change;
    const auto doIt = [&] {
        switch (command) {
        case Add:
            p.session.addCharacter("Newcomer", 7, 14);
            break;
        case Delete:
            p.session.deleteCharacter(kFull / 2);
            break;
        case Edit:
            p.session.editCharacter(kFull / 2, "Edited", 7, 14);
            break;
        }
    };
    const auto floorDo = [&] {
        change = {};
        switch (command) {
        case Add:
            addCharacter(*bare, "Newcomer", 7, 14, &change);
            break;
        case Delete:
            deleteCharacter(*bare, kFull / 2, &change);
            break;
        case Edit:
            replaceCharacter(*bare, kFull / 2, "Edited", 7, 14, &change);
            break;
        }
    };
    double stepSeconds = 0;
    double floorSeconds = 0;
    // The roster full less one, so that an Add fits, in both.
    if (command == Add && p.session.tracker().lineCount() == kFull) {
        p.session.deleteCharacter(0);
        settle();
    }
    while (bare->lineCount() > p.session.tracker().lineCount())
        bare->deleteLine(0);
    for (auto _ : state) {
        // Each turn: do, undo, redo, then back untimed; only the stage
        // asked for is timed.
        Clock::time_point t[4];
        std::function<void()> steps[3] = {doIt, [&] { history->undo(); }, [&] { history->redo(); }};
        std::function<void()> floors[3]
            = {floorDo, [&] { undoChange(*bare, change); }, [&] { redoChange(*bare, change); }};
        for (int s = 0; s < 3; ++s) {
            if (s == stage) {
                t[0] = Clock::now();
                floors[s]();
                t[1] = Clock::now();
                steps[s]();
                settle();
                t[2] = Clock::now();
                floorSeconds += seconds(t[0], t[1]);
                stepSeconds += seconds(t[1], t[2]);
            } else {
                state.PauseTiming();
                floors[s]();
                steps[s]();
                settle();
                state.ResumeTiming();
            }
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
    ->ArgsProduct({{Add, Delete, Edit}, {Do, Undo, Redo}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// A mark and a hold on the character first due, through the session, until
// settled; the floor is the rule on a bare tracker and a repaint of the
// order list, where the mark shows.
void BM_CombatRule(benchmark::State& state)
{
    const bool hold = state.range(0) != 0;
    Program& p = shown(state.range(1) != 0);
    auto bare = bareTracker(p);
    History* history = p.session.history();
    auto* list = p.mainWindow.findChild<QAbstractItemView*>(QStringLiteral("orderList"));
    double stepSeconds = 0;
    double floorSeconds = 0;
    for (auto _ : state) {
        const int line = p.session.firstDue();
        const int bareLine = bare->phaseOrderLines().front();
        const auto t0 = Clock::now();
        (void)(hold ? bare->hold(bareLine) : bare->markActed(bareLine));
        list->viewport()->repaint();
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
BENCHMARK(BM_CombatRule)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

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
// what they show pays at least. Range: 0 the main window whole, 1 with the
// Turn Chart whole beside it, 2 with the Players' View, 3 two rows of the
// board alone (a mark: its row, and that of the one due next), 4 the board
// whole alone (a hold, which moves the rows in view).
enum Painted { KMainWhole = 0, KWithChart = 1, KWithPlayersView = 2, KBoardRows = 3, KBoardWhole = 4 };

void BM_Repaint(benchmark::State& state)
{
    const auto painted = static_cast<Painted>(state.range(0));
    Program& p = shown(painted == KWithPlayersView ? PlayersView : painted == KMainWhole ? Alone : Chart);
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

// A step against its floor; with another window open, against its floor
// and a repaint of the visible cells the step changed, whose own cost is
// printed beside it.
struct Goal {
    std::string what;
    std::string benchmark;
    std::string repaint; // the BM_Repaint of the cells it changed; empty: none
    // The same step with no other window open: what the main window's own
    // part costs over its floor stands in the way of the figure beside it.
    std::string alone = {};
    double goal = 1.5;
};

void printRatios(const orvanel::bench::RatioReporter& reporter)
{
    const std::string chartWhole = "BM_Repaint/" + std::to_string(KWithChart);
    std::vector<Goal> goals = {
        {"Next Phase vs the tracker's step", "BM_NextPhase/0", ""},
        {"Next Phase, Turn Chart open", "BM_NextPhase/1", chartWhole, "BM_NextPhase/0"},
        {"Next Phase, Players' View open (1920 x 1080)", "BM_NextPhase/2",
            "BM_Repaint/" + std::to_string(KWithPlayersView), "BM_NextPhase/0"},
        {"Reset vs the tracker's step", "BM_Reset/0", ""},
        {"Reset, Turn Chart open", "BM_Reset/1", chartWhole, "BM_Reset/0"},
        {"the toggle vs a swap of two lists and a repaint", "BM_Toggle/0", ""},
        // The board shows no order: the toggle changes nothing on it.
        {"the toggle, Turn Chart open", "BM_Toggle/1", "", "BM_Toggle/0"},
    };
    const char* commands[] = {"Add", "Delete", "Make Edit"};
    const char* stages[] = {"", "Undo of ", "Redo of "};
    for (int chart = 0; chart < 2; ++chart)
        for (int c = 0; c < 3; ++c)
            for (int s = 0; s < 3; ++s)
                goals.push_back({std::string(stages[s]) + commands[c] + " vs command + recompute"
                        + (chart ? ", Turn Chart open" : ""),
                    "BM_RosterCommand/" + std::to_string(c) + "/" + std::to_string(s) + "/" + std::to_string(chart),
                    chart ? chartWhole : ""});
    goals.push_back({"Load through the button vs read + split + sort", "BM_Load/0", ""});
    goals.push_back({"Load, Turn Chart open", "BM_Load/1", chartWhole, "BM_Load/0"});
    // A mark and a hold: their floors repaint the order list already; on
    // the board a mark changes two rows, a hold every row in view.
    const char* rules[] = {"Acted", "Hold"};
    for (int chart = 0; chart < 2; ++chart)
        for (int rule = 0; rule < 2; ++rule)
            goals.push_back({std::string(rules[rule]) + " vs the rule and a repaint of the list"
                    + (chart ? ", Turn Chart open" : ""),
                "BM_CombatRule/" + std::to_string(rule) + "/" + std::to_string(chart),
                !chart ? "" : "BM_Repaint/" + std::to_string(rule == 0 ? KBoardRows : KBoardWhole),
                !chart ? "" : "BM_CombatRule/" + std::to_string(rule) + "/0"});
    std::printf("\nA full roster (%d lines, shuffled), each step timed until the application is idle again,\n"
                "against its floor in the same loop; with another window open, against the floor and a\n"
                "repaint of the cells in view that the step changed:\n",
        kFull);
    for (const Goal& g : goals) {
        const double step = reporter.counter(g.benchmark, "step_ms");
        const double floor = reporter.counter(g.benchmark, "floor_ms");
        const double repaint = g.repaint.empty() ? 0.0 : 1e3 * reporter.seconds(g.repaint);
        const double value = step / (floor + repaint);
        std::printf("  %-62s %6.2f  goal <= %.1f  %-6s  (%.2f ms against %.2f ms", g.what.c_str(), value, g.goal,
            verdict(value <= g.goal), step, floor);
        if (!g.repaint.empty())
            std::printf(" + repaint %.2f ms", repaint);
        if (!g.alone.empty())
            std::printf("; alone %.2f ms over its floor",
                reporter.counter(g.alone, "step_ms") - reporter.counter(g.alone, "floor_ms"));
        std::printf(")\n");
    }
    std::printf("  %-62s %6.2f ms  (a figure with no floor and no goal)\n", "Opening Edit Characters, settled",
        1e3 * reporter.seconds("BM_OpenEditCharacters"));
    {
        std::printf("\nThe session's journal:\n");
        const char* kinds[] = {"Journal of a mark, 10 lines, on the window's thread",
            "Journal of a mark, full roster, on the window's thread", "Journal of Next Phase, full roster",
            "Journal of an Add, full roster", "Journal of a Delete, full roster", "Journal of the toggle, full roster",
            "Journal of Reset, full roster", "Journal of Make Edit, full roster",
            "Journal of a Load, full roster (the whole record)"};
        for (int kind = 0; kind < 9; ++kind) {
            const std::string name = "BM_JournalRecord/" + std::to_string(kind);
            const double ms = reporter.counter(name, "record_ms");
            const double change = reporter.counter(name, "change_ms");
            std::printf("  %-62s %6.2f ms  goal <= 0.5 ms  %-6s  (%.0f %% of the step's %.2f ms)\n", kinds[kind], ms,
                verdict(ms <= 0.5), 100.0 * ms / std::max(ms + change, 1e-9), ms + change);
        }
        const double write = 1e3 * reporter.seconds("BM_JournalWrite");
        std::printf("  %-62s %6.2f ms  off the window's thread; + 100 ms gathering <= 500 ms  %s\n",
            "Writing a full roster's record, synced", write, verdict(write + 100 <= 500));
        const double load = 1e3 * reporter.seconds("BM_Start/0");
        const double restore = 1e3 * reporter.seconds("BM_Start/1");
        const double floor = 1e3 * reporter.seconds("BM_Start/2");
        std::printf("  %-62s %6.2f  goal <= 1.3  %s  (%.1f ms against %.1f ms)\n",
            "Start restoring a full roster's journal vs start loading its file", restore / load,
            verdict(restore <= 1.3 * load), restore, load);
        std::printf("  %-62s %6.2f  goal <= 1.0  %s  (%.1f ms against %.1f ms)\n",
            "Start restoring it vs an empty start and a Load of its file", restore / floor, verdict(restore <= floor),
            restore, floor);
        std::printf("  %-62s %6.2f  goal <= 1.3  %s  (%.1f ms against %.1f ms)\n",
            "Start with its file named vs an empty start and a Load of it", load / floor, verdict(load <= 1.3 * floor),
            load, floor);
    }
    const double rss = reporter.counter("BM_HistoryMemory/iterations:1", "rss_mb");
    std::printf("  %-62s %6.1f MB  goal <= 80  %s  (grew %.1f MB)\n",
        "The bench's own memory after 100 Loads (the program's: bench-keys)", rss, verdict(rss <= 80),
        reporter.counter("BM_HistoryMemory/iterations:1", "grown_mb"));
}

// The line above the board's grid, read again at every change, on a full
// roster with the board open: the one due found first (0); all of the
// phase's actors acted (1) or all but the last, who holds (2), where the
// line reads past every actor to say so. Worded and its label repainted,
// against the same reading of the combat's account on a bare tracker.
void BM_TurnHeadline(benchmark::State& state)
{
    const auto kind = state.range(0);
    Program& p = shown(Chart);
    auto bare = bareTracker(p);
    Tracker& tracker = mutableTracker(p.session);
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
    programs.clear();
    journaled.clear();
    return 0;
}
