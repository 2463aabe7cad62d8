// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

// The session without a window: its history, its saved state and what a
// failing command leaves.
#include "session/Session.h"
#include "core/Combat.h"
#include "core/Failure.h"
#include "core/Random.h"
#include "core/Roster.h"
#include "core/RosterLine.h"
#include "core/Tracker.h"
#include "session/Journal.h"
#include "tests/support/ScriptedRandom.h"
#include "tests/support/SessionProbe.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <unistd.h>

using namespace orvanel;
using orvanel::testing::bytesOf;
using orvanel::testing::mutableTracker;
using orvanel::testing::ScriptedRandom;
using orvanel::testing::WorkingFolder;
using orvanel::testing::writeFile;

namespace {

using Lines = std::vector<std::string>;

std::string readAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "(none)";
    return file.readAll().toStdString();
}

} // namespace

class SessionTest : public QObject {
    Q_OBJECT

private slots:
    void theSavedMarkIsTheHistorysCleanState_data()
    {
        // Steps on a session started from a saved roster of Bea and Cy: a (add
        // Dov), d (delete line 0), e (edit line 0), u (undo), r (redo),
        // s (save); then whether it is saved.
        QTest::addColumn<QString>("steps");
        QTest::addColumn<bool>("saved");
        QTest::newRow("nothing") << "" << true;
        QTest::newRow("add") << "a" << false;
        QTest::newRow("add, undo") << "au" << true;
        QTest::newRow("add, undo, redo") << "aur" << false;
        QTest::newRow("add, save") << "as" << true;
        QTest::newRow("add, save, undo") << "asu" << false;
        QTest::newRow("add, save, undo, redo") << "asur" << true;
        QTest::newRow("add, add, undo, save") << "aaus" << true;
        QTest::newRow("add, add, undo, save, redo") << "aausr" << false;
        QTest::newRow("delete, edit, undo, undo") << "deuu" << true;
        QTest::newRow("edit, undo, add") << "eua" << false;
    }

    void theSavedMarkIsTheHistorysCleanState()
    {
        QFETCH(QString, steps);
        QFETCH(bool, saved);
        QTemporaryDir dir;
        const QFile file(writeFile(dir, "r.orv", "12 14 Bea\r\n3 3 Cy\r\n"));
        Session session(std::make_unique<ScriptedRandom>());
        QSignalSpy marks(&session, &Session::savedChanged);
        QVERIFY(!session.start(bytesOf(file.fileName())).failure);
        QVERIFY(session.isSaved());
        for (const QChar step : steps) {
            switch (step.toLatin1()) {
            case 'a':
                session.addCharacter("Dov", 2, 20);
                break;
            case 'd':
                session.deleteCharacter(0);
                break;
            case 'e':
                session.editCharacter(0, "Bee", 3, 3);
                break;
            case 'u':
                session.undo();
                break;
            case 'r':
                session.redo();
                break;
            case 's':
                QVERIFY(!session.save(bytesOf(file.fileName())));
                break;
            }
        }
        QCOMPARE(session.isSaved(), saved);
        // Told whenever it flips, last with the state it is in.
        if (!marks.isEmpty())
            QCOMPARE(marks.last().at(0).toBool(), saved);
    }

