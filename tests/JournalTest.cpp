// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

// The session's journal: every byte kept, a damaged journal never half
// loaded, a journal that cannot be written said once and never touching the
// roster file, and what a start offers back.
#include "session/Journal.h"
#include "core/Combat.h"
#include "core/RosterLine.h"
#include "files/SmallFile.h"
#include "session/Session.h"
#include "tests/FaultyCalls.h"
#include "tests/ModalScript.h"
#include "tests/ProgramFixture.h"
#include "tests/ScriptedRandom.h"
#include "tests/TestFiles.h"
#include "ui/Program.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>
#include <fcntl.h>
#include <random>
#include <sys/file.h>
#include <unistd.h>

using namespace orvanel;
using namespace orvanel::testing;

namespace {

FileName Bytes(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

std::string Read(const FileName& path)
{
    std::string bytes;
    if (ReadSmallFile(path, kMaxJournalBytes, bytes) != 0)
        return "(none)";
    return bytes;
}

// A session with all of it in use: lines with every byte a line can hold
// (a file ends a line at CR, and its data at Ctrl-Z), a file name that is no
// UTF-8, a turn past the first with marks, holds, a stun, someone out and
// hidden, notes with odd bytes (the rest of them), the order before.
void FillSession(Session& session, const FileName& file)
{
    std::vector<std::string> lines;
    std::string odd;
    for (int byte = 0; byte < 256; ++byte)
        if (byte != '\r' && byte != '\n' && byte != 0x1A)
            odd += static_cast<char>(byte);
    lines.push_back("12 14 Bea " + odd.substr(0, 120));
    lines.push_back("2 20 Dov " + odd.substr(120));
    lines.push_back("5 10 \xC9lise");
    lines.push_back("7 10 Cy");
    lines.push_back("0 5 Nobody");
    session.mutableTracker().AddLines(lines);
    session.mutableTracker().Recompute();
    session.setFileName(file);
    session.addCharacter("Zed", 3, 9);
    session.nextPhase();
    session.nextPhase();
    session.nextPhase();
    session.markActed(session.firstDue());
    session.hold(session.firstDue());
    session.stun(2);
    session.setOut(3, true);
    session.setHidden(0, true);
    // Bytes no note typed may hold, as a journal of any version may.
    session.mutableTracker().MutableCombat().AddNote(1, {std::string("Ent\xE2ngled \x01\r\n\x1A\x7F"), 3});
    session.addNote(1, "Blessed", 0);
}

} // namespace

class JournalTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void everyByteComesBackAsItWas()
    {
        QTemporaryDir dir;
        Session session(std::make_unique<ScriptedRandom>());
        session.start(std::nullopt);
        FillSession(session, Bytes(dir.path()) + "/r\xFF\xFE 5.orv");
        const std::string bytes = EncodeSession(session, 1766524440, false);
        QString why;
        auto record = DecodeJournal(bytes, &why);
        QVERIFY2(record, qPrintable(why));
        QCOMPARE(record->written, 1766524440);
        QVERIFY(!record->clean);
        Session back(std::make_unique<ScriptedRandom>());
        back.start(std::nullopt);
        back.restore(std::move(*record), false);
        QCOMPARE(back.fileName(), session.fileName());
        QCOMPARE(back.tracker().PhaseOrder(), session.tracker().PhaseOrder());
        QCOMPARE(back.tracker().PreviousOrder(), session.tracker().PreviousOrder());
        QVERIFY(back.tracker().Combat().Current() == session.tracker().Combat().Current());
        QCOMPARE(EncodeSession(back, 1766524440, false), bytes);
        QCOMPARE(SessionDigest(back), SessionDigest(session));
        QVERIFY(!back.isSaved());
        QCOMPARE(back.history()->count(), 0);
    }

