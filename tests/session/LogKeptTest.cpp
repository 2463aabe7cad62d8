// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

// The combat log kept: in the journal, written entry by entry as it grows,
// is taken back and lets its oldest go; in a combat file; restored whole at
// its bound; a session kept before the log reads with an empty one; and
// one whose log breaks a bound refused whole.
#include "core/CombatLog.h"
#include "files/JournalShelf.h"
#include "session/CombatFile.h"
#include "session/Journal.h"
#include "session/Session.h"
#include "session/SessionStore.h"
#include "tests/support/ScriptedRandom.h"
#include "tests/support/TestFiles.h"

#include <QTemporaryDir>
#include <QtTest>
#include <sqlite3.h>

using namespace orvanel;
using namespace orvanel::testing;

namespace {

std::vector<LogEntry> entriesOf(const CombatLog& log)
{
    return {log.entries().begin(), log.entries().end()};
}

// The log a kept session gives back, restored in a session of its own.
struct Back {
    std::vector<LogEntry> entries;
    std::uint64_t earlier;
    std::string digest;
};

Back restoredFrom(JournalRecord record)
{
    Session back(std::make_unique<ScriptedRandom>());
    back.start(std::nullopt);
    const bool saved = record.saved;
    back.restore(std::move(record), saved);
    return {entriesOf(back.log()), back.log().earlier(), sessionDigest(back)};
}

void runSql(const FileName& path, const std::string& statement)
{
    sqlite3* db = nullptr;
    QCOMPARE(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 0, nullptr);
    char* error = nullptr;
    const int code = sqlite3_exec(db, statement.c_str(), nullptr, nullptr, &error);
    QVERIFY2(code == SQLITE_OK, error);
    QCOMPARE(sqlite3_close(db), SQLITE_OK);
}

std::int64_t count(const FileName& path, const char* query)
{
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, query, -1, &s, nullptr);
    const std::int64_t n = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int64(s, 0) : -1;
    sqlite3_finalize(s);
    sqlite3_close(db);
    return n;
}

void play(Session& s)
{
    for (const char* name : {"Bea", "Dov", "Eve"})
        s.addCharacter(name, 12, 10);
    s.setCountersForAll({{"STUN", 30, 30, 5, true}});
    for (int i = 0; i < 14; ++i) {
        s.nextPhase();
        s.markActed(s.firstDue());
    }
    s.damage({0, 1}, {{"STUN", 12}});
    s.addNote(2, "Entangled", 2);
}

} // namespace

class LogKeptTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Through the journal as it is kept: each record writes the entries
    // since the one before, takes back those undone and lets the oldest
    // go; what it holds is the log, entry for entry.
    void theJournalKeepsTheLogEntryByEntry()
    {
        QTemporaryDir dir;
        JournalShelf shelf(bytesOf(dir.filePath("shelf")));
        Session s(std::make_unique<ScriptedRandom>());
        s.start(std::nullopt);
        SessionJournal journal(s, shelf, SessionJournal::Threading::Inline);
        const auto same = [&] {
            journal.flush();
            const auto record = readStore(shelf.own(), nullptr);
            if (!record)
                return false;
            const Back back = restoredFrom(*record);
            return back.entries == entriesOf(s.log()) && back.earlier == s.log().earlier()
                && back.digest == sessionDigest(s);
        };
        play(s);
        QVERIFY(same());
        s.undo();
        s.undo();
        QVERIFY(same());
        s.markActed(s.firstDue()); // one undone replaced by another
        QVERIFY(same());
        s.redo();
        // Past the bound, in steps of a few entries: the journal lets the
        // oldest go as the log does.
        while (s.log().size() < kMaxLogEntries - 2) {
            s.addNote(0, "Flying", 0);
            s.removeNote(0, 0);
        }
        QVERIFY(same());
        for (int i = 0; i < 3; ++i)
            s.nextPhase();
        QVERIFY(s.log().earlier() > 0);
        QVERIFY(same());
        QCOMPARE(count(shelf.own(), "SELECT count(*) FROM log_entry"), std::int64_t(kMaxLogEntries));
        // An undo at the bound brings the oldest back, in the journal too.
        s.undo();
        s.undo();
        QVERIFY(same());
        s.redo();
        QVERIFY(same());
        // A Load: the roster anew, the log going on.
        const QString roster = writeFile(dir, "r.orv", "3 10 Ash\r\n");
        s.load(bytesOf(roster));
        QVERIFY(same());
    }

    // A record writes the entries new since the one before and leaves the
    // rows of the others as they are: marked in the file, the marks stay.
    void aRecordWritesOnlyTheNewEntries()
    {
        QTemporaryDir dir;
        JournalShelf shelf(bytesOf(dir.filePath("shelf")));
        Session s(std::make_unique<ScriptedRandom>());
        s.start(std::nullopt);
        SessionJournal journal(s, shelf, SessionJournal::Threading::Inline);
        play(s);
        journal.flush();
        const std::int64_t before = count(shelf.own(), "SELECT max(seq) FROM log_entry");
        runSql(shelf.own(), "UPDATE log_entry SET time = 7");
        s.nextPhase();
        s.markActed(s.firstDue());
        journal.flush();
        QCOMPARE(count(shelf.own(), "SELECT count(*) FROM log_entry WHERE time = 7"), before + 1);
        QCOMPARE(count(shelf.own(), "SELECT min(seq) FROM log_entry WHERE time <> 7"), before + 1);
        QCOMPARE(count(shelf.own(), "SELECT count(*) FROM log_entry WHERE time <> 7"), std::int64_t(2));
    }

    // Save Combat As and Open Combat: the log comes back byte for byte,
    // also at its bound.
    void aCombatFileKeepsTheLog()
    {
        QTemporaryDir dir;
        Session s(std::make_unique<ScriptedRandom>());
        s.start(std::nullopt);
        play(s);
        while (s.log().size() < kMaxLogEntries) {
            s.addNote(0, "Flying", 0);
            s.removeNote(0, 0);
        }
        s.nextPhase();
        QVERIFY(s.log().earlier() > 0);
        const FileName file = saveCombatFile(s, bytesOf(dir.filePath("fight")));
        Session opened(std::make_unique<ScriptedRandom>());
        opened.start(std::nullopt);
        openCombatFile(opened, file);
        QVERIFY(entriesOf(opened.log()) == entriesOf(s.log()));
        QCOMPARE(opened.log().earlier(), s.log().earlier());
        QCOMPARE(sessionDigest(opened), sessionDigest(s));
        // And it goes on from there.
        opened.markActed(opened.firstDue());
        QCOMPARE(opened.log().size(), kMaxLogEntries);
    }

    // A session kept before the log had a table reads, its log empty.
    // The log is part of the session's schema: a file of this version
    // without its table is not one of ours. (A file of the version before,
    // which kept no log, reads with an empty one: the journal's tests.)
    void aSessionOfThisVersionWithoutItsLogIsRefused()
    {
        QTemporaryDir dir;
        Session s(std::make_unique<ScriptedRandom>());
        s.start(std::nullopt);
        play(s);
        const FileName file = saveCombatFile(s, bytesOf(dir.filePath("old")));
        runSql(file, "DROP TABLE log_entry");
        QVERIFY_THROWS_EXCEPTION(FileError, readCombatFile(file));
    }

    // A log past a bound or with a value no session writes: the whole file
    // refused, with the reason, and left as it was.
    void aLogThatBreaksABoundIsRefusedWhole_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::newRow("more entries than kept")
            << QString("WITH RECURSIVE k(n) AS (SELECT 1000 UNION ALL SELECT n + 1 FROM k WHERE n < 11000) "
                       "INSERT INTO log_entry SELECT n, 1, 1, 0, 0, 0, X'41', 0 FROM k");
        QTest::newRow("a gap") << QString("DELETE FROM log_entry WHERE seq = (SELECT min(seq) + 1 FROM log_entry)");
        QTest::newRow("phase past 12") << QString("UPDATE log_entry SET phase = 13 WHERE seq = 3");
        QTest::newRow("turn 0") << QString("UPDATE log_entry SET turn = 0 WHERE seq = 3");
        QTest::newRow("turn past the limit")
            << QString("UPDATE log_entry SET turn = %1 WHERE seq = 3").arg(kMaxTurn + 1);
        QTest::newRow("another source") << QString("UPDATE log_entry SET source = 1 WHERE seq = 3");
        QTest::newRow("hidden 2") << QString("UPDATE log_entry SET hidden = 2 WHERE seq = 3");
        QTest::newRow("an empty text") << QString("UPDATE log_entry SET text = X'' WHERE seq = 3");
        QTest::newRow("a text too long") << QString("UPDATE log_entry SET text = zeroblob(401) WHERE seq = 3");
        QTest::newRow("earlier past any session") << QString("UPDATE log_entry SET seq = seq + 281474976710657");
        QTest::newRow("its table edited")
            << QString("PRAGMA writable_schema=ON; UPDATE sqlite_master SET sql = replace(sql, 'text BLOB NOT "
                       "NULL', 'text BLOB') WHERE name = 'log_entry'");
        QTest::newRow("an index on it") << QString("CREATE INDEX i ON log_entry(turn)");
    }

    void aLogThatBreaksABoundIsRefusedWhole()
    {
        QFETCH(QString, statement);
        QTemporaryDir dir;
        Session s(std::make_unique<ScriptedRandom>());
        s.start(std::nullopt);
        play(s);
        const FileName file = saveCombatFile(s, bytesOf(dir.filePath("hostile")));
        QVERIFY(!readCombatFile(file).log.empty());
        runSql(file, statement.toStdString());
        const std::string was = readAll(file);
        QVERIFY_THROWS_EXCEPTION(FileError, readCombatFile(file));
        QString why;
        QVERIFY(!readStore(file, &why));
        QVERIFY(!why.isEmpty());
        QVERIFY(readAll(file) == was);
        // Nothing of it reaches a session.
        Session opened(std::make_unique<ScriptedRandom>());
        opened.start(std::nullopt);
        QVERIFY_THROWS_EXCEPTION(FileError, openCombatFile(opened, file));
        QVERIFY(opened.log().empty());
        QCOMPARE(opened.tracker().lineCount(), 0);
    }
};

QTEST_MAIN(LogKeptTest)
#include "LogKeptTest.moc"
