// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

// What the user waits for on a full roster, against the work beneath it.
// Every window step is timed until the application is idle again: every
// posted and timer event it left run (the lists' sliced layouts included)
// and the windows painted. Each step and its floor, the same work on a bare
// tracker, take turns in one loop, so that the machine's noise falls on
// both. Files read are shuffled, as a hand-made roster is.
#include "core/Random.h"
#include "core/RosterLine.h"
#include "core/Tracker.h"
#include "files/LineSplitter.h"
#include "files/RosterFile.h"
#include "session/Journal.h"
#include "session/RosterEdits.h"
#include "ui/IdleTeller.h"
#include "ui/Modal.h"
#include "ui/Program.h"

#include "bench/Ratios.h"
#include "tests/SessionProbe.h"

#include <benchmark/benchmark.h>

#include <QAbstractEventDispatcher>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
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
using orvanel::testing::MutableTracker;

namespace {

constexpr int kFull = Tracker::kMaxLines;
using Clock = std::chrono::steady_clock;

std::vector<std::string> MakeLines(int count, std::uint32_t seed = 42)
{
    std::mt19937 gen(seed);
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i) {
        // Every Speed alike: about 20,000 of a full roster act in a phase.
        const int speed = static_cast<int>(gen() % 12) + 1;
        const int dexterity = static_cast<int>(gen() % 255) + 1;
        lines.push_back(
            MakeRosterLine(speed, dexterity, "Character " + std::to_string(seed) + "-" + std::to_string(i)));
    }
    return lines;
}

// A roster in no order, as one typed by hand.
std::vector<std::string> Shuffled(std::vector<std::string> lines, std::uint32_t seed)
{
    std::shuffle(lines.begin(), lines.end(), std::mt19937(seed));
    return lines;
}

// A roster file of that kind.
std::string ShuffledFile(const QTemporaryDir& dir, const char* name, std::uint32_t seed)
{
    const std::vector<std::string> lines = Shuffled(MakeLines(kFull, seed), seed + 1);
    const std::string path = dir.filePath(QString::fromLatin1(name)).toStdString();
    std::ofstream file(path, std::ios::binary);
    for (const auto& line : lines)
        file << line << "\r\n";
    return path;
}

// Until the application is idle: whatever the step posted or started runs,
// timers due soon included, and what it made dirty is painted.
void Settle()
{
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    for (int quiet = 0; quiet < 2;) {
        QCoreApplication::sendPostedEvents();
        if (dispatcher->processEvents(QEventLoop::AllEvents)) {
            quiet = 0;
        } else if (TimerDueSoon()) {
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
unsigned char Folded(char c)
{
    const auto u = static_cast<unsigned char>(c);
    if ((u >= 'A' && u <= 'Z') || (u >= 0xC0 && u <= 0xDE && u != 0xD7))
        return static_cast<unsigned char>(u + 32);
    if (u == 0x8A || u == 0x8C || u == 0x8E)
        return static_cast<unsigned char>(u + 16);
    return u == 0x9F ? 0xFF : u;
}

std::vector<std::string> ReadSplitSort(const std::string& path)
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
            if (Folded(a[i]) != Folded(b[i]))
                return Folded(a[i]) < Folded(b[i]);
        return a.size() < b.size();
    });
    return lines;
}

// The program as the user starts it, its ties drawn from the same seed each
// time; with its journal in a folder of the bench's, when one is named.
std::unique_ptr<Program> Made(
    const std::vector<std::string>& arguments = {"orvanel"}, const std::optional<FileName>& journal = std::nullopt)
{
    return std::make_unique<Program>(arguments, std::make_unique<SeededRandom>(1), journal);
}

// Its main window shown, settled.
void Show(Program& program)
{
    program.mainWindow.show();
    Settle();
}

// The same, given a roster first.
void ShowWith(Program& program, const std::vector<std::string>& lines)
{
    MutableTracker(program.session).AddLines(lines);
    MutableTracker(program.session).Recompute();
    Show(program);
}

