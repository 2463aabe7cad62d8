// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

// What a start offers back of the journals programs gone before left: the
// question, its answers by buttons and keys, the journals it keeps aside
// and says so of, and the roster and combat it gives back to the windows.
#include "core/Combat.h"
#include "core/RosterLine.h"
#include "core/RosterText.h"
#include "files/SmallFile.h"
#include "session/CombatFile.h"
#include "session/Journal.h"
#include "session/Recovery.h"
#include "session/Session.h"
#include "session/SessionStore.h"
#include "tests/support/FaultyCalls.h"
#include "tests/support/ModalScript.h"
#include "tests/support/ProgramFixture.h"
#include "tests/support/ScriptedRandom.h"
#include "tests/support/SessionProbe.h"
#include "tests/support/TestFiles.h"
#include "ui/main/MainWindow.h"
#include "ui/main/Program.h"
#include "ui/main/Restore.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <fcntl.h>
#include <functional>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace orvanel;
using namespace orvanel::testing;

class RestoreQuestionTest : public ProgramTest {
    Q_OBJECT

private slots:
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
                                        << QStringList{"Ask Later", "Discard", "Restore"};
        QTest::newRow("crash, discard") << false << true << false
                                        << "Restore the unsaved roster r5.orv from %1, turn 2, phase 1?"
                                        << QStringList{"Ask Later", "Discard", "Restore"};
        QTest::newRow("crash, saved") << false << false << true << "Restore the roster r5.orv from %1, turn 2, phase 1?"
                                      << QStringList{"Ask Later", "Discard", "Restore"};
        QTest::newRow("exit, resume") << true << false << true << "Resume the combat of r5.orv (turn 2, phase 1)?"
                                      << QStringList{"Ask Later", "New Combat", "Resume"};
        QTest::newRow("exit, new combat") << true << false << false << "Resume the combat of r5.orv (turn 2, phase 1)?"
                                          << QStringList{"Ask Later", "New Combat", "Resume"};
    }

    void aStartOffersWhatAProgramLeft()
    {
        QFETCH(bool, exited);
        QFETCH(bool, changed);
        QFETCH(bool, take);
        QFETCH(QString, question);
        QFETCH(QStringList, offered);
        QTemporaryDir dir;
        const QString roster = writeFile(dir, "r5.orv", "12 14 Bea\r\n2 20 Dov\r\n");
        const FileName folder = bytesOf(dir.filePath("journal"));
        ModalScript modals;
        std::string seen;
        {
            Program p({"orvanel", bytesOf(roster)}, std::make_unique<ScriptedRandom>(), folder);
            p.session.nextPhase();
            QVERIFY(p.session.hold(p.session.firstDue()));
            if (changed)
                p.session.addCharacter("Zed", 3, 9);
            seen = sessionDigest(p.session);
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
            QCOMPARE(sessionDigest(next.session), seen);
            QCOMPARE(next.session.isSaved(), !changed);
            QCOMPARE(next.session.fileName(), bytesOf(roster));
        } else {
            // The start with nothing to restore: an empty roster, phase 12.
            QCOMPARE(next.session.tracker().lineCount(), 0);
            QCOMPARE(next.session.tracker().phase(), 12);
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

    // What the players see of a character is kept as the rest of its
    // state: chosen on a saved roster, and nothing else done, it is asked
    // about after a crash and comes back with Restore.
    void aChoiceForThePlayersComesBackAfterACrash_data()
    {
        QTest::addColumn<int>("counters");
        QTest::addColumn<bool>("notes");
        QTest::newRow("counters exact") << int(CountersShown::Exact) << false;
        QTest::newRow("counters as words") << int(CountersShown::Words) << false;
        QTest::newRow("notes") << int(CountersShown::None) << true;
        QTest::newRow("both") << int(CountersShown::Words) << true;
    }

    void aChoiceForThePlayersComesBackAfterACrash()
    {
        QFETCH(int, counters);
        QFETCH(bool, notes);
        QTemporaryDir dir;
        const QString roster = writeFile(dir, "r5.orv", "12 14 Bea\r\n2 20 Dov\r\n");
        const FileName folder = bytesOf(dir.filePath("journal"));
        ModalScript modals;
        {
            Program p({"orvanel", bytesOf(roster)}, std::make_unique<ScriptedRandom>(), folder);
            // After the journal's first record: the choice is a change of
            // its own.
            QVERIFY(p.journal());
            p.journal()->flush();
            p.session.setCountersShown(1, static_cast<CountersShown>(counters));
            p.session.setNotesShown(1, notes);
            QVERIFY(p.session.isSaved());
            p.journal()->flush();
        }
        modals.answers = {QMessageBox::Yes};
        Program next({"orvanel"}, std::make_unique<ScriptedRandom>(), folder);
        QCOMPARE(modals.questions.size(), 1);
        QCOMPARE(modals.questions.front(),
            QString("Restore the roster r5.orv from %1, turn 1, phase 12?")
                .arg(QDateTime::currentDateTime().toString("HH:mm")));
        const Combatant& back = next.session.tracker().combat().at(1);
        QCOMPARE(int(back.countersShown), counters);
        QCOMPARE(back.notesShown, notes);
        QCOMPARE(int(next.session.tracker().combat().at(0).countersShown), int(CountersShown::None));
        QVERIFY(!next.session.tracker().combat().at(0).notesShown);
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
        const QString roster = writeFile(first, "r5.orv", "12 14 Bea\r\n2 20 Dov\r\n");
        const FileName folder = bytesOf(first.filePath("journal"));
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

    // Several journals waiting: one question names the newest and counts
    // the others; Discard All removes them all, Restore takes the newest
    // and Discard drops it, each leaving the others for a later start.
    void severalJournalsAreAskedOfOnce_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("left"); // journals of programs gone, after
        QTest::newRow("discard all") << int(QMessageBox::NoToAll) << 0;
        QTest::newRow("restore") << int(QMessageBox::Yes) << 2;
        QTest::newRow("discard") << int(QMessageBox::No) << 2;
    }

    void severalJournalsAreAskedOfOnce()
    {
        QFETCH(int, answer);
        QFETCH(int, left);
        QTemporaryDir dir;
        const FileName folder = bytesOf(dir.filePath("journal"));
        ModalScript modals;
        std::string newest;
        // Each started with its roster named, so that none is asked of yet.
        const QString roster = writeFile(dir, "r.orv", "12 14 Bea\r\n");
        for (const char* name : {"Ash", "Bea", "Cy"}) {
            Program p({"orvanel", bytesOf(roster)}, std::make_unique<ScriptedRandom>(), folder);
            p.session.addCharacter(name, 3, 9);
            newest = sessionDigest(p.session);
            // Apart in time, so that which is newest is plain.
            QTest::qWait(20);
        }
        QCOMPARE(QDir(dir.filePath("journal")).entryList({"*.journal"}).size(), 3);
        modals.answers = {static_cast<QMessageBox::StandardButton>(answer), QMessageBox::NoToAll};
        {
            Program next({"orvanel"}, std::make_unique<ScriptedRandom>(), folder);
            QVERIFY(!modals.questions.isEmpty());
            QVERIFY2(modals.questions.front().startsWith("Restore the unsaved roster r.orv from "),
                qPrintable(modals.questions.front()));
            QVERIFY(modals.questions.front().endsWith("?\n\n2 other session journals wait."));
            QCOMPARE(modals.buttonTexts.front(), (QStringList{"Ask Later", "Discard", "Discard All", "Restore"}));
            // One question, whatever the answer.
            QCOMPARE(modals.questions.size(), 1);
            if (answer == QMessageBox::Yes)
                QCOMPARE(sessionDigest(next.session), newest);
            else
                QCOMPARE(next.session.tracker().lineCount(), 0);
            next.journal()->end();
        }
        QCOMPARE(QDir(dir.filePath("journal")).entryList({"*.journal"}).size(), left);
        // No lock is left without its journal.
        QCOMPARE(QDir(dir.filePath("journal")).entryList({"*.lock"}).size(), left);
    }

    // The restore question worked by keys, with one journal waiting and
    // with three: Esc, and the box closed (as the window manager asks at
    // Alt+F4), keep every journal for the next start, which asks again;
    // Return restores the newest and leaves the others.
    void theRestoreQuestionByKeys_data()
    {
        QTest::addColumn<int>("journals");
        QTest::addColumn<QString>("key");
        for (const int journals : {1, 3})
            for (const char* key : {"Escape", "close", "Return"})
                QTest::newRow(qPrintable(QString("%1 waiting, %2").arg(journals).arg(key))) << journals << QString(key);
    }

    void theRestoreQuestionByKeys()
    {
        QFETCH(int, journals);
        QFETCH(QString, key);
        QTemporaryDir dir;
        const FileName folder = bytesOf(dir.filePath("journal"));
        const QString roster = writeFile(dir, "r.orv", "12 14 Bea\r\n");
        ModalScript modals;
        std::string newest;
        for (int i = 0; i < journals; ++i) {
            Program p({"orvanel", bytesOf(roster)}, std::make_unique<ScriptedRandom>(), folder);
            p.session.addCharacter("Zed" + std::to_string(i), 3, 9);
            newest = sessionDigest(p.session);
            QTest::qWait(20);
        }
        const auto waiting = [&] { return QDir(dir.filePath("journal")).entryList({"*.journal"}).size(); };
        QCOMPARE(waiting(), journals);
        const auto press = [key](QMessageBox& box) {
            if (key == "close")
                box.close();
            else
                QTest::keyClick(&box, key == "Escape" ? Qt::Key_Escape : Qt::Key_Return);
        };
        modals.byHand = {press};
        QString asked;
        {
            Program next({"orvanel"}, std::make_unique<ScriptedRandom>(), folder);
            QCOMPARE(modals.leftOpen, 0);
            QCOMPARE(modals.questions.size(), 1);
            asked = modals.questions.front();
            QVERIFY2(asked.startsWith("Restore the unsaved roster r.orv from "), qPrintable(asked));
            if (key == "Return") {
                QCOMPARE(sessionDigest(next.session), newest);
                next.journal()->end();
            } else {
                QCOMPARE(next.session.tracker().lineCount(), 0);
                next.journal()->end();
            }
        }
        QVERIFY(modals.errors.empty());
        QCOMPARE(waiting(), key == "Return" ? journals - 1 : journals);
        QCOMPARE(QDir(dir.filePath("journal")).entryList({"*.lock"}).size(), waiting());
        if (key == "Return")
            return;
        // Kept, and asked again at the next start, as it was.
        modals.questions.clear();
        modals.byHand = {press};
        Program again({"orvanel"}, std::make_unique<ScriptedRandom>(), folder);
        QCOMPARE(modals.questions, QStringList{asked});
    }

    // Journals that cannot be read are said in one box, however many, and
    // kept aside; Discard All then removes those that wait and leaves the
    // ones kept aside where they are.
    void damagedJournalsAreSaidOnceAndKeptThroughDiscardAll()
    {
        QTemporaryDir dir;
        const FileName folder = bytesOf(dir.filePath("journal"));
        const QString roster = writeFile(dir, "r.orv", "12 14 Bea\r\n");
        ModalScript modals;
        for (const char* name : {"Ash", "Bea"}) {
            Program p({"orvanel", bytesOf(roster)}, std::make_unique<ScriptedRandom>(), folder);
            p.session.addCharacter(name, 3, 9);
        }
        // Older than those that wait, so that none of them is met first.
        for (const char* name : {"journal/1-1.journal", "journal/1-2.journal", "journal/1-3.journal"}) {
            QFile damaged(writeFile(dir, name, "Orvanel journal 1\nwritten 5\nclean 0\n"));
            QVERIFY(damaged.open(QIODevice::ReadWrite));
            QVERIFY(
                damaged.setFileTime(QDateTime::currentDateTime().addSecs(-1000), QFileDevice::FileModificationTime));
        }
        modals.answers = {QMessageBox::NoToAll};
        {
            Program next({"orvanel"}, std::make_unique<ScriptedRandom>(), folder);
            QCOMPARE(modals.errors.size(), std::size_t{1});
            QCOMPARE(modals.errors.front().text,
                QString("3 session journals could not be read (the newest: it is not a session journal). They are "
                        "kept aside in %1.")
                    .arg(dir.filePath("journal")));
            QCOMPARE(modals.questions.size(), 1);
            QVERIFY(modals.questions.front().endsWith("One other session journal waits."));
            next.journal()->end();
        }
        QCOMPARE(QDir(dir.filePath("journal")).entryList({"*.journal"}).size(), 0);
        QCOMPARE(QDir(dir.filePath("journal")).entryList({"*.journal.damaged"}).size(), 3);
        // Said once: a later start leaves them be.
        modals.errors.clear();
        Program later({"orvanel"}, std::make_unique<ScriptedRandom>(), folder);
        QVERIFY(modals.errors.empty());
    }

    // Two sessions from one roster, one of them opened from a combat file:
    // the question names the combat file, so the two can be told apart, and
    // the session restored keeps it as its combat file.
    void theQuestionNamesTheCombatFileASessionCameFrom()
    {
        QTemporaryDir dir;
        const FileName folder = bytesOf(dir.filePath("journal"));
        const QString roster = writeFile(dir, "r5.orv", "12 14 Bea\r\n2 20 Dov\r\n");
        ModalScript modals;
        {
            Session saved(std::make_unique<ScriptedRandom>());
            saved.start(bytesOf(roster));
            saved.nextPhase();
            (void)saveCombatFile(saved, bytesOf(dir.filePath("fight.orvc")));
        }
        {
            Program plain({"orvanel", bytesOf(roster)}, std::make_unique<ScriptedRandom>(), folder);
            plain.session.nextPhase();
            plain.journal()->flush();
        }
        QTest::qWait(20);
        {
            Program fight({"orvanel", bytesOf(dir.filePath("fight.orvc"))}, std::make_unique<ScriptedRandom>(), folder);
            QVERIFY(fight.session.markActed(fight.session.firstDue()));
            fight.journal()->flush();
        }
        const QString now = QDateTime::currentDateTime().toString("HH:mm");
        modals.answers = {QMessageBox::Yes};
        {
            Program next({"orvanel"}, std::make_unique<ScriptedRandom>(), folder);
            QCOMPARE(modals.questions,
                QStringList{QString("Restore the combat fight.orvc of the roster r5.orv from %1, turn 2, phase 1?\n\n"
                                    "One other session journal waits.")
                                .arg(now)});
            QCOMPARE(next.session.combatFile(), bytesOf(dir.filePath("fight.orvc")));
            // The combat as its file holds it no longer: asked of before it goes.
            QVERIFY(next.session.hasUnsavedCombat());
            // Left at Exit to resume.
            next.journal()->end();
        }
        modals.questions.clear();
        modals.answers = {QMessageBox::No};
        {
            Program resumed({"orvanel"}, std::make_unique<ScriptedRandom>(), folder);
            QCOMPARE(modals.questions,
                QStringList{"Resume the combat fight.orvc of r5.orv (turn 2, phase 1)?\n\n"
                            "One other session journal waits."});
            resumed.journal()->end();
        }
        modals.questions.clear();
        modals.answers = {QMessageBox::Yes};
        Program last({"orvanel"}, std::make_unique<ScriptedRandom>(), folder);
        QCOMPARE(
            modals.questions, QStringList{QString("Restore the roster r5.orv from %1, turn 2, phase 1?").arg(now)});
        QVERIFY(last.session.combatFile().empty());
    }

    // A time past what a date can show is said as unknown, not as nothing.
    void aTimePastEveryDateIsSaidAsUnknown_data()
    {
        QTest::addColumn<qint64>("written");
        QTest::addColumn<QString>("question");
        QTest::newRow("2^62") << (qint64(1) << 62)
                              << "Restore the unsaved roster r5.orv from an unknown time, turn 3, phase 7?";
        QTest::newRow("largest") << std::numeric_limits<qint64>::max()
                                 << "Restore the unsaved roster r5.orv from an unknown time, turn 3, phase 7?";
        QTest::newRow("1970") << qint64(0) << "Restore the unsaved roster r5.orv from %1, turn 3, phase 7?";
    }

    void aTimePastEveryDateIsSaidAsUnknown()
    {
        QFETCH(qint64, written);
        QFETCH(QString, question);
        JournalRecord record;
        record.written = written;
        record.file = "/home/gm/r5.orv";
        record.saved = false;
        record.turn.phase = 7;
        record.turn.combat.turn = 3;
        const QDateTime now = QDateTime::currentDateTime();
        const QString asked = journalQuestion(record, now);
        QCOMPARE(asked,
            question.contains("%1") ? question.arg(QDateTime::fromSecsSinceEpoch(written).toString("yyyy-MM-dd HH:mm"))
                                    : question);
    }

    void aRosterNamedAtStartIsLoadedWithoutAsking()
    {
        QTemporaryDir dir;
        const QString roster = writeFile(dir, "r5.orv", "12 14 Bea\r\n");
        const FileName folder = bytesOf(dir.filePath("journal"));
        ModalScript modals;
        {
            Program p({"orvanel"}, std::make_unique<ScriptedRandom>(), folder);
            p.session.addCharacter("Zed", 3, 9);
        }
        const QStringList left = QDir(dir.filePath("journal")).entryList({"*.journal"});
        QCOMPARE(left.size(), 1);
        Program next({"orvanel", bytesOf(roster)}, std::make_unique<ScriptedRandom>(), folder);
        QVERIFY(modals.questions.isEmpty());
        QCOMPARE(next.session.tracker().lineCount(), 1);
        // Left for a later start.
        QVERIFY(QFile::exists(dir.filePath("journal/" + left.front())));
    }

    // A resumed combat is saved only while its file still holds what the
    // journal recorded.
    void aRosterChangedOnTheDiskSinceIsResumedUnsaved()
    {
        QTemporaryDir dir;
        const QString roster = writeFile(dir, "r5.orv", "12 14 Bea\r\n");
        const FileName folder = bytesOf(dir.filePath("journal"));
        ModalScript modals;
        {
            Program p({"orvanel", bytesOf(roster)}, std::make_unique<ScriptedRandom>(), folder);
            QVERIFY(p.session.markActed(0));
            p.mainWindow.show();
            QVERIFY(p.mainWindow.close());
        }
        writeFile(dir, "r5.orv", "12 14 Bea\r\n2 20 Dov\r\n");
        modals.answers = {QMessageBox::Yes};
        Program next({"orvanel"}, std::make_unique<ScriptedRandom>(), folder);
        QCOMPARE(modals.questions.size(), 1);
        QCOMPARE(next.session.tracker().lineCount(), 1);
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
        const QString roster = writeFile(dir, "r5.orv", file);
        const FileName folder = bytesOf(dir.filePath("journal"));
        ModalScript modals;
        std::vector<std::string> lines;
        {
            Program p({"orvanel", bytesOf(roster)}, std::make_unique<ScriptedRandom>(), folder);
            if (editAndSave) {
                // "9 9 Zed" keeps index 0, before "2 20 Dov" where it sorts after.
                p.session.editCharacter(0, "Zed", 9, 9);
                QVERIFY(!p.session.save(bytesOf(roster)));
            }
            QVERIFY(p.session.isSaved());
            QVERIFY(p.session.markActed(p.session.firstDue()));
            lines = p.session.tracker().roster().lines();
            p.mainWindow.show();
            QVERIFY(p.mainWindow.close());
        }
        if (!since.isEmpty())
            writeFile(dir, "r5.orv", since);
        modals.answers = {QMessageBox::Yes};
        Program next({"orvanel"}, std::make_unique<ScriptedRandom>(), folder);
        QCOMPARE(modals.questions.size(), 1);
        QVERIFY(modals.questions.front().startsWith("Resume the combat of r5.orv"));
        QCOMPARE(next.session.tracker().roster().lines(), lines);
        QCOMPARE(next.session.isSaved(), saved);
    }

    void anUnreadableJournalIsSaidAndKeptAside()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("journal"));
        writeFile(dir, "journal/1-2.journal", "Orvanel journal 1\nwritten 5\nclean 0\n");
        ModalScript modals;
        Program p({"orvanel"}, std::make_unique<ScriptedRandom>(), bytesOf(dir.filePath("journal")));
        QVERIFY(modals.questions.isEmpty());
        QCOMPARE(modals.errors.size(), std::size_t{1});
        QCOMPARE(modals.errors.front().text,
            QString("A session journal could not be read: it is not a session journal. It is kept as %1.")
                .arg(dir.filePath("journal/1-2.journal.damaged")));
        QVERIFY(QFile::exists(dir.filePath("journal/1-2.journal.damaged")));
        QCOMPARE(p.session.tracker().lineCount(), 0);
    }

    // A journal whose roster holds a line no roster file can carry (left by
    // a program that let such a name in) is said and kept aside, not
    // restored: a Save of it would end the file part way.
    void aJournalWithALineNoFileCanCarryIsKeptAside()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("journal"));
        ModalScript modals;
        {
            // Let in past the session's own checks, and left unsaved.
            Program left({"orvanel"}, std::make_unique<ScriptedRandom>(), bytesOf(dir.filePath("journal")));
            mutableTracker(left.session).addLines({"12 14 Bea", "5 5 Bad\x1AName"});
            mutableTracker(left.session).recompute();
            left.session.addCharacter("Zed", 3, 9);
            left.journal()->flush();
        }
        modals.answers = {QMessageBox::Yes};
        Program p({"orvanel"}, std::make_unique<ScriptedRandom>(), bytesOf(dir.filePath("journal")));
        QVERIFY(modals.questions.isEmpty());
        QCOMPARE(modals.errors.size(), std::size_t{1});
        const QString said = modals.errors.front().text;
        // The journal's reader holds lines to what a roster line may hold.
        QVERIFY2(said.startsWith("A session journal could not be read: it is damaged. "
                                 "It is kept as "
                     + dir.filePath("journal/"))
                && said.endsWith(".journal.damaged."),
            qPrintable(said));
        QCOMPARE(p.session.tracker().lineCount(), 0);
    }

    void aJournalThatCannotBeKeptIsSaidOnceInTheWindow()
    {
        QTemporaryDir dir;
        writeFile(dir, "file", "x");
        ModalScript modals;
        Program p({"orvanel"}, std::make_unique<ScriptedRandom>(), bytesOf(dir.filePath("file")) + "/journal");
        for (int i = 0; i < 3; ++i) {
            p.session.addCharacter("Zed", 3, 9);
            QTest::qWait(150);
        }
        QCOMPARE(modals.errors.size(), std::size_t{1});
        QVERIFY(modals.errors.front().text.startsWith("The session journal cannot be written ("));
        QCOMPARE(modals.errors.front().icon, QMessageBox::Critical);
    }
};

QTEST_MAIN(RestoreQuestionTest)
#include "RestoreQuestionTest.moc"
