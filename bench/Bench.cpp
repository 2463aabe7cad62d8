// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

// Recompute, roster and file speeds, with the ratios that show whether they
// scale: time per line on a full roster against a small one, and time
// against a floor of the least work the job needs, measured in the same run.
#include "core/PhaseOrder.h"
#include "core/Random.h"
#include "core/Roster.h"
#include "core/RosterLine.h"
#include "core/SpeedChart.h"
#include "core/Tracker.h"
#include "files/RosterFile.h"

#include "bench/Ratios.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <random>
#include <unistd.h>

using namespace orvanel;
using orvanel::bench::verdict;

namespace {

constexpr int kFull = Tracker::kMaxLines;
constexpr int kSmall = 1024;

std::vector<std::string> makeLines(int count, bool longNames = false)
{
    std::mt19937 gen(42);
    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const int speed = static_cast<int>(gen() % 11) + 2; // all act in phase 12
        const int dexterity = static_cast<int>(gen() % 255) + 1;
        std::string name = "Character " + std::to_string(i);
        if (longNames)
            name += " of the long road home";
        lines.push_back(makeRosterLine(speed, dexterity, name));
    }
    return lines;
}

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

Tracker& filledTracker(int count)
{
    static std::map<int, std::unique_ptr<Tracker>> trackers;
    auto& tracker = trackers[count];
    if (!tracker) {
        tracker = std::make_unique<Tracker>(std::make_unique<SeededRandom>(1));
        tracker->startTracker();
        tracker->addLines(makeLines(count));
    }
    return *tracker;
}

void BM_BuildPhaseOrder(benchmark::State& state)
{
    const Tracker& tracker = filledTracker(static_cast<int>(state.range(0)));
    SeededRandom random(5);
    // Kept from one build to the next, as the tracker keeps its orders.
    Order order;
    for (auto _ : state) {
        order = buildPhaseOrder(tracker.roster(), 12, random);
        benchmark::DoNotOptimize(order);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BuildPhaseOrder)->Arg(kSmall)->Arg(kFull);

// Recompute in turn with its floor, written plainly: each line's Speed,
// Dexterity and name kept beside it, as the roster keeps its readings; the
// actors picked, sorted by Dexterity, each tie shuffled with one draw per
// actor, and their names copied out into one buffer with where each ends.
void BM_Recompute(benchmark::State& state)
{
    Tracker& tracker = filledTracker(static_cast<int>(state.range(0)));
    struct Kept {
        int speed;
        int dexterity;
        std::string_view name;
    };
    std::vector<Kept> kept;
    tracker.roster().forEach([&](const std::string& line) {
        const auto first = line.find(' ');
        const auto second = line.find(' ', first + 1);
        kept.push_back({std::stoi(line.substr(0, first)), std::stoi(line.substr(first + 1, second - first - 1)),
            std::string_view(line).substr(second + 1)});
    });
    std::mt19937 draw(5);
    std::vector<const Kept*> actors;
    std::string names;
    std::vector<std::uint32_t> ends;
    double stepSeconds = 0;
    double floorSeconds = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        actors.clear();
        for (const Kept& k : kept)
            if (actsInPhase(k.speed, 12))
                actors.push_back(&k);
        std::stable_sort(
            actors.begin(), actors.end(), [](const Kept* a, const Kept* b) { return a->dexterity > b->dexterity; });
        for (std::size_t start = 0; start < actors.size();) {
            std::size_t end = start + 1;
            while (end < actors.size() && actors[end]->dexterity == actors[start]->dexterity)
                ++end;
            std::shuffle(actors.begin() + static_cast<std::ptrdiff_t>(start),
                actors.begin() + static_cast<std::ptrdiff_t>(end), draw);
            start = end;
        }
        names.clear();
        ends.clear();
        for (const Kept* a : actors) {
            names += a->name;
            ends.push_back(static_cast<std::uint32_t>(names.size()));
        }
        benchmark::DoNotOptimize(names.data());
        benchmark::DoNotOptimize(ends.data());
        const auto t1 = Clock::now();
        tracker.recompute();
        const auto t2 = Clock::now();
        floorSeconds += seconds(t0, t1);
        stepSeconds += seconds(t1, t2);
    }
    state.counters["ratio"] = stepSeconds / floorSeconds;
    state.counters["step_s"] = stepSeconds / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Recompute)->Arg(kSmall)->Arg(kFull);

