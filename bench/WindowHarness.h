// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

// What the window benches share: full rosters, shuffled as a hand-made one
// is, the program shown with them, the plain floor beside it, and the loop
// that times a step and its floor in turn, each until the application is
// idle again.
#include "core/Tracker.h"
#include "files/RosterFile.h"
#include "ui/main/Program.h"

#include "bench/PlainFloor.h"
#include "bench/Ratios.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orvanel::bench {

constexpr int kFull = Tracker::kMaxLines;
using WindowClock = std::chrono::steady_clock;

std::vector<std::string> makeLines(int count, std::uint32_t seed = 42);
// A roster in no order, as one typed by hand.
std::vector<std::string> shuffled(std::vector<std::string> lines, std::uint32_t seed);
// A roster file of that kind.
std::string shuffledFile(const QTemporaryDir& dir, const char* name, std::uint32_t seed);
// The plain floor of a Load: read the file, one string per line, a stable
// sort with a case-blind compare.
std::vector<std::string> readSplitSort(const std::string& path);

// Until the application is idle: whatever the step posted or started runs,
// timers due soon included, and what it made dirty is painted.
void settle();

// The program as the user starts it, its ties drawn from the same seed each
// time; with its journal in a folder of the bench's, when one is named.
std::unique_ptr<Program> made(
    const std::vector<std::string>& arguments = {"orvanel"}, const std::optional<FileName>& journal = std::nullopt);
// Its main window shown, settled; the same given a roster first.
void show(Program& program);
void showWith(Program& program, const std::vector<std::string>& lines);

// Which windows are open beside the main window.
enum Beside { Alone = 0, Chart = 1, PlayersShown = 2 };
// The program with a full roster, settled, made once for each.
Program& shown(int beside);
// The programs gone, before the application is.
void forgetPrograms();
// The plain program's window, shown, one for every bench.
PlainWindow& plainWindow();

// The open windows painted with nothing changed (BM_Repaint): 0 the main
// window whole, 1 with the Turn Chart whole beside it, 2 with the Players'
// View, 3 two rows of the board alone (a mark: its row, and that of the one
// due next), 4 the board whole alone (a hold, which moves the rows in view).
enum Painted { KMainWhole = 0, KWithChart = 1, KWithPlayersView = 2, KBoardRows = 3, KBoardWhole = 4 };

// Every figure beside its floor and goal, after the run.
void printRatios(const RatioReporter& reporter);

void press(QWidget& window, const char* button);
long residentKilobytes();

double seconds(WindowClock::time_point from, WindowClock::time_point to);
// A step's time against its floor's, as the benchmark's counters: "ratio",
// and each one's milliseconds an iteration.
void report(benchmark::State& state, double stepSeconds, double floorSeconds);

// Runs the floor, then the step, each until settled, in turn; the ratio of
// their times is the benchmark's counter "ratio".
template <class Step, class Floor> void inTurn(benchmark::State& state, Step step, Floor floor)
{
    double stepSeconds = 0;
    double floorSeconds = 0;
    for (auto _ : state) {
        const auto t0 = WindowClock::now();
        floor();
        settle();
        const auto t1 = WindowClock::now();
        step();
        settle();
        const auto t2 = WindowClock::now();
        floorSeconds += seconds(t0, t1);
        stepSeconds += seconds(t1, t2);
    }
    report(state, stepSeconds, floorSeconds);
}

} // namespace orvanel::bench
