// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

// The session's journal: every byte kept, a damaged journal never half
// loaded, a journal that cannot be written said once and never touching the
// roster file, and what a start decides of the journals left, without a
// window. The question a start asks is the windows'
// (tests/ui/RestoreQuestionTest.cpp).
#include "session/Journal.h"
#include "core/Combat.h"
#include "core/RosterLine.h"
#include "core/RosterText.h"
#include "files/SmallFile.h"
#include "session/CombatFile.h"
#include "session/Recovery.h"
#include "session/Session.h"
#include "session/SessionStore.h"
#include "tests/support/FaultyCalls.h"
#include "tests/support/FilledSession.h"
#include "tests/support/ScriptedRandom.h"
#include "tests/support/SessionProbe.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <fcntl.h>
#include <functional>
#include <limits>
#include <map>
#include <random>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace orvanel;
using namespace orvanel::testing;

class JournalTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void everyByteComesBackAsItWas()
    {
        QTemporaryDir dir;
        Session session(std::make_unique<ScriptedRandom>());
        session.start(std::nullopt);
        fillSession(session, bytesOf(dir.path()) + "/r\xFF\xFE 5.orv");
        // One whose only state is what the players see of it.
        const auto& combatants = session.tracker().combat().current().combatants;
        QVERIFY(std::any_of(combatants.begin(), combatants.end(), [](Combatant c) {
            const bool words = c.countersShown == CountersShown::Words;
            c.countersShown = CountersShown::None;
            return words && !hasMarks(c);
        }));
        JournalShelf shelf(bytesOf(dir.filePath("journal")));
        SessionJournal journal(session, shelf, SessionJournal::Threading::Inline);
        journal.flush();
        QString why;
        auto record = readBack(shelf.own(), &why);
        QVERIFY2(record, qPrintable(why));
        QVERIFY(std::abs(record->written - QDateTime::currentSecsSinceEpoch()) < 5);
        QVERIFY(!record->clean);
        Session back(std::make_unique<ScriptedRandom>());
        back.start(std::nullopt);
        back.restore(std::move(*record), false);
        QCOMPARE(back.fileName(), session.fileName());
        QCOMPARE(back.tracker().roster().lines(), session.tracker().roster().lines());
        QCOMPARE(back.tracker().phaseOrder(), session.tracker().phaseOrder());
        QCOMPARE(back.tracker().phaseOrderLines(), session.tracker().phaseOrderLines());
        QCOMPARE(back.tracker().previousOrder(), session.tracker().previousOrder());
        QVERIFY(back.tracker().combat().current() == session.tracker().combat().current());
        QVERIFY(!back.isSaved());
        QCOMPARE(back.history()->count(), 0);
    }

    // A database already written is taken over whole: the first whole
    // change leaves nothing of the session it held, whichever kind of
    // store takes it.
    void aStoreTakenOverKeepsNothingOfTheOldSession()
    {
        QTemporaryDir dir;
        const FileName path = bytesOf(dir.filePath("taken.db"));
        Session old(std::make_unique<ScriptedRandom>());
        old.start(std::nullopt);
        fillSession(old, bytesOf(dir.path()) + "/old.orv");
        {
            SessionStore store(path, SessionStore::Kind::CombatFile);
            store.apply(wholeSession(old, 1, false));
        }
        Session now(std::make_unique<ScriptedRandom>());
        now.start(std::nullopt);
        mutableTracker(now).addLines({"12 14 Bea", "2 20 Dov"});
        mutableTracker(now).recompute();
        now.nextPhase();
        for (const auto kind : {SessionStore::Kind::CombatFile, SessionStore::Kind::Journal}) {
            SessionStore store(path, kind);
            store.apply(wholeSession(now, 2, false));
            QString why;
            const auto record = readBack(path, &why);
            QVERIFY2(record, qPrintable(why));
            QCOMPARE(record->written, std::int64_t{2});
            QCOMPARE(record->lines, now.tracker().roster().lines());
            QCOMPARE(record->turn.previousOrder, now.tracker().previousOrder());
            QVERIFY(record->turn.combat == now.tracker().combat().current());
        }
    }

    // The journal re-records only the parts a change touched: after every
    // kind of change, what it holds is the session as it is.
    void theJournalFollowsEveryKindOfChange()
    {
        QTemporaryDir dir;
        const QString a = writeFile(dir, "a.orv", "12 14 Bea\r\n2 20 Dov\r\n5 10 Ash\r\n");
        Session session(std::make_unique<ScriptedRandom>());
        session.start(std::nullopt);
        JournalShelf shelf(bytesOf(dir.filePath("journal")));
        SessionJournal journal(session, shelf, SessionJournal::Threading::Inline);
        std::mt19937 gen(5);
        const auto below = [&](int n) { return n <= 0 ? 0 : static_cast<int>(gen() % static_cast<unsigned>(n)); };
        const QStringList kinds = {"add", "delete", "edit", "acted", "hold", "abort", "stun", "out", "hide", "note",
            "counters shown", "notes shown", "next", "reset", "toggle", "undo", "redo", "load", "save"};
        for (int step = 0; step < 400; ++step) {
            const QString kind = kinds[below(static_cast<int>(kinds.size()))];
            const int lines = session.tracker().lineCount();
            const int line = below(lines);
            try {
                if (kind == "add" || lines == 0)
                    session.addCharacter("C" + std::to_string(step), 1 + below(12), 1 + below(255));
                else if (kind == "delete")
                    session.deleteCharacter(line);
                else if (kind == "edit")
                    session.editCharacter(line, "E" + std::to_string(step), 1 + below(12), 1 + below(255));
                else if (kind == "acted")
                    session.markActed(line);
                else if (kind == "hold")
                    session.hold(line);
                else if (kind == "abort")
                    session.abortAction(line);
                else if (kind == "stun")
                    session.stun(line);
                else if (kind == "out")
                    session.setOut(line, below(2) == 0);
                else if (kind == "hide")
                    session.setHidden(line, below(2) == 0);
                else if (kind == "note")
                    session.addNote(line, "N", below(3));
                else if (kind == "counters shown")
                    session.setCountersShown(line, static_cast<CountersShown>(below(3)));
                else if (kind == "notes shown")
                    session.setNotesShown(line, below(2) == 0);
                else if (kind == "next")
                    session.nextPhase();
                else if (kind == "reset")
                    session.resetPhase();
                else if (kind == "toggle")
                    session.togglePrevious();
                else if (kind == "undo")
                    session.undo();
                else if (kind == "redo")
                    session.redo();
                else if (kind == "load")
                    (void)session.load(bytesOf(a));
                else
                    (void)session.save(bytesOf(dir.filePath("s.orv")));
            } catch (...) {
                // Refused; nothing changed.
            }
            journal.flush();
            QString why;
            auto record = readBack(shelf.own(), &why);
            QVERIFY2(record, qPrintable(why));
            QVERIFY2(restored(std::move(*record)) == sessionDigest(session),
                qPrintable(QString("after %1 at %2").arg(kind).arg(step)));
        }
    }

    // On a roster of many runs of lines: adds, deletes and edits anywhere,
    // undone and redone, each recorded as the roster is.
    void theJournalFollowsTheRosterRunByRun()
    {
        QTemporaryDir dir;
        Session session(std::make_unique<ScriptedRandom>());
        session.start(std::nullopt);
        std::vector<std::string> lines;
        for (int i = 0; i < 3000; ++i)
            lines.push_back(makeRosterLine(1 + i % 12, 1 + i % 255, "K" + std::to_string(10000 + i)));
        mutableTracker(session).addLines(lines);
        mutableTracker(session).recompute();
        JournalShelf shelf(bytesOf(dir.filePath("journal")));
        SessionJournal journal(session, shelf, SessionJournal::Threading::Inline);
        std::mt19937 gen(11);
        for (int step = 0; step < 300; ++step) {
            const int count = session.tracker().lineCount();
            const int line = static_cast<int>(gen() % static_cast<unsigned>(count));
            switch (gen() % 6) {
            case 0:
            case 1:
                // Names spread over the whole roster.
                session.addCharacter("K" + std::to_string(gen() % 20000), 3, 9);
                break;
            case 2:
                session.deleteCharacter(line);
                break;
            case 3:
                session.editCharacter(line, "K" + std::to_string(gen() % 20000), 4, 8);
                break;
            case 4:
                session.undo();
                break;
            default:
                session.redo();
            }
            journal.flush();
            auto record = readBack(shelf.own());
            QVERIFY(record);
            QCOMPARE(record->lines, session.tracker().roster().lines());
            QCOMPARE(restored(std::move(*record)), sessionDigest(session));
        }
    }

    // The largest session the program lets a game master make comes back.
    void theLargestSessionComesBack()
    {
        QTemporaryDir dir;
        Session session(std::make_unique<ScriptedRandom>());
        session.start(std::nullopt);
        std::vector<std::string> lines;
        for (int i = 0; i < Tracker::kMaxLines; ++i)
            lines.push_back(makeRosterLine(12, 1 + i % 255, std::string(250, static_cast<char>('A' + i % 26))));
        mutableTracker(session).addLines(lines);
        mutableTracker(session).recompute();
        SessionProbe::setFileName(session, bytesOf(dir.path()) + "/" + std::string(200, 'f') + ".orv");
        session.nextPhase();
        const std::string note(kMaxNoteBytes + 10, 'n');
        Tracker::TurnState turn = mutableTracker(session).takeTurn();
        for (Combatant& c : turn.combat.combatants) {
            c.acted = true;
            c.pending = {Deed::Aborted, Deed::Recovers};
            for (std::size_t k = 0; k < kMaxNotes; ++k)
                c.notes.push_back({note.substr(0, kMaxNoteBytes), kMaxNotePhases, false});
        }
        turn.combat.turn = kMaxTurn;
        mutableTracker(session).putTurn(std::move(turn));
        // Past each limit, a change is refused or cut where it is made.
        QVERIFY(!session.addNote(0, "one more", 1));
        JournalShelf shelf(bytesOf(dir.filePath("journal")));
        SessionJournal journal(session, shelf, SessionJournal::Threading::Inline);
        journal.flush();
        QString why;
        auto record = readBack(shelf.own(), &why);
        QVERIFY2(record, qPrintable(why));
        QCOMPARE(restored(std::move(*record)), sessionDigest(session));
    }

    // Every call of a write failing once, and the disk full at many points
    // of a write: the journal on the disk is always a whole session, the
    // old one or the new; the failure is said, the program goes on, and the
    // next write makes it whole and current again. The roster file is
    // never touched.
    void aJournalThatCannotBeWrittenIsSaidAndMended()
    {
        QTemporaryDir dir;
        const QString roster = writeFile(dir, "r5.orv", "12 14 Bea\r\n2 20 Dov\r\n");
        Session session(std::make_unique<ScriptedRandom>());
        session.start(bytesOf(roster));
        JournalShelf shelf(bytesOf(dir.filePath("journal")));
        SessionJournal journal(session, shelf, SessionJournal::Threading::Inline);
        QSignalSpy said(&journal, &SessionJournal::failed);
        journal.flush();
        const FileName own = shelf.own();
        QVERIFY(readBack(own));
        std::size_t callsPerWrite = 0;
        std::size_t bytesPerWrite = 0;
        {
            FaultyCalls calls;
            QVERIFY(session.markActed(session.firstDue()));
            journal.flush();
            callsPerWrite = calls.calls.size();
            session.undo();
            calls.writeBudget = std::size_t{1} << 30;
            journal.flush();
            bytesPerWrite = (std::size_t{1} << 30) - calls.writeBudget;
        }
        QVERIFY(callsPerWrite > 0 && bytesPerWrite > 0);
        int faults = 0;
        FaultyCalls calls;
        for (int mode = 0; mode < 2; ++mode) {
            const std::size_t steps = mode == 0 ? callsPerWrite : bytesPerWrite;
            for (std::size_t k = 0; k < steps; k += mode == 0 ? 1 : 211) {
                const qsizetype before = said.count();
                calls.reset();
                if (mode == 0) {
                    calls.failAt = static_cast<int>(k);
                } else {
                    calls.failError = ENOSPC;
                    calls.writeBudget = k;
                }
                QVERIFY(session.markActed(session.firstDue()));
                journal.flush();
                const bool fired = calls.fired;
                calls.reset();
                QString why;
                QVERIFY2(readBack(own, &why), qPrintable(QString("%1 at %2: %3").arg(mode).arg(k).arg(why)));
                faults += fired ? 1 : 0;
                QVERIFY(said.count() - before <= 1);
                session.undo();
                journal.flush();
                QCOMPARE(restored(*readBack(own)), sessionDigest(session));
                // The next change is written whole and current again.
                QVERIFY(session.markActed(session.firstDue()));
                journal.flush();
                QCOMPARE(restored(*readBack(own)), sessionDigest(session));
                session.undo();
                journal.flush();
            }
        }
        QVERIFY(faults > 0);
        QVERIFY(said.count() > 0 && said.count() <= faults);
        QVERIFY(said.first().first().toString().startsWith("The session journal cannot be written ("));
        QFile file(roster);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("12 14 Bea\r\n2 20 Dov\r\n"));
        // Nothing left beside the journal, its log and the log's index, and
        // its lock.
        const QStringList left = QDir(dir.filePath("journal")).entryList(QDir::Files | QDir::Hidden);
        QVERIFY2(left.size() <= 4, qPrintable(left.join(' ')));
        for (const QString& name : left)
            QVERIFY((QFileInfo(dir.filePath("journal/" + name)).permissions() & (QFile::ReadOther | QFile::ReadGroup))
                == 0);
    }

    void aFailingSpellIsSaidOnceNotAtEveryChange()
    {
        QTemporaryDir dir;
        Session session(std::make_unique<ScriptedRandom>());
        session.start(std::nullopt);
        session.addCharacter("Bea", 12, 14);
        JournalShelf shelf(bytesOf(dir.filePath("journal")));
        SessionJournal journal(session, shelf, SessionJournal::Threading::Inline);
        QSignalSpy said(&journal, &SessionJournal::failed);
        {
            FaultyCalls calls;
            calls.failError = ENOSPC;
            calls.writeBudget = 0;
            for (int i = 0; i < 5; ++i) {
                session.addCharacter("Dov", 2, 20);
                journal.flush();
            }
            QCOMPARE(said.count(), 1);
            QVERIFY(said.first().first().toString().contains(QString::fromLocal8Bit(std::strerror(ENOSPC))));
        }
        journal.flush();
        QCOMPARE(said.count(), 1);
        QVERIFY(readBack(shelf.own()));
        // A folder that cannot be made is said too.
        QTemporaryDir other;
        writeFile(other, "file", "x");
        JournalShelf blocked(bytesOf(other.filePath("file")) + "/journal");
        SessionJournal none(session, blocked, SessionJournal::Threading::Inline);
        QSignalSpy told(&none, &SessionJournal::failed);
        QTRY_COMPARE(told.count(), 1);
    }

    // On the writer's own thread the database is made with the first
    // record, not as the journal starts; one that cannot be made there is
    // said, and made with a later record once it can be.
    void theWritersThreadMakesTheDatabaseWithTheFirstRecord()
    {
        QTemporaryDir dir;
        Session session(std::make_unique<ScriptedRandom>());
        session.start(std::nullopt);
        session.addCharacter("Bea", 12, 14);
        JournalShelf shelf(bytesOf(dir.filePath("journal")));
        SessionJournal journal(session, shelf, SessionJournal::Threading::Own);
        QSignalSpy said(&journal, &SessionJournal::failed);
        const QString database = QFile::decodeName(QByteArray::fromStdString(shelf.own()));
        QVERIFY(!QFileInfo::exists(database));
        // A folder where the database goes: it cannot be made.
        QVERIFY(QDir().mkdir(database));
        journal.flush();
        QTRY_COMPARE(said.count(), 1);
        QVERIFY(QDir().rmdir(database));
        session.addCharacter("Dov", 2, 20);
        journal.flush();
        auto record = readBack(shelf.own());
        QVERIFY(record);
        QCOMPARE(record->lines, (std::vector<std::string>{"12 14 Bea", "2 20 Dov"}));
    }

    // Only journals whose program is gone are left behind: a running one's
    // lock is held, and the system lets go of it however its program ends.
    void aRunningProgramsJournalIsLeftAlone()
    {
        QTemporaryDir dir;
        const FileName folder = bytesOf(dir.filePath("journal"));
        auto running = std::make_unique<JournalShelf>(folder);
        const FileName theirs = running->own();
        QFile journal(QString::fromStdString(theirs));
        QVERIFY(journal.open(QIODevice::WriteOnly));
        journal.close();
        JournalShelf mine(folder);
        QVERIFY(mine.leftBehind().empty());
        running.reset();
        auto left = mine.leftBehind();
        QCOMPARE(left.size(), std::size_t{1});
        QCOMPARE(left.front().journal, theirs);
        // Taken, it is locked for this program now.
        JournalShelf third(folder);
        QVERIFY(third.leftBehind().empty());
        mine.release(left.front());
    }

    // What a start does with each journal is the session's, with no window:
    // one that holds nothing, or nothing to lose, goes; a damaged one is
    // set aside; the newest worth offering is the offer, the others counted.
    // Left for later, each waits; Discard All removes those that wait.
    void theRecoveryIsDecidedWithoutAWindow()
    {
        QTemporaryDir dir;
        const FileName folder = bytesOf(dir.filePath("journal"));
        const QString roster = writeFile(dir, "r.orv", "12 14 Bea\r\n");
        const auto leave = [&](const std::function<void(Session&)>& change) {
            Session session(std::make_unique<ScriptedRandom>());
            session.start(bytesOf(roster));
            JournalShelf shelf(folder);
            SessionJournal journal(session, shelf, SessionJournal::Threading::Inline);
            change(session);
            journal.flush();
            QTest::qWait(20);
        };
        leave([](Session&) {}); // saved, no combat: nothing to lose
        leave([](Session& s) { s.addCharacter("Ash", 3, 9); });
        leave([](Session& s) { s.nextPhase(); });
        writeFile(dir, "journal/1-1.journal", "Orvanel journal 1\n");
        const std::string newest = [&] {
            Session s(std::make_unique<ScriptedRandom>());
            s.start(bytesOf(roster));
            s.nextPhase();
            return sessionDigest(s);
        }();
        const auto count
            = [&](const char* pattern) { return QDir(dir.filePath("journal")).entryList({pattern}).size(); };
        QCOMPARE(count("*.journal"), 4);
        JournalShelf shelf(folder);
        {
            JournalRecovery recovery(shelf);
            QCOMPARE(recovery.setAside().size(), std::size_t{1});
            QVERIFY(recovery.setAside().front().kept.ends_with("1-1.journal.damaged"));
            QVERIFY(recovery.offer());
            QCOMPARE(recovery.offer()->turn.combat.turn, 2);
            QCOMPARE(recovery.othersWaiting(), 1);
            recovery.later();
        }
        QCOMPARE(count("*.journal"), 2);
        QCOMPARE(count("*.damaged"), 1);
        {
            JournalRecovery again(shelf);
            QVERIFY(again.setAside().empty());
            QCOMPARE(again.othersWaiting(), 1);
            Session taken(std::make_unique<ScriptedRandom>());
            taken.start(std::nullopt);
            again.take(taken);
            QCOMPARE(sessionDigest(taken), newest);
        }
        // Taken, it is this program's own; the other still waits.
        QCOMPARE(count("*.journal"), 2);
        JournalShelf other(folder);
        {
            JournalRecovery last(other);
            QCOMPARE(last.othersWaiting(), 0);
            QVERIFY(last.offer() && !last.offer()->saved);
            last.discardAll();
        }
        QCOMPARE(count("*.journal"), 1);
        QCOMPARE(count("*.damaged"), 1);
    }
};

QTEST_MAIN(JournalTest)
#include "JournalTest.moc"
