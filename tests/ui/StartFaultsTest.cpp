// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

// What lies beside the files a start reads, through the whole program: a
// pipe beside a combat file or a journal holds no start, the new files of
// saves killed part way are cleared and nothing else, and a journal that
// cannot be read is said as such, not as damaged.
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
#include "tests/support/ModalScript.h"
#include "tests/support/ProgramFixture.h"
#include "tests/support/ScriptedRandom.h"
#include "tests/support/SessionProbe.h"
#include "tests/support/TestFiles.h"
#include "ui/main/Program.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>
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

void copyFile(const FileName& from, const FileName& to)
{
    const std::string bytes = readAll(from);
    QFile file(QString::fromStdString(to));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes.data(), static_cast<qint64>(bytes.size())), static_cast<qint64>(bytes.size()));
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

// A process id no process holds: a child's, after it has ended.
pid_t deadProcess()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

} // namespace

class StartFaultsTest : public ProgramTest {
    Q_OBJECT

private slots:
    // A pipe by the name SQLite would look at holds nothing up: a start
    // with a combat file, Open Combat, and a start with a journal waiting.
    void aPipeBesideAFileHoldsNoStart()
    {
        QTemporaryDir dir;
        const FileName top = bytesOf(dir.path());
        ModalScript modals;
        std::string seen;
        {
            Program p({"orvanel"}, std::make_unique<ScriptedRandom>(), top + "/journal");
            fill(p.session, 0);
            p.journal()->flush();
            seen = sessionDigest(p.session);
            (void)saveCombatFile(p.session, top + "/fight.orvc");
            const QStringList journals = QDir(dir.filePath("journal")).entryList({"*.journal"});
            QCOMPARE(journals.size(), 1);
            const FileName journal = top + "/journal/" + journals.front().toStdString();
            QCOMPARE(::mkfifo((journal + "-journal").c_str(), 0600), 0);
        }
        QCOMPARE(::mkfifo((top + "/fight.orvc-journal").c_str(), 0600), 0);
        Watchdog watchdog;
        {
            // Written where a pipe has a rollback journal's name: refused
            // in the system's words, never waited on, the pipe left.
            const FileName written = top + "/written.journal";
            copyFile(top + "/fight.orvc", written);
            QCOMPARE(::mkfifo((written + "-journal").c_str(), 0600), 0);
            QString text;
            try {
                SessionStore store(written);
                Session session(std::make_unique<ScriptedRandom>());
                session.start(std::nullopt);
                store.apply(wholeSession(session, 1, false));
            } catch (const FileError& error) {
                text = error.text();
            }
            QCOMPARE(text, QString::fromLocal8Bit(std::strerror(EINVAL)));
            QCOMPARE(folderState(top).at("written.journal-journal"), std::string("pipe"));
        }
        {
            Program p({"orvanel", top + "/fight.orvc"}, std::make_unique<ScriptedRandom>());
            QCOMPARE(sessionDigest(p.session), seen);
        }
        {
            Session session(std::make_unique<ScriptedRandom>());
            session.start(std::nullopt);
            openCombatFile(session, top + "/fight.orvc");
            QCOMPARE(sessionDigest(session), seen);
        }
        modals.answers = {QMessageBox::Yes};
        auto p = std::make_unique<Program>(
            std::vector<std::string>{"orvanel"}, std::make_unique<ScriptedRandom>(), top + "/journal");
        QCOMPARE(modals.questions.size(), 1);
        QCOMPARE(sessionDigest(p->session), seen);
        p->session.addCharacter("Zed", 3, 9);
        p->journal()->flush();
        QCoreApplication::processEvents();
        // The journal taken over moved from beside the pipe and is written;
        // the pipes are left where they were.
        QCOMPARE(modals.errors.size(), std::size_t{0});
        QCOMPARE(folderState(top).at("fight.orvc-journal"), std::string("pipe"));
        int pipes = 0;
        for (const auto& [name, kind] : folderState(top + "/journal"))
            pipes += kind == "pipe" ? 1 : 0;
        QCOMPARE(pipes, 1);
        seen = sessionDigest(p->session);
        p.reset();
        modals.answers = {QMessageBox::Yes};
        Program again({"orvanel"}, std::make_unique<ScriptedRandom>(), top + "/journal");
        QCOMPARE(modals.questions.size(), 2);
        QCOMPARE(sessionDigest(again.session), seen);
    }