// Gone before the application is.
std::map<int, std::unique_ptr<Program>> programs;
std::map<int, std::unique_ptr<Program>> journaled;

// Which windows are open beside the main window.
enum Beside { kAlone = 0, kChart = 1, kPlayersView = 2 };

// The program with a full roster, settled; with the Turn Chart or the
// Players' View open, or neither.
Program& Shown(int beside)
{
    auto& program = programs[beside];
    if (!program) {
        program = Made();
        ShowWith(*program, Shuffled(MakeLines(kFull), 7));
        if (beside == kChart)
            program->turnChart().open();
        if (beside == kPlayersView) {
            program->playersView().open();
            program->playersView().resize(1920, 1080);
        }
        Settle();
    }
    return *program;
}

// A bare tracker in the program's state: the same roster, the same phase
// and orders built; the floor's own work.
std::unique_ptr<Tracker> Bare(const Program& p)
{
    auto tracker = std::make_unique<Tracker>(std::make_unique<SeededRandom>(1));
    tracker->AssignLines(p.session.tracker().Roster().Lines());
    tracker->Recompute();
    while (tracker->Phase() != p.session.tracker().Phase())
        tracker->NextPhase();
    return tracker;
}

double Seconds(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

// A step's time against its floor's, as the benchmark's counters: "ratio",
// and each one's milliseconds an iteration.
void Report(benchmark::State& state, double stepSeconds, double floorSeconds)
{
    state.counters["ratio"] = stepSeconds / floorSeconds;
    state.counters["step_ms"] = 1e3 * stepSeconds / static_cast<double>(state.iterations());
    state.counters["floor_ms"] = 1e3 * floorSeconds / static_cast<double>(state.iterations());
}

// Runs the floor, then the step until settled, in turn; the ratio of their
// times is the benchmark's counter "ratio".
template <class Step, class Floor> void InTurn(benchmark::State& state, Step step, Floor floor)
{
    double stepSeconds = 0;
    double floorSeconds = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        floor();
        const auto t1 = Clock::now();
        step();
        Settle();
        const auto t2 = Clock::now();
        floorSeconds += Seconds(t0, t1);
        stepSeconds += Seconds(t1, t2);
    }
    Report(state, stepSeconds, floorSeconds);
}

