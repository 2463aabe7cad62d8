// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

// The journal step by step: each kind of change, recorded as the timer
// records it, restores the session as it was; a change of view writes
// nothing of its own; and a long seeded walk of commands restores exactly
// wherever it is read.
#include "core/RosterLine.h"
#include "files/Database.h"
#include "session/Journal.h"
#include "session/Session.h"
#include "session/SessionStore.h"
#include "tests/support/ScriptedRandom.h"
#include "tests/support/SessionProbe.h"
#include "tests/support/TestFiles.h"

#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <random>

using namespace orvanel;
using namespace orvanel::testing;

namespace {

// What a journal read back gives, restored in a session of its own.
std::string restored(const FileName& path)
{
    QString why;
    std::optional<JournalRecord> record = readStore(path, &why);
    if (!record)
        return "(unread: " + why.toStdString() + ")";
    Session back(std::make_unique<ScriptedRandom>());
    back.start(std::nullopt);
    const bool saved = record->saved;
    back.restore(std::move(*record), saved);
    return sessionDigest(back);
}

// A roster of many lines, two phases on, with marks, a hold, notes and
// counters: every kind of state a change may touch.
void fill(Session& session, int count)
{
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i)
        lines.push_back(makeRosterLine(1 + i % 12, 1 + (i * 37) % 255, "C" + std::to_string(i)));
    mutableTracker(session).addLines(lines);
    mutableTracker(session).recompute();
    session.nextPhase();
    session.nextPhase();
    (void)session.markActed(session.firstDue());
    (void)session.hold(session.firstDue());
    (void)session.addNote(3, "Tangled", 2);
    (void)session.setCounters(5, {{"END", 20, 30, 4, true}});
}

using Change = std::function<void(Session&)>;

} // namespace

class JournalStepsTest : public QObject {
    Q_OBJECT

private slots:
    // Each change recorded by the journal's own timer, then its undo and
    // its redo, each read back against the session.
    void eachKindOfChangeComesBackAsItWas_data()
    {
        QTest::addColumn<Change>("change");
        QTest::newRow("acted") << Change([](Session& s) { (void)s.markActed(s.firstDue()); });
        QTest::newRow("hold") << Change([](Session& s) { (void)s.hold(s.firstDue()); });
        QTest::newRow("next phase") << Change([](Session& s) { s.nextPhase(); });
        QTest::newRow("next turn") << Change([](Session& s) {
            while (s.tracker().phase() != 1)
                s.nextPhase();
        });
        QTest::newRow("reset") << Change([](Session& s) { s.resetPhase(); });
        QTest::newRow("toggle") << Change([](Session& s) { QVERIFY(s.togglePrevious()); });
        QTest::newRow("toggle and a mark")
            << Change([](Session& s) { QVERIFY(s.togglePrevious() && s.markActed(s.firstDue())); });
        QTest::newRow("add at the front") << Change([](Session& s) { s.addCharacter("A first", 12, 255); });
        QTest::newRow("add in the middle") << Change([](Session& s) { s.addCharacter("C150x", 6, 100); });
        QTest::newRow("add at the end") << Change([](Session& s) { s.addCharacter("Zz last", 1, 1); });
        QTest::newRow("delete an actor") << Change([](Session& s) {
            s.deleteCharacter(s.tracker().phaseOrderLines().at(s.tracker().phaseOrderLines().size() / 2));
        });
        QTest::newRow("delete one who acted")
            << Change([](Session& s) { s.deleteCharacter(s.tracker().phaseOrderLines().at(0)); });
        QTest::newRow("edit") << Change([](Session& s) { s.editCharacter(7, "Renamed", 12, 200); });
        QTest::newRow("add then toggle") << Change([](Session& s) {
            s.addCharacter("B after", 3, 9);
            (void)s.togglePrevious();
        });
    }
    void eachKindOfChangeComesBackAsItWas()
    {
        QFETCH(Change, change);
        QTemporaryDir dir;
        Session session(std::make_unique<ScriptedRandom>());
        session.start(std::nullopt);
        fill(session, 300);
        JournalShelf shelf(bytesOf(dir.filePath("journal")));
        SessionJournal journal(session, shelf, SessionJournal::Threading::Inline);
        journal.flush();
        const std::string before = sessionDigest(session);
        change(session);
        if (QTest::currentTestFailed())
            return;
        // As the timer records it, and as a flush does.
        QTest::qWait(250);
        journal.record();
        QCOMPARE(restored(shelf.own()), sessionDigest(session));
        journal.flush();
        QCOMPARE(restored(shelf.own()), sessionDigest(session));
        // A change of view has no undo of its own.
        if (session.history()->canUndo()) {
            session.undo();
            journal.flush();
            QCOMPARE(restored(shelf.own()), sessionDigest(session));
            if (before == sessionDigest(session)) {
                session.redo();
                journal.flush();
                QCOMPARE(restored(shelf.own()), sessionDigest(session));
            }
        }
    }

