// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

// Counters on a full roster: a Damage on 1,000 selected rows and a Next
// Phase from 12 with every character recovering, through the session (its
// history entry and what it tells) against the same work on a bare
// tracker. Each step and its floor take turns in one loop, so that the
// machine's noise falls on both.
#include "core/Combat.h"
#include "core/Random.h"
#include "core/RosterLine.h"
#include "core/Tracker.h"
#include "session/Session.h"

#include "bench/FullRoster.h"
#include "bench/Ratios.h"
#include "tests/support/SessionProbe.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <chrono>
#include <cstdio>
#include <random>

using namespace orvanel;
using orvanel::bench::Clock;
using orvanel::bench::report;
using orvanel::bench::seconds;
using orvanel::bench::verdict;
using orvanel::testing::mutableTracker;

namespace {

constexpr int kFull = Tracker::kMaxLines;
constexpr int kHit = 1000;

std::vector<std::string> makeLines(std::uint32_t seed = 42)
{
    std::mt19937 gen(seed);
    std::vector<std::string> lines;
    for (int i = 0; i < kFull; ++i) {
        const int speed = static_cast<int>(gen() % 12) + 1;
        const int dexterity = static_cast<int>(gen() % 255) + 1;
        lines.push_back(makeRosterLine(speed, dexterity, "Character " + std::to_string(i)));
    }
    return lines;
}

// The counters every line has.
const std::vector<Counter> kCounters{{"STUN", 15, 30, 6, true}, {"BODY", 8, 12, 1, false}, {"END", 30, 40, 4, false}};

std::unique_ptr<Session> fullSession()
{
    return bench::fullSession(makeLines(), kCounters);
}

std::unique_ptr<Tracker> fullTracker()
{
    return bench::fullTracker(makeLines(), kCounters);
}

std::vector<int> selected()
{
    return bench::selected(kHit);
}

void BM_Damage(benchmark::State& state)
{
    const auto session = fullSession();
    const auto bare = fullTracker();
    const std::vector<int> lines = selected();
    double step = 0;
    double floor = 0;
    int rounds = 0;
    for (auto _ : state) {
        // Damage and healing by turns, so that every round changes values.
        const int amount = rounds % 2 == 0 ? 3 : -3;
        const std::vector<CounterAmount> amounts{{"STUN", amount}, {"BODY", amount}, {"END", amount}};
        auto start = Clock::now();
        benchmark::DoNotOptimize(session->damage(lines, amounts));
        const double taken = seconds(Clock::now() - start);
        step += taken;
        start = Clock::now();
        for (const int line : lines)
            benchmark::DoNotOptimize(bare->damage(line, amounts));
        floor += seconds(Clock::now() - start);
        ++rounds;
        state.SetIterationTime(taken);
    }
    report(state, step, floor, rounds);
}
BENCHMARK(BM_Damage)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Recovery(benchmark::State& state)
{
    const auto session = fullSession();
    const auto bare = fullTracker();
    // Both at phase 12, where the next step recovers.
    session->resetPhase();
    bare->resetPhase();
    bench::giveCounters(mutableTracker(*session), kCounters);
    bench::giveCounters(*bare, kCounters);
    const Tracker::TurnState twelve = [&] {
        Tracker::TurnState taken = bare->takeTurn();
        Tracker::TurnState copy = taken;
        bare->putTurn(std::move(taken));
        return copy;
    }();
    double step = 0;
    double floor = 0;
    int rounds = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        session->nextPhase();
        const double taken = seconds(Clock::now() - start);
        step += taken;
        // Back to phase 12, untimed; the step undone goes from the history
        // with a mark pushed and undone, so that the next step's push drops
        // that one alone.
        session->undo();
        session->setHidden(0, true);
        session->undo();
        start = Clock::now();
        benchmark::DoNotOptimize(bare->nextPhase());
        floor += seconds(Clock::now() - start);
        bare->putTurn(twelve);
        ++rounds;
        state.SetIterationTime(taken);
    }
    report(state, step, floor, rounds);
}
BENCHMARK(BM_Recovery)->UseManualTime()->Unit(benchmark::kMillisecond);

void printRatios(const orvanel::bench::RatioReporter& reporter)
{
    struct Goal {
        const char* what;
        const char* benchmark;
    };
    const Goal goals[] = {
        {"Damage on 1,000 selected rows vs the core's damage", "BM_Damage/manual_time"},
        {"Next Phase with recovery, 3 counters each, vs the tracker's", "BM_Recovery/manual_time"},
    };
    std::printf("\nCounters on a full roster (%d lines), through the session against the core alone:\n", kFull);
    for (const Goal& g : goals) {
        const double value = reporter.counter(g.benchmark, "ratio");
        std::printf("  %-62s %6.2f  goal <= 1.5  %s  (%.2f ms against %.2f ms)\n", g.what, value, verdict(value <= 1.5),
            reporter.counter(g.benchmark, "step_ms"), reporter.counter(g.benchmark, "floor_ms"));
    }
    std::printf("  %-62s %6zu bytes  (a character without counters: %zu more than before them)\n",
        "A character's combat state", sizeof(Combatant), sizeof(std::vector<Counter>));
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    orvanel::bench::runThenPrint(argc, argv, printRatios);
    return 0;
}