    // The new files of saves killed part way, and what only looks like
    // them: each removed before the next save beside them, or at a start
    // with the file, only when its writer is gone and it is a regular file
    // of ours named as a save names it.
    void staleNewFilesAreClearedAndNothingElse_data()
    {
        QTest::addColumn<QString>("name"); // %1: a process id, %2: its name
        QTest::addColumn<QString>("kind"); // "file", "locked", "link", "folder"
        QTest::addColumn<bool>("dead"); // %1 a process gone, else a live one
        QTest::addColumn<bool>("removed");
        QTest::newRow("a roster's") << ".r.orv.123456.tmp"
                                    << "file" << true << true;
        QTest::newRow("a roster's, its writer alive") << ".r.orv.123456.tmp"
                                                      << "locked" << true << false;
        QTest::newRow("a combat file's") << ".fight.orvc.42.tmp"
                                         << "file" << true << true;
        QTest::newRow("an earlier version's combat file's") << "fight.orvc.new-%1"
                                                            << "file" << true << true;
        QTest::newRow("its rollback journal") << "fight.orvc.new-%1-journal"
                                              << "file" << true << true;
        QTest::newRow("an earlier version's, its writer alive") << "fight.orvc.new-%1"
                                                                << "file" << false << false;
        QTest::newRow("a link by such a name") << ".r.orv.7.tmp"
                                               << "link" << true << false;
        QTest::newRow("a folder by such a name") << ".r.orv.7.tmp"
                                                 << "folder" << true << false;
        QTest::newRow("another file's") << ".other.orv.7.tmp"
                                        << "file" << true << false;
        QTest::newRow("no number") << ".r.orv.x7.tmp"
                                   << "file" << true << false;
        QTest::newRow("the user's own") << "r.orv.tmp"
                                        << "file" << true << false;
        QTest::newRow("an earlier version's, no number") << "fight.orvc.new-"
                                                         << "file" << true << false;
    }

    void staleNewFilesAreClearedAndNothingElse()
    {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(bool, dead);
        QFETCH(bool, removed);
        const QString pid = QString::number(dead ? deadProcess() : ::getppid());
        const QString left = name.contains("%1") ? name.arg(pid) : name;
        for (const char* when : {"save", "start"}) {
            QTemporaryDir dir;
            const FileName path = bytesOf(dir.filePath(left));
            int lock = -1;
            if (kind == "folder") {
                QVERIFY(QDir().mkdir(dir.filePath(left)));
            } else if (kind == "link") {
                writeFile(dir, "elsewhere", "x");
                QCOMPARE(::symlink("elsewhere", path.c_str()), 0);
            } else {
                writeFile(dir, left, "half a save");
                if (kind == "locked") {
                    lock = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
                    QCOMPARE(::flock(lock, LOCK_EX | LOCK_NB), 0);
                }
            }
            Session session(std::make_unique<ScriptedRandom>());
            session.start(std::nullopt);
            fill(session, 0);
            const bool roster = left.contains(".orv.") && !left.contains(".orvc");
            const FileName target = bytesOf(dir.filePath(roster ? "r.orv" : "fight.orvc"));
            if (std::string(when) == "save") {
                if (roster)
                    QVERIFY(!session.save(target));
                else
                    (void)saveCombatFile(session, target);
            } else {
                if (roster)
                    writeFile(dir, "r.orv", "12 14 Bea\r\n");
                else
                    (void)saveCombatFile(session, target);
                // A save of its own clears what is left: the start is
                // tested with a new one put there after it.
                if (!QFileInfo::exists(dir.filePath(left)))
                    writeFile(dir, left, "half a save");
                Program p({"orvanel", target}, std::make_unique<ScriptedRandom>());
            }
            struct stat info { };
            QCOMPARE(::lstat(path.c_str(), &info) != 0, removed);
            // The save left nothing of its own.
            const auto state = folderState(bytesOf(dir.path()));
            QCOMPARE(static_cast<int>(state.size()), 1 + (removed ? 0 : 1) + (kind == "link" ? 1 : 0));
            if (lock >= 0)
                ::close(lock);
        }
    }

    // A journal the program may not read is said so, in the system's
    // words, and kept aside as unreadable, not as damaged.
    void anUnreadableJournalIsNotCalledDamaged()
    {
        class NoReading : public FaultyCalls {
        public:
            int open(const char* path, int flags, mode_t mode) override
            {
                if (std::string_view(path).ends_with(".journal")) {
                    errno = EACCES;
                    return -1;
                }
                return FaultyCalls::open(path, flags, mode);
            }
        };
        QTemporaryDir dir;
        const FileName folder = bytesOf(dir.filePath("journal"));
        {
            Program p({"orvanel"}, std::make_unique<ScriptedRandom>(), folder);
            fill(p.session, 0);
            p.journal()->flush();
        }
        ModalScript modals;
        {
            NoReading calls;
            JournalShelf shelf(folder);
            auto left = shelf.leftBehind();
            QCOMPARE(left.size(), std::size_t{1});
            QString why;
            QVERIFY(!readStore(left.front().journal, &why));
            QCOMPARE(why, QString::fromLocal8Bit(std::strerror(EACCES)));
            const FileName aside = shelf.setAside(left.front());
            QCOMPARE(aside, left.front().journal + ".unreadable");
        }
        QCOMPARE(QDir(dir.filePath("journal")).entryList({"*.damaged"}).size(), 0);
        QCOMPARE(QDir(dir.filePath("journal")).entryList({"*.unreadable"}).size(), 1);
    }
};

QTEST_MAIN(StartFaultsTest)
#include "StartFaultsTest.moc"
