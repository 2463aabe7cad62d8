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
#include <charconv>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <random>
#include <unistd.h>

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

// The floor's own compare: case does not count, A-Z and the Windows-1252
// capitals taken as their small letters.
unsigned char folded(char c)
{
    const auto u = static_cast<unsigned char>(c);
    if ((u >= 'A' && u <= 'Z') || (u >= 0xC0 && u <= 0xDE && u != 0xD7))
        return static_cast<unsigned char>(u + 32);
    switch (u) {
    case 0x8A:
    case 0x8C:
    case 0x8E:
        return static_cast<unsigned char>(u + 16);
    case 0x9F:
        return 0xFF;
    default:
        return u;
    }
}

// The least an import must do, written plainly: read the file, cut each
// line at its commas, read the two numbers, and sort the characters by
// their names with case not counting (each name folded once, ties kept in
// the file's order).
std::vector<Character> plainImport(const std::string& path, std::vector<char>& buffer)
{
    std::string bytes;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    for (ssize_t n; (n = ::read(fd, buffer.data(), buffer.size())) > 0;)
        bytes.append(buffer.data(), static_cast<std::size_t>(n));
    ::close(fd);
    std::vector<Character> read;
    std::size_t at = bytes.find('\n') + 1; // past the heading
    while (at < bytes.size()) {
        const std::size_t end = bytes.find('\r', at);
        const std::size_t first = bytes.find(',', at);
        const std::size_t second = bytes.find(',', first + 1);
        Character c{0, 0, bytes.substr(at, first - at)};
        std::from_chars(bytes.data() + first + 1, bytes.data() + second, c.speed);
        std::from_chars(bytes.data() + second + 1, bytes.data() + end, c.dexterity);
        read.push_back(std::move(c));
        at = end + 2;
    }
    std::vector<std::pair<std::string, std::size_t>> keys;
    keys.reserve(read.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
        std::string key = read[i].name;
        for (char& c : key)
            c = static_cast<char>(folded(c));
        keys.emplace_back(std::move(key), i);
    }
    std::sort(keys.begin(), keys.end());
    std::vector<Character> sorted;
    sorted.reserve(read.size());
    for (const auto& key : keys)
        sorted.push_back(std::move(read[key.second]));
    return sorted;
}

// Import against its plain floor, and against Load of the same characters
// as a roster file, all in turn.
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
    std::vector<char> buffer(64 * 1024);
    double step = 0;
    double floor = 0;
    double load = 0;
    double parse = 0;
    int rounds = 0;
    for (auto _ : state) {
        // Each into a new, empty session, made untimed.
        auto importing = std::make_unique<Session>(std::make_unique<SeededRandom>(7));
        importing->start(std::nullopt);
        auto loading = std::make_unique<Session>(std::make_unique<SeededRandom>(7));
        loading->start(std::nullopt);
        auto start = Clock::now();
        CharacterOffer offer = readCharacterCsv(csv);
        const double read = seconds(Clock::now() - start);
        keepRoom(offer, Tracker::kMaxLines - importing->tracker().lineCount());
        benchmark::DoNotOptimize(importing->addCharacters(offer.characters));
        const double taken = seconds(Clock::now() - start);
        step += taken;
        parse += read;
        start = Clock::now();
        const std::vector<Character> plain = plainImport(csv, buffer);
        benchmark::DoNotOptimize(plain.data());
        floor += seconds(Clock::now() - start);
        start = Clock::now();
        benchmark::DoNotOptimize(loading->load(roster));
        load += seconds(Clock::now() - start);
        if (importing->tracker().lineCount() != kFull || loading->tracker().lineCount() != kFull
            || plain.size() != static_cast<std::size_t>(kFull))
            state.SkipWithError("the lists did not come in whole");
        ++rounds;
        state.SetIterationTime(taken);
    }
    report(state, step, floor, rounds);
    state.counters["load_ms"] = 1e3 * load / rounds;
    state.counters["read_ms"] = 1e3 * parse / rounds;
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
        {"Import of 32,767 characters vs a plain read, split and sort", "BM_Import/manual_time"},
    };
    std::printf("\nA crowd on a full roster (%d lines):\n", kFull);
    for (const Goal& g : goals) {
        const double value = reporter.counter(g.benchmark, "ratio");
        std::printf("  %-62s %6.2f  goal <= 1.5  %s  (%.2f ms against %.2f ms)\n", g.what, value, verdict(value <= 1.5),
            reporter.counter(g.benchmark, "step_ms"), reporter.counter(g.benchmark, "floor_ms"));
    }
    std::printf("  %-62s %6.2f  (Load %.2f ms; of the Import, reading the list %.2f ms)\n",
        "Import vs Load of them as a roster file",
        reporter.counter("BM_Import/manual_time", "step_ms") / reporter.counter("BM_Import/manual_time", "load_ms"),
        reporter.counter("BM_Import/manual_time", "load_ms"), reporter.counter("BM_Import/manual_time", "read_ms"));
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    orvanel::bench::runThenPrint(argc, argv, printRatios);
    return 0;
}
