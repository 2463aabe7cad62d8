// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

// The bytes the journal writes for one change on a full roster: a mark, a
// Next Phase and an Add, each the median of many, counted at the database's
// own writes (the database and its log), against what a plain program's
// SQLite log takes for the same change to its rows; and a combat file of a
// full roster saved and opened, and its journal restored, against a plain
// program writing and reading the same rows in SQLite and against Save
// and Load of its roster file, taking turns.
#include "core/Random.h"
#include "core/RosterLine.h"
#include "files/Database.h"
#include "session/CombatFile.h"
#include "session/Journal.h"
#include "session/Session.h"
#include "tests/support/SessionProbe.h"

#include "bench/SqliteFloor.h"
#include "bench/Verdict.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <random>
#include <sqlite3.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace orvanel;
using orvanel::bench::PlainRow;
using orvanel::bench::verdict;
using orvanel::testing::mutableTracker;

namespace {

template <class T> T median(std::vector<T> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

std::string bytesOf(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

double seconds(const std::function<void()>& work)
{
    const auto t0 = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// A character as a plain program keeps it: its line, its marks as bits,
// its deeds as bytes, its notes and counters as text.
PlainRow plainRowOf(const std::string& line, const Combatant& c)
{
    PlainRow row{line, 0, {}, {}};
    int bit = 0;
    for (const bool flag : {c.acted, c.holding, c.aborted, c.recovering, c.out, c.hidden, c.notesShown})
        row.marks |= static_cast<std::int64_t>(flag) << bit++;
    row.marks |= static_cast<std::int64_t>(c.countersShown) << bit;
    for (const Deed deed : c.pending)
        row.deeds += static_cast<char>(deed);
    for (const Deed deed : c.past)
        row.deeds += static_cast<char>(deed);
    for (const Note& note : c.notes)
        row.rest += note.text + '\t' + std::to_string(note.phasesLeft) + (note.ended ? "!" : "") + '\n';
    for (const Counter& counter : c.counters)
        row.rest += counter.name + '\t' + std::to_string(counter.value) + '/' + std::to_string(counter.maximum) + '+'
            + std::to_string(counter.recovery) + (counter.outAtZero ? "!" : "") + '\n';
    return row;
}

// The same characters, in the same order, as the session has them.
std::vector<PlainRow> plainRowsOf(const Session& session)
{
    const Tracker& t = session.tracker();
    std::vector<PlainRow> rows;
    rows.reserve(static_cast<std::size_t>(t.lineCount()));
    int line = 0;
    t.roster().forEach([&](const std::string& text) { rows.push_back(plainRowOf(text, t.combat().at(line++))); });
    return rows;
}

// --- The journal's bytes ---

// A plain program's rows in SQLite's log at the journal's page size, each
// change one transaction synced: what its log takes for a change.
class PlainLog {
public:
    PlainLog(const std::string& path, const std::vector<PlainRow>& rows)
        : wal_(path + "-wal")
    {
        if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK)
            std::exit(1);
        run("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA wal_autocheckpoint=0;"
            "CREATE TABLE character(pos INTEGER PRIMARY KEY, line BLOB NOT NULL, marks INTEGER NOT NULL, "
            "deeds BLOB NOT NULL, rest BLOB)");
        run("BEGIN");
        for (std::size_t i = 0; i < rows.size(); ++i)
            put(static_cast<std::int64_t>(i + 1), rows[i]);
        run("COMMIT");
        run("PRAGMA wal_checkpoint(TRUNCATE)");
    }
    ~PlainLog() { sqlite3_close(db_); }
    PlainLog(const PlainLog&) = delete;
    PlainLog& operator=(const PlainLog&) = delete;

    // The log's bytes for one transaction putting these rows (pos, row).
    std::int64_t change(const std::vector<std::pair<std::int64_t, PlainRow>>& changed)
    {
        const std::int64_t before = logSize();
        run("BEGIN");
        for (const auto& [pos, row] : changed)
            put(pos, row);
        run("COMMIT");
        const std::int64_t bytes = logSize() - before;
        run("PRAGMA wal_checkpoint(TRUNCATE)");
        return bytes;
    }

private:
    void run(const char* sql)
    {
        if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "The plain log failed: %s\n", sqlite3_errmsg(db_));
            std::exit(1);
        }
    }
    void put(std::int64_t pos, const PlainRow& row)
    {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO character VALUES(?, ?, ?, ?, ?)", -1, &s, nullptr);
        sqlite3_bind_int64(s, 1, pos);
        sqlite3_bind_blob(s, 2, row.line.data(), static_cast<int>(row.line.size()), SQLITE_STATIC);
        sqlite3_bind_int64(s, 3, row.marks);
        sqlite3_bind_blob(s, 4, row.deeds.data(), static_cast<int>(row.deeds.size()), SQLITE_STATIC);
        sqlite3_bind_blob(s, 5, row.rest.data(), static_cast<int>(row.rest.size()), SQLITE_STATIC);
        sqlite3_step(s);
        sqlite3_finalize(s);
    }
    std::int64_t logSize() const
    {
        struct stat st { };
        return ::stat(wal_.c_str(), &st) == 0 ? static_cast<std::int64_t>(st.st_size) : 0;
    }
    sqlite3* db_ = nullptr;
    std::string wal_;
};

struct Bytes {
    std::vector<std::int64_t> journal;
    std::vector<std::int64_t> plain;
};

// The rows whose plain form a step changed, by their places.
std::vector<std::pair<std::int64_t, PlainRow>> changedRows(
    const std::vector<PlainRow>& before, const std::vector<PlainRow>& after)
{
    std::vector<std::pair<std::int64_t, PlainRow>> changed;
    for (std::size_t i = 0; i < after.size(); ++i)
        if (i >= before.size() || !(before[i] == after[i]))
            changed.emplace_back(static_cast<std::int64_t>(i + 1), after[i]);
    return changed;
}

// Each change made on the session, its journal's bytes counted, and the
// same change made on the plain rows. A mark and a step put the rows they
// changed; an Add puts its one row where the plain program keeps it, at
// the end.
void measureJournal(Session& session, SessionJournal& journal, PlainLog& plain, Bytes (&kinds)[3])
{
    const auto counted = [&](const std::function<void()>& change) {
        const std::int64_t log = databaseBytesWritten(true);
        change();
        journal.flush();
        return databaseBytesWritten(true) - log;
    };
    std::int64_t appended = session.tracker().lineCount();
    for (int round = 0; round < 12; ++round) {
        for (int i = 0; i < 5; ++i) {
            const int line = std::max(session.firstDue(), 0);
            kinds[0].journal.push_back(counted([&] { (void)session.markActed(line); }));
            std::string text = session.tracker().lineAt(line);
            kinds[0].plain.push_back(plain.change({{line + 1, plainRowOf(text, session.tracker().combat().at(line))}}));
        }
        const std::vector<PlainRow> before = plainRowsOf(session);
        kinds[1].journal.push_back(counted([&] { session.nextPhase(); }));
        kinds[1].plain.push_back(plain.change(changedRows(before, plainRowsOf(session))));
        for (int i = 0; i < 5; ++i) {
            const std::string name = "Added " + std::to_string(round * 5 + i);
            kinds[2].journal.push_back(counted([&] { session.addCharacter(name, 5, 100); }));
            kinds[2].plain.push_back(plain.change({{++appended, plainRowOf(makeRosterLine(5, 100, name), {})}}));
        }
    }
}

void printJournalBytes(const Bytes (&kinds)[3], int lines)
{
    std::printf("The journal's bytes per change, roster of %d lines (the database's own log writes, median),\n"
                "against a plain program's SQLite log for the same change to its rows (the floor):\n",
        lines);
    const char* what[] = {"A mark", "A Next Phase", "An Add"};
    for (int kind = 0; kind < 3; ++kind) {
        const std::int64_t bytes = median(kinds[kind].journal);
        const std::int64_t floor = median(kinds[kind].plain);
        const double ratio = static_cast<double>(bytes) / static_cast<double>(std::max<std::int64_t>(floor, 1));
        std::printf("  %-40s %6.2f  goal <= 2.0  %-6s  (%lld bytes against %lld)\n", what[kind], ratio,
            verdict(ratio <= 2.0), static_cast<long long>(bytes), static_cast<long long>(floor));
    }
    std::printf("  %-40s %9lld bytes  goal <= 8192  %s\n", "An Add, in bytes",
        static_cast<long long>(median(kinds[2].journal)), verdict(median(kinds[2].journal) <= 8192));
}

// --- Combat files and the restore ---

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

// A full roster's combat under way: marks, a phase left.
void makeFight(Session& fight, std::vector<std::string> lines)
{
    fight.start(std::nullopt);
    for (int i = 0; i < 1000; ++i)
        lines.push_back(makeRosterLine(5, 100, "Extra " + std::to_string(i)));
    mutableTracker(fight).addLines(lines);
    mutableTracker(fight).recompute();
    for (int i = 0; i < 200; ++i)
        (void)fight.markActed(fight.firstDue());
    fight.nextPhase();
}

struct FileTimes {
    std::vector<double> saves, combatSaves, plainWrites, sqliteWrites;
    std::vector<double> loads, opens, restores, sqliteReads;
};

void printFiles(const FileTimes& t, const Session& fight, std::size_t combatBytes, const std::string& roster)
{
    const auto ratio = [&](const char* what, double step, double floor, double goal) {
        std::printf("  %-58s %6.2f  goal <= %.1f  %-6s  (%.1f ms against %.1f ms)\n", what, step / floor, goal,
            verdict(step <= goal * floor), 1e3 * step, 1e3 * floor);
    };
    std::printf(
        "A combat file of %d lines (medians of turns taken one after the other):\n", fight.tracker().lineCount());
    ratio(
        "Save Combat As vs plain SQLite rows, synced and renamed", median(t.combatSaves), median(t.sqliteWrites), 1.5);
    ratio("Open Combat vs plain SQLite rows read back", median(t.opens), median(t.sqliteReads), 1.5);
    ratio("Restoring its journal vs plain SQLite rows read back", median(t.restores), median(t.sqliteReads), 1.5);
    ratio("Restoring its journal vs Load of its roster file", median(t.restores), median(t.loads), 1.0);
    ratio("Save Combat As vs Save of its roster file", median(t.combatSaves), median(t.saves), 1.5);
    ratio("Open Combat vs Load of its roster file", median(t.opens), median(t.loads), 1.5);
    std::printf("    (a combat file of %zu bytes, written plainly in %.1f ms; its roster file, %lld bytes)\n",
        combatBytes, 1e3 * median(t.plainWrites),
        static_cast<long long>(QFile(QFile::decodeName(roster.c_str())).size()));
}

std::string fileBytes(const std::string& path)
{
    QFile file(QFile::decodeName(path.c_str()));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "%s does not read\n", path.c_str());
        std::exit(1);
    }
    return file.readAll().toStdString();
}

