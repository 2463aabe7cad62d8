// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

// Where the files live and what lies beside them: a combat file or a
// journal read never writes into it or beside it and never waits, whatever
// lies there (a hot rollback journal, another database's log, a pipe by a
// name SQLite looks at, a folder on a link, a folder that takes no write);
// saves through a folder on a link; the system's words for a failure; a
// combat file's folder that could not be synced said as a roster's is.
// What a start through the whole program meets is the windows'
// (tests/ui/StartFaultsTest.cpp).
#include "files/Database.h"
#include "files/JournalShelf.h"
#include "files/RosterFile.h"
#include "files/SmallFile.h"
#include "session/CombatFile.h"
#include "session/Journal.h"
#include "session/Session.h"
#include "session/SessionStore.h"
#include "tests/support/FaultyCalls.h"
#include "tests/support/FolderState.h"
#include "tests/support/ScriptedRandom.h"
#include "tests/support/SessionProbe.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace orvanel;
using namespace orvanel::testing;

namespace {

std::string digestOf(JournalRecord record)
{
    Session back(std::make_unique<ScriptedRandom>());
    back.start(std::nullopt);
    back.restore(std::move(record), false);
    return sessionDigest(back);
}

// A combat file or a journal read back; nothing and the reason when it is
// refused.
std::optional<JournalRecord> readAny(bool combat, const FileName& path, QString& why)
{
    if (!combat)
        return readStore(path, &why);
    try {
        return readCombatFile(path);
    } catch (const FileError& error) {
        why = error.text();
        return std::nullopt;
    }
}

void runSql(const FileName& path, const char* sql)
{
    sqlite3* db = nullptr;
    QCOMPARE(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int code = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    QVERIFY2(code == SQLITE_OK, error);
    QCOMPARE(sqlite3_close(db), SQLITE_OK);
}

void copyFile(const FileName& from, const FileName& to)
{
    const std::string bytes = readAll(from);
    QFile file(QString::fromStdString(to));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes.data(), static_cast<qint64>(bytes.size())), static_cast<qint64>(bytes.size()));
}

// A rollback journal as a transaction of another program leaves it when
// it is killed part way: valid, synced, its database's pages from before
// the transaction, and they are a changed copy's (the turn put forward),
// so that playing it back would change the file's bytes.
void makeHotJournal(const FileName& file, const FileName& work, const FileName& journal)
{
    copyFile(file, work);
    if (QFile::exists(QString::fromStdString(file + "-wal")))
        copyFile(file + "-wal", work + "-wal");
    runSql(work, "PRAGMA journal_mode=DELETE; UPDATE session SET turn = turn + 5");
    sqlite3* db = nullptr;
    QCOMPARE(sqlite3_open(work.c_str(), &db), SQLITE_OK);
    QCOMPARE(sqlite3_exec(db,
                 "PRAGMA cache_size=2; BEGIN; CREATE TABLE big(x); "
                 "WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < 200) "
                 "INSERT INTO big SELECT randomblob(5000) FROM n; UPDATE session SET turn = 1",
                 nullptr, nullptr, nullptr),
        SQLITE_OK);
    // The transaction spilled its pages: the journal is synced and whole.
    copyFile(work + "-journal", journal);
    QCOMPARE(sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    QCOMPARE(sqlite3_close(db), SQLITE_OK);
    QVERIFY(readAll(journal).size() > 512);
}

// Another database's log, of pages of the same size: a copy of the file,
// the turn put forward, its commit still in the log.
void makeForeignLog(const FileName& file, const FileName& work, const FileName& log)
{
    copyFile(file, work);
    sqlite3* db = nullptr;
    QCOMPARE(sqlite3_open(work.c_str(), &db), SQLITE_OK);
    QCOMPARE(
        sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0; UPDATE session SET turn = turn + 5",
            nullptr, nullptr, nullptr),
        SQLITE_OK);
    copyFile(work + "-wal", log);
    QCOMPARE(sqlite3_close(db), SQLITE_OK);
    QVERIFY(readAll(log).size() > 32);
}