    // Which order the list shows is no change of the combat: nothing is
    // written for it until the next change, which carries the flag.
    void aChangeOfViewWritesNothingOfItsOwn()
    {
        QTemporaryDir dir;
        Session session(std::make_unique<ScriptedRandom>());
        session.start(std::nullopt);
        fill(session, 300);
        JournalShelf shelf(bytesOf(dir.filePath("journal")));
        SessionJournal journal(session, shelf, SessionJournal::Threading::Inline);
        journal.flush();
        const std::int64_t before = databaseBytesWritten(true) + databaseBytesWritten(false);
        QVERIFY(session.togglePrevious());
        QTest::qWait(300);
        QCOMPARE(databaseBytesWritten(true) + databaseBytesWritten(false), before);
        QVERIFY(session.togglePrevious());
        QVERIFY(session.togglePrevious());
        QVERIFY(session.tracker().showingPrevious());
        (void)session.markActed(session.firstDue());
        QTest::qWait(300);
        QVERIFY(databaseBytesWritten(true) + databaseBytesWritten(false) > before);
        QCOMPARE(restored(shelf.own()), sessionDigest(session));
    }

    // A seeded walk of commands of every kind, the journal recorded as the
    // timer does (not flushed) and read back now and then: what it gives
    // is the session as it was at the last record.
    void aSeededWalkComesBackExactly()
    {
        QTemporaryDir dir;
        Session session(std::make_unique<ScriptedRandom>());
        session.start(std::nullopt);
        fill(session, 200);
        JournalShelf shelf(bytesOf(dir.filePath("journal")));
        SessionJournal journal(session, shelf, SessionJournal::Threading::Inline);
        std::mt19937 gen(44);
        const auto below = [&](int n) { return n <= 0 ? 0 : static_cast<int>(gen() % static_cast<unsigned>(n)); };
        std::string recorded;
        for (int step = 0; step < 2500; ++step) {
            const int lines = session.tracker().lineCount();
            const int line = below(lines);
            try {
                switch (below(16)) {
                case 0:
                    session.addCharacter("W" + std::to_string(step), 1 + below(12), 1 + below(255));
                    break;
                case 1:
                    if (lines > 20)
                        session.deleteCharacter(line);
                    break;
                case 2:
                    session.editCharacter(line, "E" + std::to_string(step), 1 + below(12), 1 + below(255));
                    break;
                case 3:
                case 4:
                    (void)session.markActed(session.firstDue() >= 0 ? session.firstDue() : line);
                    break;
                case 5:
                    (void)session.hold(line);
                    break;
                case 6:
                    (void)session.stun(line);
                    break;
                case 7:
                    (void)session.addNote(line, "N", below(3));
                    break;
                case 8:
                    session.nextPhase();
                    break;
                case 9:
                    if (below(8) == 0)
                        session.resetPhase();
                    break;
                case 10:
                case 11:
                    (void)session.togglePrevious();
                    break;
                case 12:
                    session.undo();
                    break;
                case 13:
                    session.redo();
                    break;
                case 14:
                    (void)session.setOut(line, below(2) == 0);
                    break;
                default:
                    (void)session.setCounters(line, {{"END", below(30), 30, 3, true}});
                }
            } catch (...) {
                // Refused; nothing changed.
            }
            if (below(3) == 0) {
                journal.record();
                recorded = sessionDigest(session);
            }
            if (step % 50 == 49 && !recorded.empty()) {
                const std::string back = restored(shelf.own());
                QVERIFY2(back == recorded, qPrintable(QString("at step %1").arg(step)));
            }
        }
        journal.flush();
        QCOMPARE(restored(shelf.own()), sessionDigest(session));
    }
};

QTEST_GUILESS_MAIN(JournalStepsTest)
#include "JournalStepsTest.moc"