    // The journal re-records only the parts a change touched: after every
    // kind of change, what it holds is the session as it is.
    void theJournalFollowsEveryKindOfChange()
    {
        QTemporaryDir dir;
        const QString a = WriteFile(dir, "a.orv", "12 14 Bea\r\n2 20 Dov\r\n5 10 Ash\r\n");
        Session session(std::make_unique<ScriptedRandom>());
        session.start(std::nullopt);
        JournalShelf shelf(Bytes(dir.filePath("journal")));
        SessionJournal journal(session, shelf, JournalWriter::Threading::Inline);
        std::mt19937 gen(5);
        const auto below = [&](int n) { return n <= 0 ? 0 : static_cast<int>(gen() % static_cast<unsigned>(n)); };
        const QStringList kinds = {"add", "delete", "edit", "acted", "hold", "abort", "stun", "out", "hide", "note",
            "next", "reset", "toggle", "undo", "redo", "load", "save"};
        for (int step = 0; step < 400; ++step) {
            const QString kind = kinds[below(static_cast<int>(kinds.size()))];
            const int lines = session.tracker().LineCount();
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
                    (void)session.load(Bytes(a));
                else
                    (void)session.save(Bytes(dir.filePath("s.orv")));
            } catch (...) {
                // Refused; nothing changed.
            }
            journal.flush();
            auto record = DecodeJournal(Read(shelf.own()), nullptr);
            QVERIFY(record);
            Session back(std::make_unique<ScriptedRandom>());
            back.start(std::nullopt);
            const bool saved = record->saved;
            back.restore(std::move(*record), saved);
            QVERIFY2(SessionDigest(back) == SessionDigest(session),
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
            lines.push_back(MakeRosterLine(1 + i % 12, 1 + i % 255, "K" + std::to_string(10000 + i)));
        session.mutableTracker().AddLines(lines);
        session.mutableTracker().Recompute();
        JournalShelf shelf(Bytes(dir.filePath("journal")));
        SessionJournal journal(session, shelf, JournalWriter::Threading::Inline);
        std::mt19937 gen(11);
        for (int step = 0; step < 300; ++step) {
            const int count = session.tracker().LineCount();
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
            auto record = DecodeJournal(Read(shelf.own()), nullptr);
            QVERIFY(record);
            QCOMPARE(record->lines, session.tracker().Roster().Lines());
        }
    }

    // Cut short at every byte or with any byte changed, a journal gives
    // nothing, and says why.
    void aDamagedJournalIsNeverLoadedHalf()
    {
        Session session(std::make_unique<ScriptedRandom>());
        session.start(std::nullopt);
        FillSession(session, "r5.orv");
        const std::string bytes = EncodeSession(session, 1766524440, false);
        QString why;
        for (std::size_t size = 0; size < bytes.size(); ++size) {
            why.clear();
            QVERIFY2(!DecodeJournal(std::string_view(bytes).substr(0, size), &why), qPrintable(QString::number(size)));
            QVERIFY(!why.isEmpty());
        }
        for (std::size_t at = 0; at < bytes.size(); ++at) {
            std::string flipped = bytes;
            flipped[at] = static_cast<char>(flipped[at] ^ 0x20);
            QVERIFY2(!DecodeJournal(flipped, &why), qPrintable(QString::number(at)));
        }
        std::string later = bytes;
        later.replace(0, 17, "Orvanel journal 2");
        QVERIFY(!DecodeJournal(later, &why));
        QCOMPARE(why, QString("it was written by another version of Orvanel"));
    }

    // Every call of a write failing once, and the disk full at every byte:
    // the journal on the disk is always a whole record, the old one or the
    // new; the failure is said, the program goes on, and the next write
    // makes it whole and current again. The roster file is never touched.
    void aJournalThatCannotBeWrittenIsSaidAndMended()
    {
        QTemporaryDir dir;
        const QString roster = WriteFile(dir, "r5.orv", "12 14 Bea\r\n2 20 Dov\r\n");
        Session session(std::make_unique<ScriptedRandom>());
        session.start(Bytes(roster));
        JournalShelf shelf(Bytes(dir.filePath("journal")));
        SessionJournal journal(session, shelf, JournalWriter::Threading::Inline);
        QSignalSpy said(&journal, &SessionJournal::failed);
        journal.flush();
        const FileName own = shelf.own();
        const std::size_t size = Read(own).size();
        QVERIFY(size > 0);
        std::size_t callsPerWrite = 0;
        {
            FaultyCalls calls;
            journal.flush();
            callsPerWrite = calls.calls.size();
        }
        int faults = 0;
        // Syncs only counted: a sweep of hundreds of writes need not wait
        // for the disk.
        FaultyCalls calls;
        for (int mode = 0; mode < 2; ++mode) {
            const std::size_t steps = mode == 0 ? callsPerWrite : size;
            for (std::size_t k = 0; k < steps; ++k) {
                const qsizetype before = said.count();
                calls.Reset();
                if (mode == 0) {
                    calls.failAt = static_cast<int>(k);
                } else {
                    calls.failError = ENOSPC;
                    calls.writeBudget = k;
                }
                QVERIFY(session.markActed(session.firstDue()));
                journal.flush();
                const bool fired = calls.fired;
                calls.Reset();
                auto record = DecodeJournal(Read(own), nullptr);
                QVERIFY2(record, qPrintable(QString("%1 at %2").arg(mode).arg(k)));
                faults += fired ? 1 : 0;
                QVERIFY(said.count() - before <= 1);
                session.undo();
                journal.flush();
                Session back(std::make_unique<ScriptedRandom>());
                back.start(std::nullopt);
                back.restore(std::move(*DecodeJournal(Read(own), nullptr)), session.isSaved());
                QCOMPARE(SessionDigest(back), SessionDigest(session));
            }
        }
        QVERIFY(faults > 0);
        QVERIFY(said.count() > 0 && said.count() <= faults);
        QVERIFY(said.first().first().toString().startsWith("The session journal cannot be written ("));
        QFile file(roster);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("12 14 Bea\r\n2 20 Dov\r\n"));
        // Nothing left beside the journal and its lock.
        QCOMPARE(QDir(dir.filePath("journal")).entryList(QDir::Files | QDir::Hidden).size(), 2);
    }

