// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

// The windows on a full roster against the work underneath them, on the
// offscreen platform: each step is timed until the window has painted, so
// a list that paints every row, not just the visible ones, shows here.
#include "core/Random.h"
#include "core/RosterLine.h"
#include "core/Tracker.h"
#include "ui/Program.h"

#include "bench/Ratios.h"

#include <benchmark/benchmark.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QItemSelectionModel>
#include <QPushButton>
#include <chrono>
#include <cstdio>
#include <map>
#include <random>

using namespace orvanel;

namespace {

constexpr int kFull = Tracker::kMaxLines;
constexpr int kSmall = 5;

std::vector<std::string> MakeLines(int count)
{
    std::mt19937 gen(42);
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i) {
        // Every Speed alike: about 20,000 of a full roster act in a phase.
        const int speed = static_cast<int>(gen() % 12) + 1;
        const int dexterity = static_cast<int>(gen() % 255) + 1;
        lines.push_back(MakeRosterLine(speed, dexterity, "Character " + std::to_string(i)));
    }
    return lines;
}

// Gone before the application is.
std::map<int, std::unique_ptr<Program>> programs;

Program& Shown(int lines)
{
    auto& program = programs[lines];
    if (!program) {
        program = std::make_unique<Program>(std::vector<std::string>{"orvanel"}, std::make_unique<SeededRandom>(1));
        program->session.mutableTracker().AddLines(MakeLines(lines));
        program->session.mutableTracker().Recompute();
        program->mainWindow.show();
        QApplication::processEvents();
    }
    return *program;
}

void Click(QWidget& window, const char* button)
{
    window.findChild<QPushButton*>(QString::fromLatin1(button))->click();
    window.repaint();
}

// The window's step and the tracker's alone, in turn within one loop, on a
// second tracker with the same roster: machine noise then falls on both
// alike, where two separate loops can land in different weather.
void StepInTurn(benchmark::State& state, const char* button, void (Tracker::*step)())
{
    MainWindow& window = Shown(kFull).mainWindow;
    Tracker alone(std::make_unique<SeededRandom>(1));
    alone.AddLines(MakeLines(kFull));
    alone.Recompute();
    double windowSeconds = 0;
    double trackerSeconds = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        (alone.*step)();
        const auto t1 = std::chrono::steady_clock::now();
        Click(window, button);
        const auto t2 = std::chrono::steady_clock::now();
        trackerSeconds += std::chrono::duration<double>(t1 - t0).count();
        windowSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    state.counters["ratio"] = windowSeconds / trackerSeconds;
}

void BM_NextPhaseInTurn(benchmark::State& state)
{
    StepInTurn(state, "nextPhaseButton", &Tracker::NextPhase);
}
BENCHMARK(BM_NextPhaseInTurn)->Unit(benchmark::kMillisecond);

void BM_ResetInTurn(benchmark::State& state)
{
    StepInTurn(state, "resetButton", &Tracker::ResetPhase);
}
BENCHMARK(BM_ResetInTurn)->Unit(benchmark::kMillisecond);

// The same steps in loops of their own, for comparison.
void WindowStep(benchmark::State& state, const char* button)
{
    MainWindow& window = Shown(kFull).mainWindow;
    for (auto _ : state)
        Click(window, button);
}

void TrackerStep(benchmark::State& state, void (Tracker::*step)())
{
    Tracker& tracker = Shown(kFull).session.mutableTracker();
    for (auto _ : state)
        (tracker.*step)();
}

BENCHMARK_CAPTURE(WindowStep, NextPhase, "nextPhaseButton")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TrackerStep, NextPhase, &Tracker::NextPhase)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WindowStep, Reset, "resetButton")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TrackerStep, Reset, &Tracker::ResetPhase)->Unit(benchmark::kMillisecond);

void BM_WindowToggle(benchmark::State& state)
{
    Program& program = Shown(kFull);
    MainWindow& window = program.mainWindow;
    program.session.nextPhase();
    auto* list = window.findChild<QAbstractItemView*>(QStringLiteral("orderList"));
    for (auto _ : state) {
        list->selectionModel()->select(list->model()->index(0, 0), QItemSelectionModel::ClearAndSelect);
        window.repaint();
    }
}
BENCHMARK(BM_WindowToggle)->Unit(benchmark::kMillisecond);

void BM_TrackerRecompute(benchmark::State& state)
{
    Tracker& tracker = Shown(kFull).session.mutableTracker();
    for (auto _ : state)
        tracker.Recompute();
}
BENCHMARK(BM_TrackerRecompute)->Unit(benchmark::kMillisecond);

// Edit Characters opened, painted and closed.
void BM_OpenEditCharacters(benchmark::State& state)
{
    Program& program = Shown(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        program.editCharacters.show();
        program.editCharacters.repaint();
        program.editCharacters.hide();
    }
}
BENCHMARK(BM_OpenEditCharacters)->Arg(kSmall)->Arg(kFull)->Unit(benchmark::kMillisecond);