void measureFiles(const QTemporaryDir& dir, const std::vector<std::string>& lines)
{
    Session fight(std::make_unique<SeededRandom>(2));
    makeFight(fight, lines);
    const std::string roster = bytesOf(dir.filePath("fight.orv"));
    const std::string combat = bytesOf(dir.filePath("fight.orvc"));
    const std::string sqlite = bytesOf(dir.filePath("fight.plain.sqlite"));
    const std::string plain = bytesOf(dir.filePath("fight.plain"));
    const std::string folder = bytesOf(dir.path());
    // The fight's own journal, left as a crash leaves it, for a restore as
    // the start makes it: read, its roster file looked at, put in place.
    JournalShelf fightShelf(bytesOf(dir.filePath("fight-journal")));
    FileName fightJournal;
    {
        SessionJournal left(fight, fightShelf, SessionJournal::Threading::Inline);
        left.flush();
        fightJournal = fightShelf.own();
    }
    // The plain program is given the very rows the fight has, in its order.
    const std::vector<PlainRow> rows = plainRowsOf(fight);
    FileTimes t;
    std::string combatBytes;
    Session reader(std::make_unique<SeededRandom>(3));
    reader.start(std::nullopt);
    for (int round = 0; round < 9; ++round) {
        t.saves.push_back(seconds([&] { (void)fight.save(roster); }));
        t.combatSaves.push_back(seconds([&] { (void)saveCombatFile(fight, combat); }));
        t.sqliteWrites.push_back(seconds([&] { orvanel::bench::writePlainCombat(sqlite, folder, rows); }));
        if (combatBytes.empty())
            combatBytes = fileBytes(combat);
        t.plainWrites.push_back(seconds([&] { writePlainly(plain, folder, combatBytes); }));
        std::vector<PlainRow> back;
        t.sqliteReads.push_back(seconds([&] { back = orvanel::bench::readPlainCombat(sqlite); }));
        if (back != rows) {
            std::fprintf(stderr, "The plain rows did not read back as written\n");
            std::exit(1);
        }
        // Each of the three starts where a Load leaves the program, its
        // freed memory given back: none of them finds pages another left.
        (void)reader.load(roster);
        t.loads.push_back(seconds([&] { (void)reader.load(roster); }));
        (void)reader.load(roster);
        t.opens.push_back(seconds([&] { openCombatFile(reader, combat); }));
        if (plainRowsOf(reader) != rows) {
            std::fprintf(stderr, "The combat file did not open as the plain rows\n");
            std::exit(1);
        }
        (void)reader.load(roster);
        t.restores.push_back(seconds([&] {
            std::optional<JournalRecord> record = readStore(fightJournal, nullptr);
            if (!record) {
                std::fprintf(stderr, "The fight's journal does not read\n");
                std::exit(1);
            }
            const bool saved = stillSaved(*record);
            reader.restore(std::move(*record), saved);
        }));
    }
    printFiles(t, fight, combatBytes.size(), roster);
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
    {
        JournalShelf shelf(bytesOf(dir.filePath("journal")));
        SessionJournal journal(session, shelf, SessionJournal::Threading::Inline);
        journal.flush();
        PlainLog plain(bytesOf(dir.filePath("plain-log.sqlite")), plainRowsOf(session));
        Bytes kinds[3];
        measureJournal(session, journal, plain, kinds);
        printJournalBytes(kinds, session.tracker().lineCount());
    }
    measureFiles(dir, lines);
    return 0;
}
