// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

// A crowd on a full roster: Hide on 1,000 selected rows and damage typed on
// 1,000 selected rows through the session (one history entry, what it
// tells) against the same changes on a bare tracker; and Import of a list
// of 32,767 characters against Load of the same characters as a roster
// file. Each step and its floor take turns in one loop, so that the
// machine's noise falls on both.
#include "core/Combat.h"
#include "core/Random.h"
#include "core/RosterLine.h"
#include "core/Tracker.h"
#include "core/TypedDamage.h"
#include "files/CharacterCsv.h"
#include "session/Carry.h"
#include "session/RowCommands.h"
#include "session/Session.h"

#include "bench/FullRoster.h"
#include "bench/Ratios.h"
#include "tests/support/SessionProbe.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <fstream>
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

struct Character {
    int speed;
    int dexterity;
    std::string name;
};

std::vector<Character> makeCharacters(std::uint32_t seed = 42)
{
    std::mt19937 gen(seed);
    std::vector<Character> all;
    for (int i = 0; i < kFull; ++i)
        all.push_back({static_cast<int>(gen() % 12) + 1, static_cast<int>(gen() % 255) + 1,
            "Character " + std::to_string(gen() % 1000000) + "-" + std::to_string(i)});
    return all;
}

std::vector<std::string> makeLines()
{
    std::vector<std::string> lines;
    for (const Character& c : makeCharacters())
        lines.push_back(makeRosterLine(c.speed, c.dexterity, c.name));
    return lines;
}

// The counters every line has.
const std::vector<Counter> kCounters{{"STUN", 15, 30, 6, true}, {"BODY", 8, 12, 1, false}};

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