    void aFailingSpellIsSaidOnceNotAtEveryChange()
    {
        QTemporaryDir dir;
        Session session(std::make_unique<ScriptedRandom>());
        session.start(std::nullopt);
        session.addCharacter("Bea", 12, 14);
        JournalShelf shelf(Bytes(dir.filePath("journal")));
        SessionJournal journal(session, shelf, JournalWriter::Threading::Inline);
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
        QVERIFY(DecodeJournal(Read(shelf.own()), nullptr));
        // A folder that cannot be made is said too.
        QTemporaryDir other;
        WriteFile(other, "file", "x");
        JournalShelf blocked(Bytes(other.filePath("file")) + "/journal");
        SessionJournal none(session, blocked, JournalWriter::Threading::Inline);
        QSignalSpy told(&none, &SessionJournal::failed);
        QTRY_COMPARE(told.count(), 1);
    }

    // Only journals whose program is gone are left behind: a running one's
    // lock is held, and the system lets go of it however its program ends.
    void aRunningProgramsJournalIsLeftAlone()
    {
        QTemporaryDir dir;
        const FileName folder = Bytes(dir.filePath("journal"));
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

    // What a start offers of a journal a program left: after a crash (the
    // program ended without Exit) Restore or Discard; after an Exit in
    // mid-combat, Resume or New Combat.
    void aStartOffersWhatAProgramLeft_data()
    {
        QTest::addColumn<bool>("exited");
        QTest::addColumn<bool>("changed"); // an unsaved change at the end
        QTest::addColumn<bool>("take");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QStringList>("offered");
        QTest::newRow("crash, restore") << false << true << true
                                        << "Restore the unsaved roster r5.orv from %1, turn 2, phase 1?"
                                        << QStringList{"Discard", "Restore"};
        QTest::newRow("crash, discard") << false << true << false
                                        << "Restore the unsaved roster r5.orv from %1, turn 2, phase 1?"
                                        << QStringList{"Discard", "Restore"};
        QTest::newRow("crash, saved") << false << false << true << "Restore the roster r5.orv from %1, turn 2, phase 1?"
                                      << QStringList{"Discard", "Restore"};
        QTest::newRow("exit, resume") << true << false << true << "Resume the combat of r5.orv (turn 2, phase 1)?"
                                      << QStringList{"New Combat", "Resume"};
        QTest::newRow("exit, new combat") << true << false << false << "Resume the combat of r5.orv (turn 2, phase 1)?"
                                          << QStringList{"New Combat", "Resume"};
    }

    void aStartOffersWhatAProgramLeft()
    {
        QFETCH(bool, exited);
        QFETCH(bool, changed);
        QFETCH(bool, take);
        QFETCH(QString, question);
        QFETCH(QStringList, offered);
        QTemporaryDir dir;
        const QString roster = WriteFile(dir, "r5.orv", "12 14 Bea\r\n2 20 Dov\r\n");
        const FileName folder = Bytes(dir.filePath("journal"));
        ModalScript modals;
        std::string seen;
        {
            Program p({"orvanel", Bytes(roster)}, std::make_unique<ScriptedRandom>(), folder);
            p.session.nextPhase();
            QVERIFY(p.session.hold(p.session.firstDue()));
            if (changed)
                p.session.addCharacter("Zed", 3, 9);
            seen = SessionDigest(p.session);
            if (exited) {
                p.mainWindow.show();
                QVERIFY(p.mainWindow.close());
            }
            // Without Exit, the program's end leaves its journal as a crash
            // would.
        }
        QCOMPARE(QDir(dir.filePath("journal")).entryList({"*.journal"}).size(), 1);
        modals.answers = {take ? QMessageBox::Yes : QMessageBox::No};
        auto started = std::make_unique<Program>(
            std::vector<std::string>{"orvanel"}, std::make_unique<ScriptedRandom>(), folder);
        Program& next = *started;
        QCOMPARE(modals.questions.size(), 1);
        const QString now = QDateTime::currentDateTime().toString("HH:mm");
        QCOMPARE(modals.questions.front(), question.contains("%1") ? question.arg(now) : question);
        QCOMPARE(modals.buttonTexts.front(), offered);
        if (take) {
            QCOMPARE(SessionDigest(next.session), seen);
            QCOMPARE(next.session.isSaved(), !changed);
            QCOMPARE(next.session.fileName(), Bytes(roster));
        } else {
            // The start with nothing to restore: an empty roster, phase 12.
            QCOMPARE(next.session.tracker().LineCount(), 0);
            QCOMPARE(next.session.tracker().Phase(), 12);
            QVERIFY(next.session.fileName().empty());
        }
        // What was offered is gone, or taken over: after this program's
        // Exit only a saved combat under way is offered again.
        next.journal()->end();
        started.reset();
        modals.questions.clear();
        Program third({"orvanel"}, std::make_unique<ScriptedRandom>(), folder);
        QCOMPARE(modals.questions.size(), take && !changed ? 1 : 0);
    }

    // Started from one folder with a name typed there, restored or resumed
    // from another: a Save then goes to the very file the roster came from.
    void aRestoredRosterIsSavedToItsOwnFileFromAnyFolder_data()
    {
        QTest::addColumn<bool>("exited");
        QTest::newRow("crash, restore") << false;
        QTest::newRow("exit, resume") << true;
    }

    void aRestoredRosterIsSavedToItsOwnFileFromAnyFolder()
    {
        QFETCH(bool, exited);
        QTemporaryDir first;
        QTemporaryDir other;
        const QString roster = WriteFile(first, "r5.orv", "12 14 Bea\r\n2 20 Dov\r\n");
        const FileName folder = Bytes(first.filePath("journal"));
        ModalScript modals;
        {
            const WorkingFolder in(first.path());
            Program p({"orvanel", "r5.orv"}, std::make_unique<ScriptedRandom>(), folder);
            p.session.nextPhase();
            if (!exited)
                p.session.addCharacter("Zed", 3, 9);
            p.journal()->flush();
            if (exited) {
                p.mainWindow.show();
                QVERIFY(p.mainWindow.close());
            }
        }
        const WorkingFolder later(other.path());
        modals.answers = {QMessageBox::Yes};
        Program next({"orvanel"}, std::make_unique<ScriptedRandom>(), folder);
        QCOMPARE(modals.questions.size(), 1);
        if (exited)
            next.session.addCharacter("Zed", 3, 9);
        QVERIFY(!next.session.save(next.session.fileName()));
        QFile file(roster);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("12 14 Bea\r\n2 20 Dov\r\n3 9 Zed\r\n"));
        QVERIFY(QDir(other.path()).isEmpty());
    }