// A folder that takes no write, as a read-only mount: every call that
// would make, change or remove a file under it fails with EROFS. The
// program runs as any user, root too, for whom permission bits are no bar.
class ReadOnlyFolder : public FaultyCalls {
public:
    explicit ReadOnlyFolder(FileName folder)
        : folder_(std::move(folder))
    { }
    int refusals = 0;
    int open(const char* path, int flags, mode_t mode) override
    {
        if (under(path) && (flags & (O_CREAT | O_WRONLY | O_RDWR | O_TRUNC)) != 0)
            return refuse();
        return FaultyCalls::open(path, flags, mode);
    }
    int unlink(const char* path) override { return under(path) ? refuse() : FaultyCalls::unlink(path); }
    int rename(const char* from, const char* to) override
    {
        return under(from) || under(to) ? refuse() : FaultyCalls::rename(from, to);
    }
    int mkdir(const char* path, mode_t mode) override
    {
        return under(path) ? refuse() : FaultyCalls::mkdir(path, mode);
    }

private:
    bool under(const char* path) const { return std::string_view(path).substr(0, folder_.size()) == folder_; }
    int refuse()
    {
        ++refusals;
        errno = EROFS;
        return -1;
    }
    FileName folder_;
};

// The folder of a file, made a folder that any fault row may change.
struct Prepared {
    FileName folder; // where the file lies, as the system names it
    FileName path; // as it is read: through a link where the row says
};

} // namespace

class ReadingFaultsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Each fault beside a combat file or a journal: the read ends (no
    // wait on a pipe), gives the session as it was written or is refused
    // whole, and leaves every file beside it as it was, nothing added.
    void aReadWritesNothingAndNeverWaits_data()
    {
        QTest::addColumn<bool>("combat");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<bool>("reads");
        for (const bool combat : {true, false}) {
            const auto row = [combat](const char* fault, bool reads) {
                QTest::newRow(qPrintable(QString(combat ? "combat file, " : "journal, ") + fault))
                    << combat << QString(fault) << reads;
            };
            row("as written", true);
            row("hot rollback journal", true);
            row("another database's log", combat);
            row("pipe as rollback journal", true);
            row("pipe as log", combat);
            row("link as log", combat);
            row("pipe as log index", true);
            row("folder on a link", true);
            row("read-only folder", true);
            row("the file a link", false);
        }
    }

    void aReadWritesNothingAndNeverWaits()
    {
        QFETCH(bool, combat);
        QFETCH(QString, fault);
        QFETCH(bool, reads);
        QTemporaryDir dir;
        const FileName top = bytesOf(dir.path());
        const FileName folder = top + "/real";
        QVERIFY(QDir().mkdir(QString::fromStdString(folder)));
        const FileName name = combat ? "fight.orvc" : "left.journal";
        FileName file = folder + "/" + name;
        Session session(std::make_unique<ScriptedRandom>());
        session.start(std::nullopt);
        fill(session, 0);
        if (combat) {
            (void)saveCombatFile(session, file);
        } else {
            // A journal as a crash leaves it: its last commits in its log.
            JournalShelf shelf(top + "/shelf");
            SessionJournal journal(session, shelf, SessionJournal::Threading::Inline);
            journal.flush();
            copyFile(shelf.own(), file);
            copyFile(shelf.own() + "-wal", file + "-wal");
        }
        // As it reads with nothing beside it: the session as it was written.
        QString why;
        std::optional<JournalRecord> written = readAny(combat, file, why);
        QVERIFY2(written, qPrintable(why));
        QCOMPARE(written->lines, session.tracker().roster().lines());
        QCOMPARE(written->turn.combat.turn, session.tracker().combat().turn());
        const std::string expected = digestOf(std::move(*written));
        FileName read = file;
        std::unique_ptr<ReadOnlyFolder> readOnly;
        if (fault == "hot rollback journal") {
            makeHotJournal(file, top + "/work", file + "-journal");
        } else if (fault == "another database's log") {
            if (combat) {
                makeForeignLog(file, top + "/work", file + "-wal");
            } else {
                // The log of a database of pages of the journal's size.
                sqlite3* db = nullptr;
                const FileName other = top + "/other.db";
                QCOMPARE(sqlite3_open(other.c_str(), &db), SQLITE_OK);
                QCOMPARE(sqlite3_exec(db,
                             "PRAGMA page_size=4096; PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0; "
                             "CREATE TABLE session(id, turn); INSERT INTO session VALUES (1, 9)",
                             nullptr, nullptr, nullptr),
                    SQLITE_OK);
                copyFile(other + "-wal", file + "-wal");
                QCOMPARE(sqlite3_close(db), SQLITE_OK);
            }
        } else if (fault == "pipe as rollback journal") {
            QCOMPARE(::mkfifo((file + "-journal").c_str(), 0600), 0);
        } else if (fault == "pipe as log") {
            ::unlink((file + "-wal").c_str());
            QCOMPARE(::mkfifo((file + "-wal").c_str(), 0600), 0);
        } else if (fault == "link as log") {
            const FileName aside = top + "/aside-wal";
            if (combat)
                makeForeignLog(file, top + "/work", aside);
            else
                QVERIFY(::rename((file + "-wal").c_str(), aside.c_str()) == 0);
            QCOMPARE(::symlink(aside.c_str(), (file + "-wal").c_str()), 0);
        } else if (fault == "pipe as log index") {
            QCOMPARE(::mkfifo((file + "-shm").c_str(), 0600), 0);
        } else if (fault == "folder on a link") {
            QCOMPARE(::symlink(folder.c_str(), (top + "/linked").c_str()), 0);
            read = top + "/linked/" + name;
        } else if (fault == "read-only folder") {
            readOnly = std::make_unique<ReadOnlyFolder>(folder);
        } else if (fault == "the file a link") {
            QVERIFY(::rename(file.c_str(), (folder + "/target").c_str()) == 0);
            QCOMPARE(::symlink("target", file.c_str()), 0);
        }
        const auto before = folderState(folder);
        std::optional<JournalRecord> record;
        {
            Watchdog watchdog;
            if (!combat)
                QVERIFY(!nothingStored(read));
            record = readAny(combat, read, why);
        }
        readOnly.reset();
        QCOMPARE(folderState(folder), before);
        if (reads) {
            QVERIFY2(record, qPrintable(why));
            QCOMPARE(digestOf(std::move(*record)), expected);
        } else if (fault == "another database's log") {
            // Never a session mixed of two: refused, or this one's alone.
            if (record)
                QCOMPARE(digestOf(std::move(*record)), expected);
        } else {
            // Refused in the system's words, or as a roster's Load says it.
            QVERIFY(!record);
            const QString words = fault == "the file a link" || fault == "link as log"
                ? QString::fromLocal8Bit(std::strerror(ELOOP))
                : QStringLiteral("It is not a regular file");
            QVERIFY2(why.endsWith(words), qPrintable(why));
        }
    }

    // A log put in as SQLite puts it in: the database as a checkpoint
    // leaves it; a frame that does not check ends the log before its
    // commit; a commit past the bound is refused.
    void aLogIsReplayedAsSQLiteReplaysIt()
    {
        QTemporaryDir dir;
        const FileName path = bytesOf(dir.filePath("logged.db"));
        sqlite3* db = nullptr;
        QCOMPARE(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        QCOMPARE(sqlite3_exec(db,
                     "PRAGMA page_size=4096; PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0; "
                     "CREATE TABLE t(x); INSERT INTO t VALUES (randomblob(9000)); "
                     "INSERT INTO t VALUES (randomblob(9000)); DELETE FROM t WHERE rowid = 1",
                     nullptr, nullptr, nullptr),
            SQLITE_OK);
        const std::string before = readAll(path);
        const std::string log = readAll(path + "-wal");
        QCOMPARE(sqlite3_close(db), SQLITE_OK);
        const std::string checkpointed = readAll(path);
        QVERIFY(log.size() > 4 * 4096);
        std::string image = before;
        QVERIFY(replayLog(image, log, 1 << 20));
        QCOMPARE(image.size(), checkpointed.size());
        QVERIFY(image == checkpointed);
        // A byte changed in the last frame: its commit is not put in.
        std::string damaged = log;
        damaged[damaged.size() - 100] ^= 1;
        image = before;
        QVERIFY(replayLog(image, damaged, 1 << 20));
        QVERIFY(image != checkpointed);
        QVERIFY(!image.empty());
        // Bound below what the commits make: refused.
        image = before;
        QVERIFY(!replayLog(image, log, checkpointed.size() - 1));
        // Its header changed: the log holds nothing.
        damaged = log;
        damaged[12] ^= 1;
        image = before;
        QVERIFY(replayLog(image, damaged, 1 << 20));
        QVERIFY(image == before);
        // Of pages of another size than the database's: another's.
        image = checkpointed;
        image[16] = 0x20;
        image[17] = 0;
        QVERIFY(!replayLog(image, log, 1 << 20));
    }

    // Written through a folder on a link: the journal and Save Combat As
    // work there; only the file itself a link is refused, in the system's
    // words.
    void aFolderOnALinkTakesTheJournalAndTheCombatFile()
    {
        QTemporaryDir dir;
        const FileName top = bytesOf(dir.path());
        QVERIFY(QDir().mkdir(dir.filePath("real")));
        QCOMPARE(::symlink((top + "/real").c_str(), (top + "/home").c_str()), 0);
        Session session(std::make_unique<ScriptedRandom>());
        session.start(std::nullopt);
        fill(session, 0);
        {
            JournalShelf shelf(top + "/home/state/orvanel");
            SessionJournal journal(session, shelf, SessionJournal::Threading::Inline);
            QSignalSpy failures(&journal, &SessionJournal::failed);
            journal.flush();
            QCOMPARE(failures.size(), 0);
            const auto record = readStore(shelf.own(), nullptr);
            QVERIFY(record);
            QCOMPARE(digestOf(*record), sessionDigest(session));
        }
        const FileName written = saveCombatFile(session, top + "/home/fight");
        QCOMPARE(written, top + "/home/fight.orvc");
        QCOMPARE(digestOf(readCombatFile(written)), sessionDigest(session));
        QCOMPARE(::symlink("fight.orvc", (top + "/home/link.orvc").c_str()), 0);
        const QString loop = QString::fromLocal8Bit(std::strerror(ELOOP));
        try {
            (void)saveCombatFile(session, top + "/home/link.orvc");
            QFAIL("a link in the combat file's place was written through");
        } catch (const FileError& error) {
            QVERIFY2(error.text().endsWith(loop), qPrintable(error.text()));
        }
        try {
            (void)SessionStore(top + "/home/link.orvc");
            QFAIL("a link in the journal's place was written through");
        } catch (const FileError& error) {
            QVERIFY2(error.text().endsWith(loop), qPrintable(error.text()));
        }
        QCOMPARE(digestOf(readCombatFile(written)), sessionDigest(session));
    }

    // A write that fails is said in the system's words, as a roster's
    // Save says it, never in SQLite's ("disk I/O error", "database or disk
    // is full").
    void aFailedWriteIsSaidInTheSystemsWords_data()
    {
        QTest::addColumn<int>("error");
        QTest::newRow("quota") << EDQUOT;
        QTest::newRow("input/output") << EIO;
        QTest::newRow("disk full") << ENOSPC;
    }

    void aFailedWriteIsSaidInTheSystemsWords()
    {
        // Every write of a database fails once armed.
        class FailingWrites : public FaultyCalls {
        public:
            bool armed = false;
            int error = EIO;
            ssize_t write(int fd, const void* data, std::size_t size) override
            {
                return armed ? refuse() : FaultyCalls::write(fd, data, size);
            }
            ssize_t pwrite(int fd, const void* data, std::size_t size, off_t offset) override
            {
                return armed ? refuse() : FaultyCalls::pwrite(fd, data, size, offset);
            }

        private:
            ssize_t refuse()
            {
                fired = true;
                errno = error;
                return -1;
            }
        };
        QFETCH(int, error);
        QTemporaryDir dir;
        Session session(std::make_unique<ScriptedRandom>());
        session.start(std::nullopt);
        fill(session, 0);
        const QString words = QString::fromLocal8Bit(std::strerror(error));
        for (const bool combat : {false, true}) {
            FailingWrites calls;
            calls.error = error;
            QString text;
            try {
                if (combat) {
                    calls.armed = true;
                    (void)saveCombatFile(session, bytesOf(dir.filePath("fight.orvc")));
                } else {
                    SessionStore store(bytesOf(dir.filePath("j.journal")));
                    calls.armed = true;
                    store.apply(wholeSession(session, 1, false));
                }
            } catch (const FileError& failure) {
                text = failure.text();
            }
            QVERIFY2(calls.fired, combat ? "combat file" : "journal");
            QVERIFY2(text.endsWith(words), qPrintable(text));
        }
    }

    // Its folder not synced once the new file is in place: the combat
    // file is saved, and that is said as a roster's Save says it.
    void aCombatFilesFolderNotSyncedIsSaid()
    {
        class FolderSyncFails : public FaultyCalls {
        public:
            int fsync(int fd) override
            {
                struct stat info { };
                if (SystemCalls::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
                    fired = true;
                    errno = EIO;
                    return -1;
                }
                return FaultyCalls::fsync(fd);
            }
        };
        QTemporaryDir dir;
        Session session(std::make_unique<ScriptedRandom>());
        session.start(std::nullopt);
        fill(session, 0);
        const FileName target = bytesOf(dir.filePath("fight.orvc"));
        FolderSyncFails calls;
        std::optional<FileError> unsynced;
        QCOMPARE(saveCombatFile(session, target, &unsynced), target);
        QVERIFY(calls.fired);
        QVERIFY(unsynced);
        QCOMPARE(unsynced->text(),
            QString("The combat file \"%1\" was saved, but its folder could not be synced: %2")
                .arg(dir.filePath("fight.orvc"), QString::fromLocal8Bit(std::strerror(EIO))));
        QCOMPARE(digestOf(readCombatFile(target)), sessionDigest(session));
        // Without a place for it, the same is thrown.
        try {
            (void)saveCombatFile(session, target);
            QFAIL("an unsynced folder went unsaid");
        } catch (const FileError& error) {
            QCOMPARE(error.text(), unsynced->text());
        }
        QCOMPARE(folderState(bytesOf(dir.path())).size(), std::size_t{1});
    }

    // A roster of the bound exactly is read; a byte more is too large.
    void aRosterOfTheBoundIsNotTooLarge()
    {
        QTemporaryDir dir;
        for (const std::size_t size : {kMaxRosterFileBytes, kMaxRosterFileBytes + 1}) {
            const FileName path = bytesOf(dir.filePath("big.orv"));
            // Two lines, then a line of NULs to the end, cut at 255.
            writeFile(dir, "big.orv", "12 14 Bea\r\n2 20 Dov\r\n");
            QCOMPARE(::truncate(path.c_str(), static_cast<off_t>(size)), 0);
            const bool fits = size == kMaxRosterFileBytes;
            // As a file, and as bytes from a source that gives no size.
            const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
            Tracker tracker(std::make_unique<ScriptedRandom>());
            const auto failure = loadRosterFrom(
                tracker, [fd](char* buffer, std::size_t n) { return ::read(fd, buffer, n); }, path);
            ::close(fd);
            QCOMPARE(failure && failure->text().contains("too large"), !fits);
            QCOMPARE(tracker.lineCount(), 3);
            Tracker fromFile(std::make_unique<ScriptedRandom>());
            try {
                const auto fileFailure = loadRosterFile(fromFile, path);
                QVERIFY(fits);
                QVERIFY(!fileFailure || !fileFailure->text().contains("too large"));
                QCOMPARE(fromFile.lineCount(), 3);
            } catch (const FileError& error) {
                QVERIFY2(!fits, qPrintable(error.text()));
                QVERIFY(error.text().contains("too large"));
            }
        }
    }
};

QTEST_MAIN(ReadingFaultsTest)
#include "ReadingFaultsTest.moc"