void BM_HideSelected(benchmark::State& state)
{
    const auto session = fullSession();
    const auto bare = fullTracker();
    const std::vector<int> lines = selected();
    double step = 0;
    double floor = 0;
    int rounds = 0;
    for (auto _ : state) {
        // Hide and Show by turns, so that every round changes each row.
        const bool hide = rounds % 2 == 0;
        auto start = Clock::now();
        benchmark::DoNotOptimize(session->onLines(hide ? RowCommand::Hide : RowCommand::Show, lines));
        const double taken = seconds(Clock::now() - start);
        step += taken;
        start = Clock::now();
        for (const int line : lines)
            benchmark::DoNotOptimize(bare->setHidden(line, hide));
        floor += seconds(Clock::now() - start);
        ++rounds;
        state.SetIterationTime(taken);
    }
    report(state, step, floor, rounds);
}
BENCHMARK(BM_HideSelected)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_TypedDamage(benchmark::State& state)
{
    const auto session = fullSession();
    const auto bare = fullTracker();
    const std::vector<int> lines = selected();
    double step = 0;
    double floor = 0;
    int rounds = 0;
    for (auto _ : state) {
        // "3" and "+3" by turns, as typed in the STUN cell.
        const std::string typed = rounds % 2 == 0 ? "3" : "+3";
        auto start = Clock::now();
        const auto read = parseTypedDamage(typed);
        // As the board makes it: one amount for all, taken off or healed.
        benchmark::DoNotOptimize(session->damage(lines, {{"STUN", read->amountAt(0)}}));
        const double taken = seconds(Clock::now() - start);
        step += taken;
        start = Clock::now();
        const int amount = rounds % 2 == 0 ? 3 : -3;
        for (const int line : lines)
            benchmark::DoNotOptimize(bare->damage(line, {{"STUN", amount}}));
        floor += seconds(Clock::now() - start);
        ++rounds;
        state.SetIterationTime(taken);
    }
    report(state, step, floor, rounds);
}
BENCHMARK(BM_TypedDamage)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_TypedSet(benchmark::State& state)
{
    const auto session = fullSession();
    const auto bare = fullTracker();
    const std::vector<int> lines = selected();
    double step = 0;
    double floor = 0;
    int rounds = 0;
    for (auto _ : state) {
        // "=12" and "=15" by turns: each row's amount is its own.
        const int to = rounds % 2 == 0 ? 12 : 15;
        auto start = Clock::now();
        const auto read = parseTypedDamage("=" + std::to_string(to));
        benchmark::DoNotOptimize(
            session->damageEach(lines, typedAmounts(session->tracker().combat(), lines, "STUN", *read)));
        const double taken = seconds(Clock::now() - start);
        step += taken;
        start = Clock::now();
        for (const int line : lines)
            benchmark::DoNotOptimize(
                bare->damage(line, {{"STUN", bare->combat().at(line).counterNamed("STUN")->value - to}}));
        floor += seconds(Clock::now() - start);
        ++rounds;
        state.SetIterationTime(taken);
    }
    report(state, step, floor, rounds);
}
BENCHMARK(BM_TypedSet)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Import(benchmark::State& state)
{
    QTemporaryDir dir;
    const std::string csv = dir.filePath("crowd.csv").toStdString();
    const std::string roster = dir.filePath("crowd.orv").toStdString();
    {
        std::ofstream list(csv, std::ios::binary);
        std::ofstream lines(roster, std::ios::binary);
        list << "name,speed,dexterity\r\n";
        for (const Character& c : makeCharacters()) {
            list << c.name << ',' << c.speed << ',' << c.dexterity << "\r\n";
            lines << makeRosterLine(c.speed, c.dexterity, c.name) << "\r\n";
        }
    }
    double step = 0;
    double floor = 0;
    int rounds = 0;
    for (auto _ : state) {
        // Each into a new, empty session, made untimed.
        auto importing = std::make_unique<Session>(std::make_unique<SeededRandom>(7));
        importing->start(std::nullopt);
        auto loading = std::make_unique<Session>(std::make_unique<SeededRandom>(7));
        loading->start(std::nullopt);
        auto start = Clock::now();
        CharacterOffer offer = readCharacterCsv(csv);
        keepRoom(offer, Tracker::kMaxLines - importing->tracker().lineCount());
        benchmark::DoNotOptimize(importing->addCharacters(offer.characters));
        const double taken = seconds(Clock::now() - start);
        step += taken;
        start = Clock::now();
        benchmark::DoNotOptimize(loading->load(roster));
        floor += seconds(Clock::now() - start);
        if (importing->tracker().lineCount() != kFull || loading->tracker().lineCount() != kFull)
            state.SkipWithError("the lists did not come in whole");
        ++rounds;
        state.SetIterationTime(taken);
    }
    report(state, step, floor, rounds);
}
BENCHMARK(BM_Import)->UseManualTime()->Unit(benchmark::kMillisecond);

void printRatios(const orvanel::bench::RatioReporter& reporter)
{
    struct Goal {
        const char* what;
        const char* benchmark;
    };
    const Goal goals[] = {
        {"Hide on 1,000 selected rows vs the core's", "BM_HideSelected/manual_time"},
        {"Damage typed on 1,000 selected rows vs the core's damage", "BM_TypedDamage/manual_time"},
        {"A value set by typing on 1,000 selected rows vs the core's", "BM_TypedSet/manual_time"},
        {"Import of 32,767 characters vs Load of them as a roster", "BM_Import/manual_time"},
    };
    std::printf("\nA crowd on a full roster (%d lines):\n", kFull);
    for (const Goal& g : goals) {
        const double value = reporter.counter(g.benchmark, "ratio");
        std::printf("  %-62s %6.2f  goal <= 1.5  %s  (%.2f ms against %.2f ms)\n", g.what, value, verdict(value <= 1.5),
            reporter.counter(g.benchmark, "step_ms"), reporter.counter(g.benchmark, "floor_ms"));
    }
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    orvanel::bench::runThenPrint(argc, argv, printRatios);
    return 0;
}