    void aRosterNamedAtStartIsLoadedWithoutAsking()
    {
        QTemporaryDir dir;
        const QString roster = WriteFile(dir, "r5.orv", "12 14 Bea\r\n");
        const FileName folder = Bytes(dir.filePath("journal"));
        ModalScript modals;
        {
            Program p({"orvanel"}, std::make_unique<ScriptedRandom>(), folder);
            p.session.addCharacter("Zed", 3, 9);
        }
        const QStringList left = QDir(dir.filePath("journal")).entryList({"*.journal"});
        QCOMPARE(left.size(), 1);
        Program next({"orvanel", Bytes(roster)}, std::make_unique<ScriptedRandom>(), folder);
        QVERIFY(modals.questions.isEmpty());
        QCOMPARE(next.session.tracker().LineCount(), 1);
        // Left for a later start.
        QVERIFY(QFile::exists(dir.filePath("journal/" + left.front())));
    }

    // A resumed combat is saved only while its file still holds what the
    // journal recorded.
    void aRosterChangedOnTheDiskSinceIsResumedUnsaved()
    {
        QTemporaryDir dir;
        const QString roster = WriteFile(dir, "r5.orv", "12 14 Bea\r\n");
        const FileName folder = Bytes(dir.filePath("journal"));
        ModalScript modals;
        {
            Program p({"orvanel", Bytes(roster)}, std::make_unique<ScriptedRandom>(), folder);
            QVERIFY(p.session.markActed(0));
            p.mainWindow.show();
            QVERIFY(p.mainWindow.close());
        }
        WriteFile(dir, "r5.orv", "12 14 Bea\r\n2 20 Dov\r\n");
        modals.answers = {QMessageBox::Yes};
        Program next({"orvanel"}, std::make_unique<ScriptedRandom>(), folder);
        QCOMPARE(modals.questions.size(), 1);
        QCOMPARE(next.session.tracker().LineCount(), 1);
        QVERIFY(!next.session.isSaved());
    }