long ResidentKilobytes()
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
    static const std::string files[2] = {ShuffledFile(dir, "m1.orv", 21), ShuffledFile(dir, "m2.orv", 22)};
    for (auto _ : state) {
        const auto p = Made();
        Show(*p);
        const long before = ResidentKilobytes();
        for (int i = 0; i < 100; ++i) {
            (void)p->session.load(files[i % 2]);
            Settle();
        }
        state.counters["rss_mb"] = static_cast<double>(ResidentKilobytes()) / 1024.0;
        state.counters["grown_mb"] = static_cast<double>(ResidentKilobytes() - before) / 1024.0;
    }
}
BENCHMARK(BM_HistoryMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

void Press(QWidget& window, const char* button)
{
    window.findChild<QPushButton*>(QString::fromLatin1(button))->click();
}

void BM_NextPhase(benchmark::State& state)
{
    Program& p = Shown(static_cast<int>(state.range(0)));
    auto bare = Bare(p);
    InTurn(
        state, [&] { Press(p.mainWindow, "nextPhaseButton"); }, [&] { bare->NextPhase(); });
}
BENCHMARK(BM_NextPhase)->Arg(kAlone)->Arg(kChart)->Arg(kPlayersView)->Unit(benchmark::kMillisecond);

void BM_Reset(benchmark::State& state)
{
    Program& p = Shown(state.range(0) != 0);
    auto bare = Bare(p);
    InTurn(
        state, [&] { Press(p.mainWindow, "resetButton"); }, [&] { bare->ResetPhase(); });
}
BENCHMARK(BM_Reset)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A click in the order list shows the order before, and the next one the
// order of the phase. The toggle builds nothing: its floor is a swap of two
// lists of names and a repaint of the list.
void BM_Toggle(benchmark::State& state)
{
    Program& p = Shown(state.range(0) != 0);
    auto* list = p.mainWindow.findChild<QAbstractItemView*>(QStringLiteral("orderList"));
    Order shown = p.session.tracker().PhaseOrder();
    Order hidden = p.session.tracker().PreviousOrder();
    InTurn(
        state, [&] { list->selectionModel()->select(list->model()->index(0, 0), QItemSelectionModel::ClearAndSelect); },
        [&] {
            shown.swap(hidden);
            list->viewport()->repaint();
        });
}
BENCHMARK(BM_Toggle)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A roster command, its undo and its redo through the session, each timed
// settled against the same command, undo and redo of its change on a bare
// tracker, each with its recompute. Range: the command, and the chart.
enum Command { kAdd, kDelete, kEdit };
enum Stage { kDo, kUndo, kRedo };

void BM_RosterCommand(benchmark::State& state)
{
    const auto command = static_cast<Command>(state.range(0));
    const auto stage = static_cast<Stage>(state.range(1));
    Program& p = Shown(state.range(2) != 0);
    auto bare = Bare(p);
    History* history = p.session.history();
    RosterChange change;
    const auto doIt = [&] {
        switch (command) {
        case kAdd:
            p.session.addCharacter("Newcomer", 7, 14);
            break;
        case kDelete:
            p.session.deleteCharacter(kFull / 2);
            break;
        case kEdit:
            p.session.editCharacter(kFull / 2, "Edited", 7, 14);
            break;
        }
    };
    const auto floorDo = [&] {
        change = {};
        switch (command) {
        case kAdd:
            AddCharacter(*bare, "Newcomer", 7, 14, &change);
            break;
        case kDelete:
            DeleteCharacter(*bare, kFull / 2, &change);
            break;
        case kEdit:
            ReplaceCharacter(*bare, kFull / 2, "Edited", 7, 14, &change);
            break;
        }
    };
    double stepSeconds = 0;
    double floorSeconds = 0;
    // The roster full less one, so that an Add fits, in both.
    if (command == kAdd && p.session.tracker().LineCount() == kFull) {
        p.session.deleteCharacter(0);
        Settle();
    }
    while (bare->LineCount() > p.session.tracker().LineCount())
        bare->DeleteLine(0);
    for (auto _ : state) {
        // Each turn: do, undo, redo, then back untimed; only the stage
        // asked for is timed.
        Clock::time_point t[4];
        std::function<void()> steps[3] = {doIt, [&] { history->undo(); }, [&] { history->redo(); }};
        std::function<void()> floors[3]
            = {floorDo, [&] { UndoChange(*bare, change); }, [&] { RedoChange(*bare, change); }};
        for (int s = 0; s < 3; ++s) {
            if (s == stage) {
                t[0] = Clock::now();
                floors[s]();
                t[1] = Clock::now();
                steps[s]();
                Settle();
                t[2] = Clock::now();
                floorSeconds += Seconds(t[0], t[1]);
                stepSeconds += Seconds(t[1], t[2]);
            } else {
                state.PauseTiming();
                floors[s]();
                steps[s]();
                Settle();
                state.ResumeTiming();
            }
        }
        state.PauseTiming();
        history->undo();
        UndoChange(*bare, change);
        Settle();
        state.ResumeTiming();
    }
    Report(state, stepSeconds, floorSeconds);
}
BENCHMARK(BM_RosterCommand)
    ->ArgsProduct({{kAdd, kDelete, kEdit}, {kDo, kUndo, kRedo}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// A mark and a hold on the character first due, through the session, until
// settled; the floor is the rule on a bare tracker and a repaint of the
// order list, where the mark shows.
void BM_CombatRule(benchmark::State& state)
{
    const bool hold = state.range(0) != 0;
    Program& p = Shown(state.range(1) != 0);
    auto bare = Bare(p);
    History* history = p.session.history();
    auto* list = p.mainWindow.findChild<QAbstractItemView*>(QStringLiteral("orderList"));
    double stepSeconds = 0;
    double floorSeconds = 0;
    for (auto _ : state) {
        const int line = p.session.firstDue();
        const int bareLine = bare->PhaseOrderLines().front();
        const auto t0 = Clock::now();
        (void)(hold ? bare->Hold(bareLine) : bare->MarkActed(bareLine));
        list->viewport()->repaint();
        // Timed until idle as the step is: finding that out is no part of
        // the step's own cost.
        Settle();
        const auto t1 = Clock::now();
        (void)(hold ? p.session.hold(line) : p.session.markActed(line));
        Settle();
        const auto t2 = Clock::now();
        floorSeconds += Seconds(t0, t1);
        stepSeconds += Seconds(t1, t2);
        state.PauseTiming();
        history->undo();
        bare->PutCombatant(bareLine, Combatant{});
        Settle();
        state.ResumeTiming();
    }
    Report(state, stepSeconds, floorSeconds);
}
BENCHMARK(BM_CombatRule)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

// Load through the same path as the button (read, split, sort, recompute,
// the history's record, the windows following), of two shuffled full
// rosters in turn, against reading, splitting and sorting the file plainly.
void BM_Load(benchmark::State& state)
{
    Program& p = Shown(state.range(0) != 0);
    static QTemporaryDir dir;
    static const std::string files[2] = {ShuffledFile(dir, "a.orv", 11), ShuffledFile(dir, "b.orv", 12)};
    int which = 0;
    InTurn(
        state,
        [&] {
            (void)p.session.load(files[which]);
            which = 1 - which;
        },
        [&] { benchmark::DoNotOptimize(ReadSplitSort(files[which]).data()); });
}
BENCHMARK(BM_Load)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The open windows painted with nothing changed: what a step that changes
// what they show pays at least. Range: 0 the main window whole, 1 with the
// Turn Chart whole beside it, 2 with the Players' View, 3 two rows of the
// board alone (a mark: its row, and that of the one due next), 4 the board
// whole alone (a hold, which moves the rows in view).
enum Painted { kMainWhole = 0, kWithChart = 1, kWithPlayersView = 2, kBoardRows = 3, kBoardWhole = 4 };

void BM_Repaint(benchmark::State& state)
{
    const auto painted = static_cast<Painted>(state.range(0));
    Program& p = Shown(painted == kWithPlayersView ? kPlayersView : painted == kMainWhole ? kAlone : kChart);
    auto* table = p.turnChart().findChild<QTableView*>(QStringLiteral("chart"));
    for (auto _ : state) {
        if (painted <= kWithPlayersView)
            p.mainWindow.update();
        if (painted == kWithChart || painted == kBoardWhole)
            p.turnChart().update();
        if (painted == kWithPlayersView)
            p.playersView().update();
        if (painted == kBoardRows)
            for (const int row : {0, 1}) {
                const int top = table->rowViewportPosition(row);
                table->viewport()->update(0, top, table->viewport()->width(), table->rowHeight(row));
                table->verticalHeader()->viewport()->update(
                    0, top, table->verticalHeader()->width(), table->rowHeight(row));
            }
        Settle();
    }
}
BENCHMARK(BM_Repaint)->DenseRange(kMainWhole, kBoardWhole)->Unit(benchmark::kMillisecond);

// Edit Characters opened on a full roster, until settled: an honest figure,
// with no floor of its own.
void BM_OpenEditCharacters(benchmark::State& state)
{
    Program& p = Shown(false);
    for (auto _ : state) {
        p.editCharacters.show();
        Settle();
        state.PauseTiming();
        p.editCharacters.hide();
        Settle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenEditCharacters)->Unit(benchmark::kMillisecond);

// The journal's part of a change on the window's thread: the parts the
// change touched put in the journal's bytes, once for the burst of changes
// a tenth of a second gathers. Against the change itself, settled. Range:
// 0 a mark on a roster of ten; on a full one 1 a mark, 2 Next Phase, 3 Add
// (into the roster full but one, undone after each).
void BM_JournalRecord(benchmark::State& state)
{
    const int kind = static_cast<int>(state.range(0));
    static QTemporaryDir dir;
    auto& program = journaled[kind];
    if (!program) {
        program = Made({"orvanel"}, dir.filePath(QString::number(kind)).toStdString());
        ShowWith(*program, Shuffled(MakeLines(kind == 0 ? 10 : kind == 3 ? kFull - 1 : kFull), 7));
        program->journal()->flush();
    }
    Session& session = program->session;
    double change = 0;
    double record = 0;
    int added = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        if (kind <= 1)
            (void)session.markActed(session.firstDue() >= 0 ? session.firstDue() : 0);
        else if (kind == 2)
            session.nextPhase();
        else
            session.addCharacter("Added " + std::to_string(added++), 5, 100);
        Settle();
        const auto t1 = Clock::now();
        program->journal()->record();
        const auto t2 = Clock::now();
        change += Seconds(t0, t1);
        record += Seconds(t1, t2);
        state.PauseTiming();
        if (kind == 3) {
            session.history()->undo();
            Settle();
        }
        program->journal()->flush();
        state.ResumeTiming();
    }
    state.counters["record_ms"] = 1e3 * record / static_cast<double>(state.iterations());
    state.counters["change_ms"] = 1e3 * change / static_cast<double>(state.iterations());
}
BENCHMARK(BM_JournalRecord)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// The write off the window's thread, synced, of a full roster's record:
// what stands between a change and the disk besides the tenth of a second.
void BM_JournalWrite(benchmark::State& state)
{
    static QTemporaryDir dir;
    const StoreChange whole = WholeSession(Shown(kAlone).session, 0, false);
    SessionStore store(dir.filePath("bench.journal").toStdString());
    for (auto _ : state)
        store.apply(whole);
}
BENCHMARK(BM_JournalWrite)->Unit(benchmark::kMillisecond);

// A start that restores a full roster's journal left by a crash (answered
// at once), against a start with the same roster's file named, each until
// the window is shown and idle.
void BM_Start(benchmark::State& state)
{
    const bool restoring = state.range(0) != 0;
    static QTemporaryDir dir;
    static const std::string file = ShuffledFile(dir, "start.orv", 31);
    static const std::string folder = dir.filePath("journal").toStdString();
    static const bool left = [] {
        // A crash: the program ends without Exit, its journal left behind.
        const auto p = Made({"orvanel", file}, folder);
        p->session.nextPhase();
        (void)p->session.markActed(p->session.firstDue());
        p->journal()->flush();
        return true;
    }();
    (void)left;
    const ModalRunner before = SetModalRunner([](QDialog&) { return int(QMessageBox::Yes); });
    for (auto _ : state) {
        auto p = restoring ? Made({"orvanel"}, folder) : Made({"orvanel", file});
        Show(*p);
        state.PauseTiming();
        p.reset();
        Settle();
        state.ResumeTiming();
    }
    SetModalRunner(before);
}
BENCHMARK(BM_Start)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A step against its floor; with another window open, against its floor
// and a repaint of the visible cells the step changed, whose own cost is
// printed beside it.
struct Goal {
    std::string what;
    std::string benchmark;
    std::string repaint; // the BM_Repaint of the cells it changed; empty: none
    double goal = 1.5;
};

void PrintRatios(const orvanel::bench::RatioReporter& reporter)
{
    const std::string chartWhole = "BM_Repaint/" + std::to_string(kWithChart);
    std::vector<Goal> goals = {
        {"Next Phase vs the tracker's step", "BM_NextPhase/0", ""},
        {"Next Phase, Turn Chart open", "BM_NextPhase/1", chartWhole},
        {"Next Phase, Players' View open (1920 x 1080)", "BM_NextPhase/2",
            "BM_Repaint/" + std::to_string(kWithPlayersView)},
        {"Reset vs the tracker's step", "BM_Reset/0", ""},
        {"Reset, Turn Chart open", "BM_Reset/1", chartWhole},
        {"the toggle vs a swap of two lists and a repaint", "BM_Toggle/0", ""},
        // The board shows no order: the toggle changes nothing on it.
        {"the toggle, Turn Chart open", "BM_Toggle/1", ""},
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
    goals.push_back({"Load, Turn Chart open", "BM_Load/1", chartWhole});
    // A mark and a hold: their floors repaint the order list already; on
    // the board a mark changes two rows, a hold every row in view.
    const char* rules[] = {"Acted", "Hold"};
    for (int chart = 0; chart < 2; ++chart)
        for (int rule = 0; rule < 2; ++rule)
            goals.push_back({std::string(rules[rule]) + " vs the rule and a repaint of the list"
                    + (chart ? ", Turn Chart open" : ""),
                "BM_CombatRule/" + std::to_string(rule) + "/" + std::to_string(chart),
                !chart ? "" : "BM_Repaint/" + std::to_string(rule == 0 ? kBoardRows : kBoardWhole)});
    std::printf("\nA full roster (%d lines, shuffled), each step timed until the application is idle again,\n"
                "against its floor in the same loop; with another window open, against the floor and a\n"
                "repaint of the cells in view that the step changed:\n",
        kFull);
    for (const Goal& g : goals) {
        const double step = reporter.Counter(g.benchmark, "step_ms");
        const double floor = reporter.Counter(g.benchmark, "floor_ms");
        const double repaint = g.repaint.empty() ? 0.0 : 1e3 * reporter.Seconds(g.repaint);
        const double value = step / (floor + repaint);
        std::printf("  %-62s %6.2f  goal <= %.1f  %-6s  (%.2f ms against %.2f ms", g.what.c_str(), value, g.goal,
            value <= g.goal ? "met" : "MISSED", step, floor);
        if (!g.repaint.empty())
            std::printf(" + repaint %.2f ms", repaint);
        std::printf(")\n");
    }
    std::printf("  %-62s %6.2f ms  (a figure with no floor and no goal)\n", "Opening Edit Characters, settled",
        1e3 * reporter.Seconds("BM_OpenEditCharacters"));
    {
        std::printf("\nThe session's journal:\n");
        const char* kinds[] = {"Journal of a mark, 10 lines, on the window's thread",
            "Journal of a mark, full roster, on the window's thread", "Journal of Next Phase, full roster",
            "Journal of an Add, full roster"};
        for (int kind = 0; kind < 4; ++kind) {
            const std::string name = "BM_JournalRecord/" + std::to_string(kind);
            const double ms = reporter.Counter(name, "record_ms");
            const double change = reporter.Counter(name, "change_ms");
            std::printf("  %-62s %6.2f ms  goal <= 2 ms  %s  (the change itself %.2f ms)\n", kinds[kind], ms,
                ms <= 2.0 ? "met" : "MISSED", change);
        }
        const double write = 1e3 * reporter.Seconds("BM_JournalWrite");
        std::printf("  %-62s %6.2f ms  off the window's thread; + 100 ms gathering <= 500 ms  %s\n",
            "Writing a full roster's record, synced", write, write + 100 <= 500 ? "met" : "MISSED");
        const double load = 1e3 * reporter.Seconds("BM_Start/0");
        const double restore = 1e3 * reporter.Seconds("BM_Start/1");
        std::printf("  %-62s %6.2f  goal <= 1.3  %s  (%.1f ms against %.1f ms)\n",
            "Start restoring a full roster's journal vs start loading its file", restore / load,
            restore <= 1.3 * load ? "met" : "MISSED", restore, load);
    }
    const double rss = reporter.Counter("BM_HistoryMemory/iterations:1", "rss_mb");
    std::printf("  %-62s %6.1f MB  goal <= 80  %s  (grew %.1f MB)\n",
        "The bench's own memory after 100 Loads (the program's: bench-keys)", rss, rss <= 80 ? "met" : "MISSED",
        reporter.Counter("BM_HistoryMemory/iterations:1", "grown_mb"));
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    orvanel::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintRatios(reporter);
    programs.clear();
    journaled.clear();
    benchmark::Shutdown();
    return 0;
}