void BM_AddLine(benchmark::State& state)
{
    const auto lines = makeLines(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Tracker tracker(std::make_unique<SeededRandom>(1));
        for (const auto& line : lines)
            tracker.addLine(line);
        benchmark::DoNotOptimize(tracker.lineCount());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AddLine)->Arg(kSmall)->Arg(kFull)->Unit(benchmark::kMillisecond);

QTemporaryDir& scratch()
{
    static QTemporaryDir dir;
    return dir;
}

FileName inScratch(const char* name)
{
    return QFile::encodeName(scratch().filePath(QString::fromLatin1(name))).toStdString();
}

// A full roster in no order, as one typed by hand or written by another
// program: what Load must sort.
FileName fullRosterFile()
{
    static const FileName path = [] {
        std::vector<std::string> lines = makeLines(kFull, true);
        std::shuffle(lines.begin(), lines.end(), std::mt19937(9));
        const FileName file = inScratch("full.orv");
        std::ofstream out(file, std::ios::binary);
        for (const auto& line : lines)
            out << line << "\r\n";
        return file;
    }();
    return path;
}

qint64 fullRosterSize()
{
    return QFileInfo(QFile::decodeName(fullRosterFile().c_str())).size();
}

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

bool caseBlindLess(const std::string& a, const std::string& b)
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char x = folded(a[i]);
        const unsigned char y = folded(b[i]);
        if (x != y)
            return x < y;
    }
    return a.size() < b.size();
}

// Load in turn with its floor, the least a load must do, written plainly:
// read the file, one string per line, a stable sort with a case-blind
// compare.
void BM_LoadRosterFile(benchmark::State& state)
{
    const FileName path = fullRosterFile();
    Tracker tracker(std::make_unique<SeededRandom>(1));
    std::vector<char> buffer(64 * 1024);
    std::vector<std::string> lines;
    double stepSeconds = 0;
    double floorSeconds = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        {
            std::string bytes;
            const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
            for (ssize_t n; (n = read(fd, buffer.data(), buffer.size())) > 0;)
                bytes.append(buffer.data(), static_cast<std::size_t>(n));
            close(fd);
            lines.clear();
            for (std::size_t at = 0; at < bytes.size();) {
                const std::size_t end = bytes.find('\r', at);
                lines.emplace_back(bytes, at, end - at);
                at = end + 2;
            }
            std::stable_sort(lines.begin(), lines.end(), caseBlindLess);
            benchmark::DoNotOptimize(lines.data());
        }
        const auto t1 = Clock::now();
        (void)loadRosterFile(tracker, path);
        const auto t2 = Clock::now();
        floorSeconds += seconds(t0, t1);
        stepSeconds += seconds(t1, t2);
    }
    state.counters["ratio"] = stepSeconds / floorSeconds;
    state.counters["step_s"] = stepSeconds / static_cast<double>(state.iterations());
    state.SetBytesProcessed(state.iterations() * fullRosterSize());
}
BENCHMARK(BM_LoadRosterFile)->Unit(benchmark::kMillisecond);

void BM_SaveRosterFile(benchmark::State& state)
{
    Tracker tracker(std::make_unique<SeededRandom>(1));
    (void)loadRosterFile(tracker, fullRosterFile());
    const FileName path = inScratch("saved.orv");
    for (auto _ : state)
        (void)saveRosterFile(tracker, path);
    state.SetBytesProcessed(state.iterations() * fullRosterSize());
}
BENCHMARK(BM_SaveRosterFile)->Unit(benchmark::kMillisecond);