// Delete of the first entry, then Make Edit of the one after it, as the
// dialog's buttons do them; the deleted line goes back untimed.
void BM_DeleteAndMakeEdit(benchmark::State& state)
{
    Program& program = Shown(static_cast<int>(state.range(0)));
    EditCharactersDialog& dialog = program.editCharacters;
    Tracker& tracker = program.session.mutableTracker();
    dialog.show();
    auto* list = dialog.findChild<QAbstractItemView*>(QStringLiteral("nameList"));
    for (auto _ : state) {
        list->selectionModel()->select(list->model()->index(0, 0), QItemSelectionModel::ClearAndSelect);
        const std::string line = tracker.LineAt(0);
        Click(dialog, "deleteButton");
        list->selectionModel()->select(list->model()->index(0, 0), QItemSelectionModel::ClearAndSelect);
        dialog.applyEdit(QStringLiteral("Edited"), 7, 14);
        dialog.repaint();
        state.PauseTiming();
        tracker.InsertLine(0, line);
        state.ResumeTiming();
    }
    dialog.hide();
}
BENCHMARK(BM_DeleteAndMakeEdit)->Arg(kSmall)->Arg(kFull)->Unit(benchmark::kMillisecond);

// The Turn Chart opened and painted after a change of the roster, so that
// its rows are built anew.
void BM_OpenTurnChart(benchmark::State& state)
{
    Program& program = Shown(static_cast<int>(state.range(0)));
    Tracker& tracker = program.session.mutableTracker();
    for (auto _ : state) {
        state.PauseTiming();
        tracker.ReplaceLine(0, tracker.LineAt(0));
        state.ResumeTiming();
        program.turnChart().show();
        program.turnChart().repaint();
        program.turnChart().hide();
    }
}
BENCHMARK(BM_OpenTurnChart)->Arg(kSmall)->Arg(kFull)->Unit(benchmark::kMillisecond);

// One walk over the roster: each line's name read once.
void BM_WalkRoster(benchmark::State& state)
{
    const Tracker& tracker = Shown(kFull).session.mutableTracker();
    for (auto _ : state) {
        std::size_t total = 0;
        tracker.Roster().ForEach([&](const std::string& line) { total += NameOf(line).size(); });
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_WalkRoster)->Unit(benchmark::kMillisecond);

// The ratios against their goals, from the times of this run.
void PrintRatios(const orvanel::bench::RatioReporter& reporter)
{
    const auto t = [&](const std::string& name) { return reporter.Seconds(name); };

    const std::string full = "/" + std::to_string(kFull);
    const std::string small = "/" + std::to_string(kSmall);
    std::printf("\nWindow ratios on a full roster (goal in brackets):\n");
    std::printf("  Next Phase vs the tracker's alone, in turn:    %.2f  [<= 1.5]\n",
        reporter.Counter("BM_NextPhaseInTurn", "ratio"));
    std::printf("  Reset vs the tracker's alone, in turn:         %.2f  [<= 1.5]\n",
        reporter.Counter("BM_ResetInTurn", "ratio"));
    std::printf("  Next Phase vs the tracker's, separate loops:   %.2f\n",
        t("WindowStep/NextPhase") / t("TrackerStep/NextPhase"));
    std::printf(
        "  Reset vs the tracker's, separate loops:        %.2f\n", t("WindowStep/Reset") / t("TrackerStep/Reset"));
    std::printf("  Toggle vs a recompute alone:                   %.2f  [<= 1.5]\n",
        t("BM_WindowToggle") / t("BM_TrackerRecompute"));
    std::printf("  Opening Edit Characters vs 5 lines + a walk:   %.2f  [<= 2]\n",
        t("BM_OpenEditCharacters" + full) / (t("BM_OpenEditCharacters" + small) + t("BM_WalkRoster")));
    // The chart reads every line's Speed and Dexterity and sorts, as a
    // recompute does.
    std::printf("  Opening the Turn Chart vs 5 lines + a recompute: %.2f  [<= 2]\n",
        t("BM_OpenTurnChart" + full) / (t("BM_OpenTurnChart" + small) + t("BM_TrackerRecompute")));
    // Each of the two commands ends with a recompute of the order, which no
    // walk over the roster can stand in for.
    std::printf("  Delete and Make Edit vs 5 lines + a walk:      %.2f  [none: each recomputes]\n",
        t("BM_DeleteAndMakeEdit" + full) / (t("BM_DeleteAndMakeEdit" + small) + t("BM_WalkRoster")));
    std::printf("  Delete and Make Edit vs 5 lines + their two recomputes: %.2f  [<= 2]\n",
        t("BM_DeleteAndMakeEdit" + full) / (t("BM_DeleteAndMakeEdit" + small) + 2 * t("BM_TrackerRecompute")));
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
    benchmark::Shutdown();
    return 0;
}