    // A name typed relative to the working folder is kept as the file it
    // named then, unresolved: a Save from another folder later still goes
    // to that file (through its link, for a link).
    void aRosterKeepsTheFileItWasGivenWhateverTheFolderLater_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("name"); // as typed in the first folder
        QTest::addColumn<QString>("kept"); // after that folder and a slash
        QTest::newRow("start") << "start"
                               << "r.orv"
                               << "r.orv";
        QTest::newRow("load") << "load"
                              << "r.orv"
                              << "r.orv";
        QTest::newRow("save") << "save"
                              << "r"
                              << "r.orv";
        QTest::newRow("restore") << "restore"
                                 << "r.orv"
                                 << "r.orv";
        QTest::newRow("dot-dot kept") << "load"
                                      << "sub/../r.orv"
                                      << "sub/../r.orv";
        QTest::newRow("link kept") << "start"
                                   << "link.orv"
                                   << "link.orv";
    }

    void aRosterKeepsTheFileItWasGivenWhateverTheFolderLater()
    {
        QFETCH(QString, how);
        QFETCH(QString, name);
        QFETCH(QString, kept);
        QTemporaryDir first;
        QTemporaryDir other;
        QVERIFY(QDir(first.path()).mkdir("sub"));
        const QString target = writeFile(first, "r.orv", "12 14 Bea\r\n");
        QVERIFY(QFile::link("r.orv", first.filePath("link.orv")));
        Session session(std::make_unique<ScriptedRandom>());
        {
            const WorkingFolder in(first.path());
            const FileName typed = bytesOf(name);
            if (how == "start") {
                QVERIFY(!session.start(typed).failure);
            } else {
                (void)session.start(std::nullopt);
                if (how == "load") {
                    QVERIFY(!session.load(typed).failure);
                } else if (how == "save") {
                    session.addCharacter("Bea", 12, 14);
                    QVERIFY(!session.save(typed));
                } else {
                    JournalRecord record;
                    record.file = typed;
                    record.lines = {"12 14 Bea"};
                    session.restore(std::move(record), true);
                }
            }
            // Byte for byte the folder the system gives, then the name.
            char folder[4096];
            QVERIFY(::getcwd(folder, sizeof folder));
            QCOMPARE(session.fileName(), std::string(folder) + "/" + bytesOf(kept));
        }
        const WorkingFolder later(other.path());
        session.addCharacter("Zed", 3, 9);
        QVERIFY(!session.save(session.fileName()));
        QCOMPARE(readAll(target), std::string("12 14 Bea\r\n3 9 Zed\r\n"));
        QVERIFY(QFileInfo(first.filePath("link.orv")).isSymLink());
        QVERIFY(QDir(other.path()).isEmpty());
    }

    void undoTakesBackExactlyTheLinesAndTheirOrder()
    {
        Session session(std::make_unique<ScriptedRandom>());
        (void)session.start(std::nullopt);
        session.addCharacter("Bea", 12, 14);
        session.addCharacter("Dov", 2, 20);
        session.addCharacter("Ash", 5, 10);
        const Lines three = session.tracker().roster().lines();
        session.editCharacter(0, "Zed", 1, 1); // keeps its place
        session.deleteCharacter(1);
        QCOMPARE(session.history()->undoText(), QString("Delete Dov"));
        session.undo();
        QCOMPARE(session.history()->undoText(), QString("Edit Zed"));
        session.undo();
        QCOMPARE(session.tracker().roster().lines(), three);
        session.redo();
        session.redo();
        QCOMPARE(session.tracker().roster().lines(), (Lines{"1 1 Zed", "5 10 Ash"}));
        // Speed 5 acts in phase 12, Speed 1 does not.
        QCOMPARE(session.tracker().shownOrder(), Order{"Ash"});
    }

    void aMakeEditKeepsTheCombatStateThroughUndoAndRedo()
    {
        Session session(std::make_unique<ScriptedRandom>());
        (void)session.start(std::nullopt);
        session.addCharacter("Bea", 12, 14);
        session.addCharacter("Dov", 2, 20);
        const auto dov = [&] {
            for (int i = 0; i < session.tracker().lineCount(); ++i)
                if (nameOf(session.tracker().lineAt(i)) == "Dov")
                    return i;
            return -1;
        };
        QVERIFY(session.hold(dov()));
        QVERIFY(session.addNote(dov(), "Prone", 0));
        const Combatant held = session.tracker().combat().at(dov());
        session.editCharacter(dov(), "Dov", 3, 20);
        QCOMPARE(session.tracker().combat().at(dov()), held);
        session.undo();
        QCOMPARE(session.tracker().lineAt(dov()), std::string("2 20 Dov"));
        QCOMPARE(session.tracker().combat().at(dov()), held);
        session.redo();
        QCOMPARE(session.tracker().lineAt(dov()), std::string("3 20 Dov"));
        QCOMPARE(session.tracker().combat().at(dov()), held);
    }

    void aHistoryBegunAnewChangesNoMarkMadeSince()
    {
        // Phase steps on a full roster pass the history's budget, so its
        // oldest entries go: a mark that stays must not be made again over
        // what came after it, and none of the rest may be done again.
        Session session(std::make_unique<ScriptedRandom>());
        (void)session.start(std::nullopt);
        mutableTracker(session).addLines(std::vector<std::string>(Tracker::kMaxLines - 1, "6 14 Same"));
        session.addCharacter("Bea", 12, 20);
        const auto bea = [&] {
            for (int i = 0; i < session.tracker().lineCount(); ++i)
                if (nameOf(session.tracker().lineAt(i)) == "Bea")
                    return i;
            return -1;
        };
        // A note running on every character: each step changes every one
        // of them, and keeps them all.
        for (int line = 0; line < session.tracker().lineCount(); ++line)
            mutableTracker(session).addNote(line, Note{"Watched", 100});
        session.nextPhase(); // turn 2, phase 1
        QVERIFY(session.markActed(bea()));
        // Each step keeps a full roster's characters: the fourth passes the
        // budget and the first step goes, the mark staying.
        const std::size_t before = session.history()->lines();
        for (int i = 0; i < 3; ++i)
            session.nextPhase();
        QVERIFY(session.history()->lines() < before + 3 * static_cast<std::size_t>(Tracker::kMaxLines));
        QCOMPARE(session.history()->count(), 4); // the mark and three steps
        // Phase 4: Bea is due again; she acted in phase 1 and not since.
        const Combatant& now = session.tracker().combat().at(bea());
        QVERIFY(!now.acted);
        QVERIFY(session.tracker().combat().due(bea()));
        QCOMPARE(now.past[0], Deed::Acted);
        QCOMPARE(now.past[1], Deed::Acts);
        QCOMPARE(now.past[2], Deed::Acts);
    }

    void aCommandThatChangesNothingLeavesNoEntry()
    {
        Session session(std::make_unique<ScriptedRandom>());
        (void)session.start(std::nullopt);
        session.addCharacter("Bea", 12, 14);
        const int entries = session.history()->count();
        // Make Edit of a line that is not there.
        QVERIFY_THROWS_EXCEPTION(IndexError, session.editCharacter(5, "x", 1, 1));
        QCOMPARE(session.history()->count(), entries);
        // A folder is no roster file: nothing loaded, name and state kept.
        QTemporaryDir dir;
        const LoadOutcome outcome = session.load(bytesOf(dir.path()));
        QVERIFY(outcome.failure);
        QVERIFY(!outcome.replaced);
        QCOMPARE(session.history()->count(), entries);
        QCOMPARE(session.tracker().roster().lines(), Lines{"12 14 Bea"});
        QVERIFY(!session.isSaved());
        QCOMPARE(session.history()->undoText(), QString("Add Bea"));
    }

    // A roster with a line whose Dexterity does not read: every change's
    // recompute fails, yet the change is made. The history then holds it,
    // and undo and redo take it back and make it again, each saying once
    // more why the order cannot be built; the saved mark follows the roster.
    void aChangeWhoseRecomputeFailsIsOnTheHistory_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<Lines>("after");
        const QString bad = "5 1x Lost Scroll";
        QTest::newRow("add") << "add"
                             << "Add New" << Lines{"12 14 Bea", "3 3 New", "5 1x Lost Scroll"};
        QTest::newRow("delete") << "delete"
                                << "Delete Bea" << Lines{"5 1x Lost Scroll"};
        QTest::newRow("edit") << "edit"
                              << "Edit Bee" << Lines{"7 9 Bee", "5 1x Lost Scroll"};
        QTest::newRow("load") << "load"
                              << "Load other.orv" << Lines{"12 3 Ann", "5 1x Lost Scroll"};
    }

    void aChangeWhoseRecomputeFailsIsOnTheHistory()
    {
        QFETCH(QString, change);
        QFETCH(QString, entry);
        QFETCH(Lines, after);
        QTemporaryDir dir;
        const QFile file(writeFile(dir, "r.orv", "12 14 Bea\r\n5 1x Lost Scroll\r\n"));
        const QFile other(writeFile(dir, "other.orv", "5 1x Lost Scroll\r\n12 3 Ann\r\n"));
        Session session(std::make_unique<ScriptedRandom>());
        QVERIFY(session.start(bytesOf(file.fileName())).failure);
        const Lines before = session.tracker().roster().lines();
        QVERIFY(session.isSaved());
        QSignalSpy marks(&session, &Session::savedChanged);
        const auto fails = [](const std::function<void()>& step) {
            try {
                step();
            } catch (const ConversionError& e) {
                return e.message() == "'1x' is not a valid integer value";
            }
            return false;
        };
        QVERIFY(fails([&] {
            if (change == "add")
                session.addCharacter("New", 3, 3);
            else if (change == "delete")
                session.deleteCharacter(0);
            else if (change == "edit")
                session.editCharacter(0, "Bee", 7, 9);
            else
                session.load(bytesOf(other.fileName())).raiseFailure();
        }));
        QCOMPARE(session.tracker().roster().lines(), after);
        QCOMPARE(session.history()->count(), 1);
        QCOMPARE(session.history()->undoText(), entry);
        QVERIFY(!session.isSaved() || change == "load");
        // The roster's file goes with its lines: a Save writes them there.
        const FileName named = bytesOf((change == "load" ? other : file).fileName());
        QCOMPARE(session.fileName(), named);
        for (int round = 0; round < 2; ++round) {
            QVERIFY(fails([&] { session.undo(); }));
            QCOMPARE(session.tracker().roster().lines(), before);
            QCOMPARE(session.fileName(), bytesOf(file.fileName()));
            QVERIFY(session.isSaved() == (change != "load"));
            QCOMPARE(session.history()->redoText(), entry);
            QVERIFY(fails([&] { session.redo(); }));
            QCOMPARE(session.tracker().roster().lines(), after);
            QCOMPARE(session.fileName(), named);
            QVERIFY(session.isSaved() == (change == "load"));
            QCOMPARE(session.history()->undoText(), entry);
        }
        // Told whenever it flipped, last with the state it is in.
        if (!marks.isEmpty())
            QCOMPARE(marks.last().at(0).toBool(), session.isSaved());
        else
            QVERIFY(session.isSaved());
    }

    // What a roster line cannot carry is refused wherever a name reaches
    // the session, with the word the Name box says: a control character
    // (CR ends a line in the file, Ctrl-Z the data), and the bytes the code
    // page leaves open, which stand for control characters. Nothing is
    // changed and no entry made.
    void aNameALineCannotCarryIsRefused_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QString>("word"); // empty: taken
        const QString control = "A roster name cannot hold control characters";
        QTest::newRow("add Ctrl-Z") << "add" << QByteArray("Bad\x1AName") << control;
        QTest::newRow("add CR") << "add" << QByteArray("Two\rLines") << control;
        QTest::newRow("add LF") << "add" << QByteArray("Two\nLines") << control;
        QTest::newRow("add NUL") << "add" << QByteArray("Nul\0here", 8) << control;
        QTest::newRow("add DEL") << "add" << QByteArray("\x7F") << control;
        QTest::newRow("add open byte") << "add" << QByteArray("Odd\x81") << control;
        QTest::newRow("add Latin") << "add" << QByteArray("\xA0Zo\xEB \x80\x9F\xFF") << QString();
        QTest::newRow("edit tab") << "edit" << QByteArray("Tab\tName") << control;
        QTest::newRow("edit ESC") << "edit" << QByteArray("\x1B") << control;
        QTest::newRow("edit Latin") << "edit" << QByteArray("\xC9lise") << QString();
        // A name a file gave keeps its bytes: its copies, and an edit that
        // keeps them, are taken; a byte it did not hold is not.
        QTest::newRow("copies of a name read so") << "copies" << QByteArray("Gor\x01") << QString();
        QTest::newRow("copies of a name with an LF") << "copies" << QByteArray("Two\nLines") << QString();
        QTest::newRow("edit keeping a file's LF") << "keep" << QByteArray("Two\nLines") << QString();
        QTest::newRow("edit adding a tab to a file's LF") << "keep" << QByteArray("Two\nLi\tnes") << control;
        QTest::newRow("note CR") << "note" << QByteArray("Ent\rangled") << "A note cannot hold control characters";
        QTest::newRow("note Latin") << "note" << QByteArray("Ent\xE2ngled") << QString();
    }

    void aNameALineCannotCarryIsRefused()
    {
        QFETCH(QString, how);
        QFETCH(QByteArray, name);
        QFETCH(QString, word);
        Session session(std::make_unique<ScriptedRandom>());
        (void)session.start(std::nullopt);
        session.addCharacter("Bea", 12, 14);
        if (how == "copies" || how == "keep") {
            // A file may hold any byte but CR and Ctrl-Z in a line.
            mutableTracker(session).addLine("3 9 " + (how == "keep" ? std::string("Two\nLines") : name.toStdString()));
            mutableTracker(session).recompute();
        }
        const Lines before = session.tracker().roster().lines();
        const int entries = session.history()->count();
        const std::string bytes = name.toStdString();
        QString said;
        try {
            if (how == "add")
                session.addCharacter(bytes, 3, 9);
            else if (how == "edit")
                session.editCharacter(0, bytes, 3, 9);
            else if (how == "copies")
                session.addCopies(1, 2);
            else if (how == "keep")
                session.editCharacter(1, bytes, 4, 9);
            else
                session.addNote(0, bytes, 2);
        } catch (const Failure&) {
            said = failureMessage(std::current_exception());
        }
        QCOMPARE(said, word);
        if (word.isEmpty()) {
            QCOMPARE(session.history()->count(), entries + (how == "copies" ? 2 : 1));
            return;
        }
        QCOMPARE(session.tracker().roster().lines(), before);
        QCOMPARE(session.history()->count(), entries);
        QVERIFY(session.tracker().combat().at(0).notes.empty());
    }

    // A journal holding a line that no roster file can carry (written by
    // hand, or by a program that let such a name in) is not restored.
    void aJournalLineNoFileCanCarryIsNotRestored_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("Ctrl-Z") << QByteArray("5 5 Bad\x1AName");
        QTest::newRow("CR") << QByteArray("5 5 Two\rLines");
    }

    void aJournalLineNoFileCanCarryIsNotRestored()
    {
        QFETCH(QByteArray, line);
        Session session(std::make_unique<ScriptedRandom>());
        (void)session.start(std::nullopt);
        session.addCharacter("Bea", 12, 14);
        JournalRecord record;
        record.lines = {"12 14 Bea", line.toStdString()};
        QString said;
        try {
            session.restore(std::move(record), false);
        } catch (const Failure&) {
            said = failureMessage(std::current_exception());
        }
        QCOMPARE(said, QString("A roster name cannot hold control characters"));
        QCOMPARE(session.tracker().roster().lines(), Lines{"12 14 Bea"});
        QCOMPARE(session.history()->count(), 1);
    }

    void aFullRosterTakesNoAddAndKeepsItsHistory()
    {
        Session session(std::make_unique<ScriptedRandom>());
        (void)session.start(std::nullopt);
        mutableTracker(session).addLines(Lines(Tracker::kMaxLines - 1, "6 14 Same"));
        session.addCharacter("Dov", 2, 20); // the last that fits
        const int entries = session.history()->count();
        const Lines before = session.tracker().roster().lines();
        QVERIFY_THROWS_EXCEPTION(InsertError, session.addCharacter("Bea", 12, 14));
        QCOMPARE(session.history()->count(), entries);
        QCOMPARE(session.tracker().roster().lines(), before);
        // What is kept still undoes exactly.
        session.undo();
        QCOMPARE(session.tracker().lineCount(), Tracker::kMaxLines - 1);
        QCOMPARE(session.history()->undoText(), QString());
    }

    void aLoadIsUndoneWithItsNameAndSavedState()
    {
        QTemporaryDir dir;
        const QFile file(writeFile(dir, "r.orv", "2 20 Dov\r\n"));
        Session session(std::make_unique<ScriptedRandom>());
        (void)session.start(std::nullopt);
        session.addCharacter("Bea", 12, 14);
        QVERIFY(!session.load(bytesOf(file.fileName())).failure);
        QCOMPARE(session.history()->undoText(), QString("Load r.orv"));
        QVERIFY(session.isSaved());
        QCOMPARE(session.fileName(), bytesOf(file.fileName()));
        session.undo();
        QCOMPARE(session.tracker().roster().lines(), Lines{"12 14 Bea"});
        QVERIFY(session.fileName().empty());
        QVERIFY(!session.isSaved());
        session.redo();
        QCOMPARE(session.fileName(), bytesOf(file.fileName()));
        QVERIFY(session.isSaved());
    }

    // A roster whose characters have no state yet comes back by a Load's
    // undo with one fresh character for each of its lines, each time.
    void aLoadUndoneOverAFreshCombatHasACharacterForEachLine()
    {
        QTemporaryDir dir;
        const QFile file(writeFile(dir, "r.orv", "2 20 Dov\r\n"));
        Session session(std::make_unique<ScriptedRandom>());
        (void)session.start(std::nullopt);
        for (const char* name : {"Ash", "Bea", "Cy"})
            session.addCharacter(name, 12, 14);
        const Tracker& t = session.tracker();
        QVERIFY(!session.load(bytesOf(file.fileName())).failure);
        QCOMPARE(t.combat().count(), 1);
        for (int round = 0; round < 2; ++round) {
            session.undo();
            QCOMPARE(t.lineCount(), 3);
            QCOMPARE(t.combat().count(), 3);
            QVERIFY(!t.combat().inProgress());
            session.redo();
            QCOMPARE(t.combat().count(), 1);
        }
        session.undo();
        QVERIFY(session.hold(2));
        QVERIFY(t.combat().at(2).holding);
    }

    void theCombatIsOnTheSameHistoryAndLeavesTheRosterSaved()
    {
        QTemporaryDir dir;
        const QFile file(writeFile(dir, "r.orv", "12 14 Bea\r\n2 20 Dov\r\n5 10 Ash\r\n7 10 Cy\r\n"));
        Session session(std::make_unique<SeededRandom>(5));
        QVERIFY(!session.start(bytesOf(file.fileName())).failure);
        const Tracker& t = session.tracker();
        const int dov = 1;
        QVERIFY(session.hold(dov));
        QCOMPARE(session.history()->undoText(), QString("Hold Dov"));
        QVERIFY(!session.hold(dov)); // holding already: no entry
        QCOMPARE(session.history()->undoText(), QString("Hold Dov"));
        QVERIFY(session.markActed(session.firstDue()));
        const Order twelve = t.phaseOrder();
        session.nextPhase();
        QCOMPARE(session.history()->undoText(), QString("Next Phase"));
        QCOMPARE(t.combat().turn(), 2);
        // Steps of the combat change nothing a file holds.
        QVERIFY(session.isSaved());
        // Undo: the very order shown then, no new draw; Dov holds again.
        session.undo();
        QCOMPARE(t.phase(), 12);
        QCOMPARE(t.phaseOrder(), twelve);
        QCOMPARE(t.combat().turn(), 1);
        QVERIFY(t.combat().at(dov).holding);
        session.undo(); // the mark
        session.undo(); // the hold
        QVERIFY(!t.combat().inProgress());
        // A Delete takes the state with it; its undo brings it back.
        QVERIFY(session.stun(dov));
        session.deleteCharacter(dov);
        QVERIFY(!session.isSaved());
        session.undo();
        QVERIFY(t.combat().at(dov).recovering);
        QVERIFY(session.isSaved());
        // A Load starts a new combat; its undo brings the old one back.
        QVERIFY(!session.load(bytesOf(file.fileName())).failure);
        QVERIFY(!t.combat().inProgress());
        session.undo();
        QVERIFY(t.combat().at(dov).recovering);
        session.redo();
        QVERIFY(!t.combat().inProgress());
    }

    void countersAreStepsOfTheCombatOnTheHistory()
    {
        Session session(std::make_unique<ScriptedRandom>());
        session.start(std::nullopt);
        for (const char* name : {"Bea", "Cy", "Dov"})
            session.addCharacter(name, 12, 10);
        const Tracker& t = session.tracker();
        const auto counters = [&t](int line) {
            QStringList text;
            for (const Counter& c : t.combat().at(line).counters)
                text << QString("%1 %2/%3").arg(QString::fromStdString(c.name)).arg(c.value).arg(c.maximum);
            return text.join(' ') + (t.combat().at(line).out ? " out" : "");
        };
        const int bea = 0;
        const int cy = 1;
        const int dov = 2;
        const std::vector<Counter> set{{"STUN", 24, 30, 5, true}, {"END", 20, 20, 2, false}};
        QVERIFY(session.setCounters(cy, set));
        QCOMPARE(session.history()->undoText(), QString("Counters Cy"));
        QVERIFY(!session.setCounters(cy, set)); // the same: no entry
        QCOMPARE(session.lastCounters(), set);
        QVERIFY_THROWS_EXCEPTION(Failure, session.setCounters(bea, {{"", 1, 1, 0, false}}));
        QCOMPARE(session.history()->undoText(), QString("Counters Cy"));
        // For all: Cy keeps her 24 of STUN, BODY is new to everyone.
        session.damage({cy}, {{"STUN", 4}});
        QVERIFY(session.setCountersForAll({{"STUN", 30, 30, 5, true}, {"BODY", 10, 10, 1, false}}));
        QCOMPARE(session.history()->undoText(), QString("Set Counters for All"));
        QCOMPARE(counters(bea), QString("STUN 30/30 BODY 10/10"));
        QCOMPARE(counters(cy), QString("STUN 20/30 BODY 10/10"));
        // An area attack: one entry for every row hit, undone at once.
        const std::vector<CounterChange> hit = session.damage({bea, cy, dov}, {{"STUN", 22}, {"BODY", 3}});
        QCOMPARE(session.history()->undoText(), QString("Damage Bea, Cy, Dov"));
        QCOMPARE(hit.size(), std::size_t{3});
        QVERIFY(hit[1].wentOut);
        QCOMPARE(counters(cy), QString("STUN -2/30 BODY 7/10 out"));
        QCOMPARE(counters(dov), QString("STUN 8/30 BODY 7/10"));
        session.undo();
        QCOMPARE(counters(bea), QString("STUN 30/30 BODY 10/10"));
        QCOMPARE(counters(cy), QString("STUN 20/30 BODY 10/10"));
        session.redo();
        QCOMPARE(counters(cy), QString("STUN -2/30 BODY 7/10 out"));
        QVERIFY(session.damage({bea}, {{"END", 5}}).empty()); // Bea has no END
        // Named twice, hit once.
        QCOMPARE(session.damage({dov, dov}, {{"STUN", 1}}).size(), std::size_t{1});
        QCOMPARE(counters(dov), QString("STUN 7/30 BODY 7/10"));
        session.undo();
        QCOMPARE(counters(dov), QString("STUN 8/30 BODY 7/10"));
        QCOMPARE(session.history()->undoText(), QString("Damage Bea, Cy, Dov"));
        // Copies carry the counters as they stand, through undo and redo.
        QCOMPARE(session.addCopies(cy, 1), 1);
        const int copy = 2; // "Cy 2" sorts between Cy and Dov
        QCOMPARE(nameOf(t.lineAt(copy)), std::string("Cy 2"));
        QCOMPARE(counters(copy), QString("STUN -2/30 BODY 7/10 out"));
        session.undo();
        session.redo();
        QCOMPARE(counters(copy), QString("STUN -2/30 BODY 7/10 out"));
        // A Delete takes them with it; its undo brings them back.
        session.deleteCharacter(copy);
        session.undo();
        QCOMPARE(counters(copy), QString("STUN -2/30 BODY 7/10 out"));
    }

    void recoveryIsPartOfTheNextPhaseAndItsUndo()
    {
        Session session(std::make_unique<ScriptedRandom>());
        session.start(std::nullopt);
        for (const char* name : {"Bea", "Cy", "Dov"})
            session.addCharacter(name, 12, 10);
        const Tracker& t = session.tracker();
        session.setCounters(0, {{"STUN", -3, 30, 5, true}, {"END", 18, 20, 4, false}});
        session.setCounters(1, {{"STUN", 28, 30, 5, true}});
        session.setCounters(2, {{"STUN", 30, 30, 5, true}});
        QVERIFY(t.combat().at(0).out);
        QSignalSpy told(&session, &Session::countersRecovered);
        session.nextPhase(); // from 12 to turn 2's phase 1
        QCOMPARE(told.count(), 1);
        QCOMPARE(told[0][0].toStringList(), QStringList({"STUN", "END"}));
        QCOMPARE(told[0][1].toInt(), 2); // Dov was full
        QCOMPARE(told[0][2].value<QList<int>>(), QList<int>({0}));
        const auto values = [&t] {
            return QList<int>({t.combat().at(0).counters[0].value, t.combat().at(0).counters[1].value,
                t.combat().at(1).counters[0].value, t.combat().at(0).out ? 1 : 0});
        };
        QCOMPARE(values(), QList<int>({2, 20, 30, 0}));
        session.undo();
        QCOMPARE(values(), QList<int>({-3, 18, 28, 1}));
        QCOMPARE(t.combat().turn(), 1);
        QCOMPARE(told.count(), 1); // an undo says nothing of it
        session.redo();
        QCOMPARE(values(), QList<int>({2, 20, 30, 0}));
        // Done again, it is said again; no step but the one after 12
        // recovers.
        QCOMPARE(told.count(), 2);
        session.nextPhase();
        QCOMPARE(told.count(), 2);
        // A Reset fills every counter; its undo gives back what they were.
        session.resetPhase();
        QCOMPARE(values(), QList<int>({30, 20, 30, 0}));
        session.undo();
        QCOMPARE(values(), QList<int>({2, 20, 30, 0}));
        session.redo();
        QCOMPARE(values(), QList<int>({30, 20, 30, 0}));
    }

    void phaseStepsOnAFullRosterKeepWithinTheBudgetAndStillStepBack()
    {
        Session session(std::make_unique<SeededRandom>(3));
        (void)session.start(std::nullopt);
        Lines lines;
        for (int i = 0; i < Tracker::kMaxLines; ++i)
            lines.push_back(std::to_string(i % 12 + 1) + " " + std::to_string(i % 7) + " C" + std::to_string(i));
        mutableTracker(session).addLines(lines);
        mutableTracker(session).recompute();
        // A note running on every character: each step changes them all.
        for (int line = 0; line < Tracker::kMaxLines; ++line)
            mutableTracker(session).addNote(line, Note{"Watched", 100});
        QVERIFY(session.hold(session.tracker().phaseOrderLines().front()));
        std::vector<Order> shown;
        for (int i = 0; i < 6; ++i) {
            shown.push_back(session.tracker().phaseOrder());
            session.nextPhase();
        }
        // Each step keeps a full roster's characters: four fit the budget.
        QVERIFY(session.history()->lines() <= Session::kHistoryBudget);
        QCOMPARE(session.history()->count(), 4);
        for (int i = 5; i >= 2; --i) {
            session.undo();
            QCOMPARE(session.tracker().phaseOrder(), shown[static_cast<std::size_t>(i)]);
        }
        QVERIFY(!session.history()->canUndo());
        for (int i = 0; i < 4; ++i)
            session.redo();
        QCOMPARE(session.tracker().phase(), 6);
    }

    void addCopiesNumbersOnFromTheNameAndPassesByNamesTaken_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("taken");
        QTest::addColumn<int>("copies");
        QTest::addColumn<QStringList>("added");
        QTest::newRow("plain") << "Goblin" << QStringList() << 5
                               << QStringList({"Goblin 2", "Goblin 3", "Goblin 4", "Goblin 5", "Goblin 6"});
        QTest::newRow("numbered") << "Goblin 3" << QStringList() << 2 << QStringList({"Goblin 4", "Goblin 5"});
        QTest::newRow("taken") << "Orc" << QStringList{"Orc 2"} << 2 << QStringList({"Orc 3", "Orc 4"});
    }

    void addCopiesNumbersOnFromTheNameAndPassesByNamesTaken()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, taken);
        QFETCH(int, copies);
        QFETCH(QStringList, added);
        Session session(std::make_unique<ScriptedRandom>());
        (void)session.start(std::nullopt);
        session.addCharacter(name.toStdString(), 7, 12);
        for (const QString& other : taken)
            session.addCharacter(other.toStdString(), 1, 1);
        int line = 0;
        while (nameOf(session.tracker().lineAt(line)) != name.toStdString())
            ++line;
        QCOMPARE(session.addCopies(line, copies), copies);
        QStringList names;
        for (const std::string& text : session.tracker().roster().lines())
            if (speedOf(text) == 7 && nameOf(text) != name.toStdString())
                names << QString::fromStdString(std::string(nameOf(text)));
        QCOMPARE(names, added);
        // Each copy is an Add of its own, with the original's numbers.
        QCOMPARE(session.history()->undoText(), QString("Add ") + added.last());
    }

    void theHistoryKeepsWithinItsBudgetDroppingTheOldestFirst()
    {
        // Two full rosters, loaded in turn after an Add.
        QTemporaryDir dir;
        FileName files[2];
        Lines rosters[2];
        for (int f = 0; f < 2; ++f) {
            QFile file(dir.filePath(QStringLiteral("r%1.orv").arg(f)));
            QVERIFY(file.open(QIODevice::WriteOnly));
            for (int i = 0; i < Tracker::kMaxLines; ++i) {
                const std::string line = std::to_string(i % 12 + 1) + " 10 F" + std::to_string(f) + "-"
                    + std::to_string(Tracker::kMaxLines - i);
                file.write((line + "\r\n").c_str());
                rosters[f].push_back(line);
            }
            sortRosterLines(rosters[f]);
            files[f] = bytesOf(file.fileName());
        }
        Session session(std::make_unique<ScriptedRandom>());
        (void)session.start(std::nullopt);
        session.addCharacter("Bea", 12, 14);
        for (int i = 0; i < 5; ++i)
            QVERIFY(!session.load(files[i % 2]).failure);
        // Each Load over a full roster keeps that roster: four of them fill
        // the budget, and the Add and the first Load went, oldest first.
        QVERIFY(session.history()->lines() <= Session::kHistoryBudget);
        QCOMPARE(session.history()->count(), 4);
        QCOMPARE(session.history()->text(0), QString("Load r1.orv"));
        QVERIFY(session.isSaved());
        // What is kept undoes exactly, back to the first roster loaded.
        for (int i = 0; i < 4; ++i) {
            session.undo();
            QCOMPARE(session.tracker().roster().lines(), rosters[(3 - i) % 2]);
        }
        QVERIFY(!session.history()->canUndo());
        QCOMPARE(session.fileName(), files[0]);
        // The saved state is the last Load's.
        QVERIFY(!session.isSaved());
        for (int i = 0; i < 4; ++i)
            session.redo();
        QCOMPARE(session.tracker().roster().lines(), rosters[0]);
        QVERIFY(session.isSaved());
    }
};

QTEST_GUILESS_MAIN(SessionTest)
#include "SessionTest.moc"
