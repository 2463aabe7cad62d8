// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

// A phase step undone after a roster change that was made and undone since:
// the change built the orders anew, so the order shown before the step is
// no longer the previous one. Its undo still brings back that very order,
// each entry beside its line, and the journal written then reads back as
// the session is.
#include "core/RosterLine.h"
#include "session/Journal.h"
#include "session/Session.h"
#include "session/SessionStore.h"
#include "tests/support/ScriptedRandom.h"
#include "tests/support/SessionProbe.h"
#include "tests/support/TestFiles.h"

#include <QTemporaryDir>
#include <QtTest>
#include <functional>

using namespace orvanel;
using namespace orvanel::testing;

namespace {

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

// The order as the tracker holds it: each entry's name and its line.
std::vector<std::string> shownOrder(const Session& session)
{
    const Tracker& t = session.tracker();
    std::vector<std::string> shown;
    for (std::size_t i = 0; i < t.phaseOrder().size(); ++i)
        shown.emplace_back(t.phaseOrder()[i]);
    shown.emplace_back("|");
    for (const int line : t.phaseOrderLines())
        shown.push_back(std::to_string(line));
    return shown;
}

using Change = std::function<void(Session&)>;

} // namespace

class PhaseStepUndoTest : public QObject {
    Q_OBJECT

private slots:
    void theOrderShownBeforeComesBackWithItsStep_data()
    {
        QTest::addColumn<Change>("change");
        QTest::addColumn<int>("undos");
        QTest::newRow("delete an actor") << Change([](Session& s) {
            s.deleteCharacter(s.tracker().phaseOrderLines().front());
        }) << 1;
        QTest::newRow("delete one who does not act") << Change([](Session& s) {
            for (int line = 0; line < s.tracker().lineCount(); ++line)
                if (!s.tracker().readingAt(line).actsIn(s.tracker().phase())) {
                    s.deleteCharacter(line);
                    return;
                }
        }) << 1;
        QTest::newRow("add") << Change([](Session& s) { s.addCharacter("Newcomer", 12, 140); }) << 1;
        QTest::newRow("edit") << Change([](Session& s) { s.editCharacter(2, "Renamed", 6, 90); }) << 1;
        QTest::newRow("add and delete") << Change([](Session& s) {
            s.addCharacter("Newcomer", 4, 60);
            s.deleteCharacter(0);
        }) << 2;
    }
    void theOrderShownBeforeComesBackWithItsStep()
    {
        QFETCH(Change, change);
        QFETCH(int, undos);
        QTemporaryDir dir;
        Session session(std::make_unique<ScriptedRandom>());
        session.start(std::nullopt);
        std::vector<std::string> lines;
        for (int i = 0; i < 14; ++i)
            lines.push_back(makeRosterLine(1 + i % 12, 10 + (i * 37) % 200, "C" + std::to_string(i)));
        mutableTracker(session).addLines(lines);
        mutableTracker(session).recompute();
        // On to a phase whose order is not the next one's.
        session.nextPhase();
        session.nextPhase();
        session.nextPhase();
        JournalShelf shelf(bytesOf(dir.filePath("journal")));
        SessionJournal journal(session, shelf, SessionJournal::Threading::Inline);
        const std::string before = sessionDigest(session);
        const std::vector<std::string> order = shownOrder(session);
        session.nextPhase();
        QVERIFY(shownOrder(session) != order);
        change(session);
        if (QTest::currentTestFailed())
            return;
        for (int k = 0; k < undos; ++k)
            session.undo();
        // The orders built anew by the change and its undo.
        const std::string after = sessionDigest(session);
        QVERIFY(session.tracker().previousOrderId() != session.tracker().phaseOrderId());
        // Twice: once from the state the change left, once after its redo.
        for (int round = 0; round < 2; ++round) {
            session.undo();
            QCOMPARE(shownOrder(session), order);
            QCOMPARE(sessionDigest(session), before);
            journal.flush();
            QCOMPARE(restored(shelf.own()), before);
            session.redo();
            QCOMPARE(sessionDigest(session), after);
        }
    }
};

QTEST_GUILESS_MAIN(PhaseStepUndoTest)

#include "PhaseStepUndoTest.moc"
