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
#include "core/Tracker.h"
#include "files/RosterFile.h"

#include "bench/Ratios.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <map>
#include <random>
#include <unistd.h>

using namespace orvanel;

namespace {

constexpr int kFull = Tracker::kMaxLines;
constexpr int kSmall = 1024;

std::vector<std::string> MakeLines(int count, bool longNames = false)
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
        lines.push_back(MakeRosterLine(speed, dexterity, name));
    }
    return lines;
}

Tracker& FilledTracker(int count)
{
    static std::map<int, std::unique_ptr<Tracker>> trackers;
    auto& tracker = trackers[count];
    if (!tracker) {
        tracker = std::make_unique<Tracker>(std::make_unique<SeededRandom>(1));
        tracker->StartTracker();
        tracker->AddLines(MakeLines(count));
    }
    return *tracker;
}

void BM_BuildPhaseOrder(benchmark::State& state)
{
    const Tracker& tracker = FilledTracker(static_cast<int>(state.range(0)));
    SeededRandom random(5);
    // Kept from one build to the next, as the tracker keeps its orders.
    Order order;
    for (auto _ : state) {
        order = BuildPhaseOrder(tracker.Roster(), 12, random);
        benchmark::DoNotOptimize(order.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BuildPhaseOrder)->Arg(kSmall)->Arg(kFull);

void BM_Recompute(benchmark::State& state)
{
    Tracker& tracker = FilledTracker(static_cast<int>(state.range(0)));
    for (auto _ : state)
        tracker.Recompute();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Recompute)->Arg(kSmall)->Arg(kFull);

// The floor: read each line's Speed and Dexterity once, then one stable
// sort of the actors by Dexterity.
void BM_RecomputeFloor(benchmark::State& state)
{
    const Tracker& tracker = FilledTracker(static_cast<int>(state.range(0)));
    std::vector<std::pair<std::int32_t, const std::string*>> actors;
    for (auto _ : state) {
        actors.clear();
        tracker.Roster().ForEach([&](const std::string& line) {
            const auto actor = AfterFirstSpace(line);
            benchmark::DoNotOptimize(ToInteger(FirstField(line)));
            actors.emplace_back(ToInteger(FirstField(actor)), &line);
        });
        std::stable_sort(actors.begin(), actors.end(), [](auto& a, auto& b) { return a.first > b.first; });
        benchmark::DoNotOptimize(actors.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RecomputeFloor)->Arg(kFull);

void BM_AddLine(benchmark::State& state)
{
    const auto lines = MakeLines(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Tracker tracker(std::make_unique<SeededRandom>(1));
        for (const auto& line : lines)
            tracker.AddLine(line);
        benchmark::DoNotOptimize(tracker.LineCount());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AddLine)->Arg(kSmall)->Arg(kFull)->Unit(benchmark::kMillisecond);

QTemporaryDir& Scratch()
{
    static QTemporaryDir dir;
    return dir;
}

FileName InScratch(const char* name)
{
    return QFile::encodeName(Scratch().filePath(QString::fromLatin1(name))).toStdString();
}

FileName FullRosterFile()
{
    static const FileName path = [] {
        Tracker tracker(std::make_unique<SeededRandom>(1));
        tracker.AddLines(MakeLines(kFull, true));
        const FileName file = InScratch("full.orv");
        (void)SaveRosterFile(tracker, file);
        return file;
    }();
    return path;
}

qint64 FullRosterSize()
{
    return QFileInfo(QFile::decodeName(FullRosterFile().c_str())).size();
}

void BM_LoadRosterFile(benchmark::State& state)
{
    const FileName path = FullRosterFile();
    Tracker tracker(std::make_unique<SeededRandom>(1));
    for (auto _ : state)
        (void)LoadRosterFile(tracker, path);
    state.SetBytesProcessed(state.iterations() * FullRosterSize());
}
BENCHMARK(BM_LoadRosterFile)->Unit(benchmark::kMillisecond);

// The floor for Load: the least work a load must do. Read the bytes, make
// one string per line, and check that they are in roster order (a file Save
// wrote is; one that is not would be sorted).
void BM_LoadFloor(benchmark::State& state)
{
    const FileName path = FullRosterFile();
    std::vector<char> buffer(64 * 1024);
    std::vector<std::string> lines;
    for (auto _ : state) {
        lines.clear();
        std::string bytes;
        std::FILE* f = std::fopen(path.c_str(), "rb");
        while (const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), f))
            bytes.append(buffer.data(), n);
        std::fclose(f);
        for (std::size_t at = 0; at < bytes.size();) {
            const std::size_t end = bytes.find('\r', at);
            lines.emplace_back(bytes, at, end - at);
            at = end + 2;
        }
        const bool sorted = std::is_sorted(lines.begin(), lines.end(),
            [](const std::string& a, const std::string& b) { return CompareLines(a, b) < 0; });
        benchmark::DoNotOptimize(sorted);
    }
    state.SetBytesProcessed(state.iterations() * FullRosterSize());
}
BENCHMARK(BM_LoadFloor)->Unit(benchmark::kMillisecond);

void BM_SaveRosterFile(benchmark::State& state)
{
    Tracker tracker(std::make_unique<SeededRandom>(1));
    (void)LoadRosterFile(tracker, FullRosterFile());
    const FileName path = InScratch("saved.orv");
    for (auto _ : state)
        (void)SaveRosterFile(tracker, path);
    state.SetBytesProcessed(state.iterations() * FullRosterSize());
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
    QFile source(QFile::decodeName(FullRosterFile().c_str()));
    source.open(QIODevice::ReadOnly);
    const QByteArray bytes = source.readAll();
    const FileName temp = InScratch("floor.tmp");
    const FileName path = InScratch("floor.orv");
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
            const int folder = open(QFile::encodeName(Scratch().path()).constData(), O_RDONLY | O_DIRECTORY);
            fsync(folder);
            close(folder);
        }
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_WriteFloor)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The ratios against their goals, from the times of this run.
void PrintRatios(const orvanel::bench::RatioReporter& reporter)
{
    const auto t = [&](const std::string& name) { return reporter.Seconds(name); };

    const auto perLine = [&](const std::string& base) {
        const double small = t(base + "/" + std::to_string(kSmall)) / kSmall;
        const double full = t(base + "/" + std::to_string(kFull)) / kFull;
        return small > 0 ? full / small : 0.0;
    };
    std::printf("\nRatios (goal in brackets):\n");
    std::printf("  BuildPhaseOrder per line, 32767 vs 1024 lines: %.2f  [<= 2]\n", perLine("BM_BuildPhaseOrder"));
    std::printf("  Recompute per line, 32767 vs 1024 lines:     %.2f  [<= 2]\n", perLine("BM_Recompute"));
    std::printf("  Recompute on 32767 lines vs floor:           %.2f  [<= 3]\n",
        t("BM_Recompute/32767") / t("BM_RecomputeFloor/32767"));
    std::printf(
        "  AddLine per line, 32767 vs 1024 lines:         %.2f  [no quadratic growth]\n", perLine("BM_AddLine"));
    std::printf("  Load vs reading and splitting into lines:      %.2f  [<= 1.5]\n",
        t("BM_LoadRosterFile") / t("BM_LoadFloor"));
    std::printf("  Save vs fwrite, fsync and rename:              %.2f  [<= 1.2]\n",
        t("BM_SaveRosterFile") / t("BM_WriteFloor/1"));
    std::printf("  Save vs the same and the folder's fsync:       %.2f  [<= 1.2]\n",
        t("BM_SaveRosterFile") / t("BM_WriteFloor/2"));
    std::printf(
        "  Save vs fwrite and rename alone:               %.2f\n", t("BM_SaveRosterFile") / t("BM_WriteFloor/0"));
    const double megabytes = static_cast<double>(FullRosterSize()) / (1024.0 * 1024.0);
    std::printf("  Load: %.2f ms per MB; Save: %.2f ms per MB\n", t("BM_LoadRosterFile") * 1e3 / megabytes,
        t("BM_SaveRosterFile") * 1e3 / megabytes);
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    orvanel::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintRatios(reporter);
    benchmark::Shutdown();
    return 0;
}