// The floor for Save: write the same bytes to a new file with fwrite and
// put it in place with a rename, as a safe save must; with argument 1 also
// flush it to disk before the rename, as a save that must survive a crash does;
// with argument 2 also flush the folder after the rename, so that the rename
// itself survives one too.
void BM_WriteFloor(benchmark::State& state)
{
    const bool durable = state.range(0) != 0;
    QFile source(QFile::decodeName(fullRosterFile().c_str()));
    source.open(QIODevice::ReadOnly);
    const QByteArray bytes = source.readAll();
    const FileName temp = inScratch("floor.tmp");
    const FileName path = inScratch("floor.orv");
    for (auto _ : state) {
        std::FILE* f = std::fopen(temp.c_str(), "wb");
        std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), f);
        if (durable || state.range(0) == 2) {
            std::fflush(f);
            fsync(fileno(f));
        }
        std::fclose(f);
        std::rename(temp.c_str(), path.c_str());
        if (state.range(0) == 2) {
            const int folder = open(QFile::encodeName(scratch().path()).constData(), O_RDONLY | O_DIRECTORY);
            fsync(folder);
            close(folder);
        }
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_WriteFloor)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The ratios against their goals, from the times of this run.
void printRatios(const orvanel::bench::RatioReporter& reporter)
{
    const auto t = [&](const std::string& name) { return reporter.seconds(name); };

    const auto perLine = [&](const std::string& base) {
        const double small = t(base + "/" + std::to_string(kSmall)) / kSmall;
        const double full = t(base + "/" + std::to_string(kFull)) / kFull;
        return small > 0 ? full / small : 0.0;
    };
    const auto line = [](const char* what, double value, double goal) {
        std::printf("  %-62s %6.2f  goal <= %.1f  %s\n", what, value, goal, verdict(value <= goal));
    };
    const auto counter = [&](const std::string& name) { return reporter.counter(name, "ratio"); };
    std::printf("\nRatios against their goals, from this run:\n");
    line("BuildPhaseOrder per line, 32767 vs 1024 lines", perLine("BM_BuildPhaseOrder"), 2);
    const double recomputeSmall = reporter.counter("BM_Recompute/" + std::to_string(kSmall), "step_s") / kSmall;
    const double recomputeFull = reporter.counter("BM_Recompute/" + std::to_string(kFull), "step_s") / kFull;
    line("Recompute per line, 32767 vs 1024 lines", recomputeFull / recomputeSmall, 2);
    line("Recompute on 32767 lines vs its plain floor, in turn", counter("BM_Recompute/32767"), 3);
    line("AddLine per line, 32767 vs 1024 lines (no quadratic growth)", perLine("BM_AddLine"), 2);
    line("Load of a shuffled full roster vs read + split + stable sort", counter("BM_LoadRosterFile"), 1.5);
    line("Save vs fwrite, fsync and rename", t("BM_SaveRosterFile") / t("BM_WriteFloor/1"), 1.2);
    line("Save vs the same and the folder's fsync", t("BM_SaveRosterFile") / t("BM_WriteFloor/2"), 1.2);
    const double megabytes = static_cast<double>(fullRosterSize()) / (1024.0 * 1024.0);
    std::printf("  Load: %.2f ms per MB; Save: %.2f ms per MB, of which fwrite and rename alone %.2f\n",
        reporter.counter("BM_LoadRosterFile", "step_s") * 1e3 / megabytes, t("BM_SaveRosterFile") * 1e3 / megabytes,
        t("BM_WriteFloor/0") * 1e3 / megabytes);
}

} // namespace

int main(int argc, char** argv)
{
    orvanel::bench::runThenPrint(argc, argv, printRatios);
    return 0;
}