    // Resumed, a roster is saved while its file still gives the roster
    // recorded: the file as Load reads it (a file written by hand need not
    // be in the roster's order), or as a Save of the lines in their
    // recorded order writes it (a Make Edit keeps its line's place).
    void aResumedRosterIsSavedWhileItsFileGivesTheRecordedRoster_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("editAndSave");
        QTest::addColumn<QByteArray>("since"); // written after the Exit
        QTest::addColumn<bool>("saved");
        QTest::newRow("as saved") << QByteArray("12 14 Bea\r\n2 20 Dov\r\n") << false << QByteArray() << true;
        QTest::newRow("by hand, out of order")
            << QByteArray("2 20 Dov\r\n12 14 Bea\r\n") << false << QByteArray() << true;
        QTest::newRow("by hand, lone CRs") << QByteArray("2 20 Dov\r12 14 Bea\r") << false << QByteArray() << true;
        QTest::newRow("by hand, changed since") << QByteArray("2 20 Dov\r\n12 14 Bea\r\n") << false
                                                << QByteArray("2 20 Dov\r\n12 14 Bea\r\n5 10 Ash\r\n") << false;
        QTest::newRow("edited in place, saved")
            << QByteArray("12 14 Bea\r\n2 20 Dov\r\n") << true << QByteArray() << true;
        QTest::newRow("edited in place, saved, changed since")
            << QByteArray("12 14 Bea\r\n2 20 Dov\r\n") << true << QByteArray("9 9 Zed\r\n") << false;
    }

    void aResumedRosterIsSavedWhileItsFileGivesTheRecordedRoster()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, editAndSave);
        QFETCH(QByteArray, since);
        QFETCH(bool, saved);
        QTemporaryDir dir;
        const QString roster = WriteFile(dir, "r5.orv", file);
        const FileName folder = Bytes(dir.filePath("journal"));
        ModalScript modals;
        std::vector<std::string> lines;
        {
            Program p({"orvanel", Bytes(roster)}, std::make_unique<ScriptedRandom>(), folder);
            if (editAndSave) {
                // "9 9 Zed" keeps index 0, before "2 20 Dov" where it sorts after.
                p.session.editCharacter(0, "Zed", 9, 9);
                QVERIFY(!p.session.save(Bytes(roster)));
            }
            QVERIFY(p.session.isSaved());
            QVERIFY(p.session.markActed(p.session.firstDue()));
            lines = p.session.tracker().Roster().Lines();
            p.mainWindow.show();
            QVERIFY(p.mainWindow.close());
        }
        if (!since.isEmpty())
            WriteFile(dir, "r5.orv", since);
        modals.answers = {QMessageBox::Yes};
        Program next({"orvanel"}, std::make_unique<ScriptedRandom>(), folder);
        QCOMPARE(modals.questions.size(), 1);
        QVERIFY(modals.questions.front().startsWith("Resume the combat of r5.orv"));
        QCOMPARE(next.session.tracker().Roster().Lines(), lines);
        QCOMPARE(next.session.isSaved(), saved);
    }

    void anUnreadableJournalIsSaidAndKeptAside()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("journal"));
        WriteFile(dir, "journal/1-2.journal", "Orvanel journal 1\nwritten 5\nclean 0\n");
        ModalScript modals;
        Program p({"orvanel"}, std::make_unique<ScriptedRandom>(), Bytes(dir.filePath("journal")));
        QVERIFY(modals.questions.isEmpty());
        QCOMPARE(modals.errors.size(), std::size_t{1});
        QCOMPARE(modals.errors.front().text,
            QString("A session journal could not be read: it is cut short or damaged. It is kept as %1.")
                .arg(dir.filePath("journal/1-2.journal.damaged")));
        QVERIFY(QFile::exists(dir.filePath("journal/1-2.journal.damaged")));
        QCOMPARE(p.session.tracker().LineCount(), 0);
    }

    // A journal whose roster holds a line no roster file can carry (left by
    // a program that let such a name in) is said and kept aside, not
    // restored: a Save of it would end the file part way.
    void aJournalWithALineNoFileCanCarryIsKeptAside()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("journal"));
        Session left(std::make_unique<ScriptedRandom>());
        left.start(std::nullopt);
        left.mutableTracker().AddLines({"12 14 Bea", "5 5 Bad\x1AName"});
        left.mutableTracker().Recompute();
        WriteFile(dir, "journal/1-2.journal", QByteArray::fromStdString(EncodeSession(left, 1766524440, false)));
        ModalScript modals;
        modals.answers = {QMessageBox::Yes};
        Program p({"orvanel"}, std::make_unique<ScriptedRandom>(), Bytes(dir.filePath("journal")));
        QVERIFY(modals.questions.isEmpty());
        QCOMPARE(modals.errors.size(), std::size_t{1});
        QCOMPARE(modals.errors.front().text,
            QString("A session journal could not be read: A roster name cannot hold control characters. It is kept "
                    "as %1.")
                .arg(dir.filePath("journal/1-2.journal.damaged")));
        QCOMPARE(p.session.tracker().LineCount(), 0);
    }

    void aJournalThatCannotBeKeptIsSaidOnceInTheWindow()
    {
        QTemporaryDir dir;
        WriteFile(dir, "file", "x");
        ModalScript modals;
        Program p({"orvanel"}, std::make_unique<ScriptedRandom>(), Bytes(dir.filePath("file")) + "/journal");
        for (int i = 0; i < 3; ++i) {
            p.session.addCharacter("Zed", 3, 9);
            QTest::qWait(150);
        }
        QCOMPARE(modals.errors.size(), std::size_t{1});
        QVERIFY(modals.errors.front().text.startsWith("The session journal cannot be written ("));
        QCOMPARE(modals.errors.front().icon, QMessageBox::Critical);
    }
};

QTEST_MAIN(JournalTest)
#include "JournalTest.moc"
