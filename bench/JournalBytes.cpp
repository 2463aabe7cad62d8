// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

// The bytes the journal writes for one change on a full roster: a mark, a
// Next Phase and an Add, each the median of many, counted at the database's
// own writes (the database and its log), against their goals; and a combat
// file of a full roster saved and opened, and its journal restored, against
// its roster file saved and loaded, taking turns.
#include "core/Random.h"
#include "core/RosterLine.h"
#include "files/Database.h"
#include "session/CombatFile.h"
#include "session/Journal.h"
#include "session/Session.h"
#include "tests/support/SessionProbe.h"

#include "bench/Verdict.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

using namespace orvanel;
using orvanel::bench::verdict;
using orvanel::testing::mutableTracker;

namespace {

// The size of an order kept by its lines' ids, as the journal keeps it:
// two bytes an id on a roster whose ids fit.
std::int64_t referenceBytes(std::size_t entries)
{
    return 1 + 2 * static_cast<std::int64_t>(entries);
}

std::int64_t median(std::vector<std::int64_t> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// A file of these bytes written as a roster is saved, and no more: a new
// file beside it, written, synced, renamed over, its folder synced.
void writePlainly(const std::string& path, const std::string& folder, const std::string& bytes)
{
    const std::string fresh = path + ".new";
    const int fd = ::open(fresh.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) || ::fsync(fd) != 0
        || ::close(fd) != 0 || ::rename(fresh.c_str(), path.c_str()) != 0) {
        std::fprintf(stderr, "The plain write failed\n");
        std::exit(1);
    }
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        (void)::fsync(dirFd);
        ::close(dirFd);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    Session session(std::make_unique<SeededRandom>(1));
    session.start(std::nullopt);
    // Room for the Adds: a full roster but a thousand lines.
    std::mt19937 gen(42);
    std::vector<std::string> lines;
    for (int i = 0; i < Tracker::kMaxLines - 1000; ++i)
        lines.push_back(makeRosterLine(
            static_cast<int>(gen() % 12) + 1, static_cast<int>(gen() % 255) + 1, "Character " + std::to_string(i)));
    mutableTracker(session).addLines(lines);
    mutableTracker(session).recompute();
    JournalShelf shelf(QFile::encodeName(dir.filePath("journal")).toStdString());
    SessionJournal journal(session, shelf, SessionJournal::Threading::Inline);
    journal.flush();
    // A change's commit goes to the log; a checkpoint, now and then, copies
    // the log's pages into the database once each: the bytes a change costs
    // are its log's, and as many again for the checkpoint that takes them.
    std::int64_t logged = 0;
    std::int64_t copied = 0;
    const auto measure = [&](auto change) {
        const std::int64_t log = databaseBytesWritten(true);
        const std::int64_t rest = databaseBytesWritten(false);
        change();
        journal.flush();
        logged += databaseBytesWritten(true) - log;
        copied += databaseBytesWritten(false) - rest;
        return databaseBytesWritten(true) - log;
    };
    std::vector<std::int64_t> marks;
    std::vector<std::int64_t> phases;
    std::vector<std::int64_t> goals;
    std::vector<std::int64_t> adds;
    for (int round = 0; round < 12; ++round) {
        for (int i = 0; i < 5; ++i)
            marks.push_back(measure([&] { (void)session.markActed(std::max(session.firstDue(), 0)); }));
        phases.push_back(measure([&] { session.nextPhase(); }));
        goals.push_back(referenceBytes(session.tracker().phaseOrder().size()) + 32768);
        for (int i = 0; i < 5; ++i)
            adds.push_back(measure([&] { session.addCharacter("Added " + std::to_string(round * 5 + i), 5, 100); }));
    }
    const auto line = [](const char* what, std::int64_t bytes, std::int64_t goal) {
        std::printf("  %-58s %9lld bytes  goal <= %lld  %s\n", what, static_cast<long long>(bytes),
            static_cast<long long>(goal), verdict(bytes <= goal));
    };
    std::printf("The journal's bytes per change, roster of %d lines (the database's own writes, median):\n",
        session.tracker().lineCount());
    line("A mark", median(marks), 32768);
    line("A Next Phase (goal: the new order's references + 32 KB)", median(phases), median(goals));
    line("An Add", median(adds), 65536);
    std::printf("  (to the log; checkpoints wrote %.2f of what the log took into the database)\n",
        static_cast<double>(copied) / static_cast<double>(std::max<std::int64_t>(logged, 1)));
    std::printf("  (the record rewritten whole at every change, before: 1.56 to 2.57 MB each)\n");

    // A combat of a full roster as a file, against the roster file alone,
    // each the median of turns taken one after the other.
    Session fight(std::make_unique<SeededRandom>(2));
    fight.start(std::nullopt);
    std::vector<std::string> full = lines;
    for (int i = 0; i < 1000; ++i)
        full.push_back(makeRosterLine(5, 100, "Extra " + std::to_string(i)));
    mutableTracker(fight).addLines(full);
    mutableTracker(fight).recompute();
    for (int i = 0; i < 200; ++i)
        (void)fight.markActed(fight.firstDue());
    fight.nextPhase();
    const auto seconds = [](auto work) {
        const auto t0 = std::chrono::steady_clock::now();
        work();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    };
    const std::string roster = QFile::encodeName(dir.filePath("fight.orv")).toStdString();
    const std::string combat = QFile::encodeName(dir.filePath("fight.orvc")).toStdString();
    // The fight's own journal, left as a crash leaves it, for a restore as
    // the start makes it: read, its roster file looked at, put in place.
    JournalShelf fightShelf(QFile::encodeName(dir.filePath("fight-journal")).toStdString());
    FileName fightJournal;
    {
        SessionJournal left(fight, fightShelf, SessionJournal::Threading::Inline);
        left.flush();
        fightJournal = fightShelf.own();
    }
    std::vector<double> saves;
    std::vector<double> combatSaves;
    std::vector<double> loads;
    std::vector<double> opens;
    std::vector<double> restores;
    std::vector<double> plainWrites;
    const std::string plain = QFile::encodeName(dir.filePath("fight.plain")).toStdString();
    const std::string folder = QFile::encodeName(dir.path()).toStdString();
    std::string combatBytes;
    Session reader(std::make_unique<SeededRandom>(3));
    reader.start(std::nullopt);
    for (int round = 0; round < 9; ++round) {
        saves.push_back(seconds([&] { (void)fight.save(roster); }));
        combatSaves.push_back(seconds([&] { (void)saveCombatFile(fight, combat); }));
        if (combatBytes.empty()) {
            QFile saved(QFile::decodeName(combat.c_str()));
            if (!saved.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "The combat file does not read\n");
                return 1;
            }
            combatBytes = saved.readAll().toStdString();
        }
        plainWrites.push_back(seconds([&] { writePlainly(plain, folder, combatBytes); }));
        // Each of the three starts where a Load leaves the program, its
        // freed memory given back: none of them finds pages another left.
        (void)reader.load(roster);
        loads.push_back(seconds([&] { (void)reader.load(roster); }));
        (void)reader.load(roster);
        opens.push_back(seconds([&] { openCombatFile(reader, combat); }));
        (void)reader.load(roster);
        restores.push_back(seconds([&] {
            std::optional<JournalRecord> record = readStore(fightJournal, nullptr);
            if (!record) {
                std::fprintf(stderr, "The fight's journal does not read\n");
                std::exit(1);
            }
            const bool saved = stillSaved(*record);
            reader.restore(std::move(*record), saved);
        }));
    }
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    const auto ratio = [&](const char* what, double step, double floor, double goal) {
        std::printf("  %-58s %6.2f  goal <= %.1f  %s  (%.1f ms against %.1f ms)\n", what, step / floor, goal,
            verdict(step <= goal * floor), 1e3 * step, 1e3 * floor);
    };
    std::printf("A combat file of %d lines:\n", fight.tracker().lineCount());
    ratio("Save Combat As vs Save of its roster file", median(combatSaves), median(saves), 1.5);
    // What stands in the way: the file holds more than the roster's lines.
    std::printf("    (a combat file of %zu bytes; its roster file, %lld)\n", combatBytes.size(),
        static_cast<long long>(QFile(QFile::decodeName(roster.c_str())).size()));
    ratio("Save Combat As vs a plain save of the same bytes", median(combatSaves), median(plainWrites), 1.5);
    ratio("Open Combat vs Load of its roster file", median(opens), median(loads), 1.5);
    ratio("Restoring its journal vs Load of its roster file", median(restores), median(loads), 1.0);
    return 0;
}
