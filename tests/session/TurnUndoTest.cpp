// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

// The undo of a phase step keeps only what the step changed, and still
// brings back exactly the turn before: every kind of change a Next Phase or
// a Reset makes, undone and done again, against the state before and after.
#include "core/Combat.h"
#include "core/Random.h"
#include "core/RosterLine.h"
#include "core/Tracker.h"
#include "session/History.h"
#include "session/Session.h"
#include "tests/support/SessionProbe.h"

#include <QtTest>

using namespace orvanel;
using orvanel::testing::mutableTracker;

namespace {

// Everything a step of the turn may change, to compare whole.
struct Turn {
    Combat::State combat;
    int phase = 0;
    bool showingPrevious = false;
    Order phaseOrder;
    Order previousOrder;
    std::vector<int> phaseLines;
    bool operator==(const Turn&) const = default;
};

Turn turnOf(const Tracker& t)
{
    return {
        t.combat().current(), t.phase(), t.showingPrevious(), t.phaseOrder(), t.previousOrder(), t.phaseOrderLines()};
}

// What is put on a character before the step.
enum class Change {
    Acted,
    Aborted,
    Recovering,
    HoldLost,
    PendingTaken,
    NoteRunsOut,
    EndedNoteGoes,
    CountersRecover,
    BackInAtRecovery,
    DeedsOfTheTurnCleared,
    Everything,
};

// Roster line 0 acts in every phase; every other line in some.
void give(Tracker& t, Change change, int line)
{
    Combatant c = t.combat().at(line);
    switch (change) {
    case Change::Acted:
        c.acted = true;
        break;
    case Change::Aborted:
        c.aborted = true;
        break;
    case Change::Recovering:
        c.recovering = true;
        break;
    case Change::HoldLost:
        c.holding = true;
        break;
    case Change::PendingTaken:
        c.pending = {Deed::Aborted, Deed::Recovers};
        break;
    case Change::NoteRunsOut:
        c.notes = {{"Blinded", 1, false}, {"Prone", 5, false}};
        break;
    case Change::EndedNoteGoes:
        c.notes = {{"Dazed", 0, true}, {"Flying", 0, false}};
        break;
    case Change::CountersRecover:
        c.counters = {{"STUN", 3, 30, 5, false}, {"BODY", 10, 10, 2, false}};
        break;
    case Change::BackInAtRecovery:
        c.out = true;
        c.counters = {{"STUN", -2, 30, 5, true}};
        break;
    case Change::DeedsOfTheTurnCleared:
        c.past = {Deed::Acted, Deed::Holds, Deed::Aborted, Deed::Recovers, Deed::Out};
        break;
    case Change::Everything:
        c.acted = true;
        c.pending = {Deed::Recovers, Deed::None};
        c.notes = {{"Blinded", 2, false}};
        c.counters = {{"END", 1, 40, 4, false}};
        c.past[0] = Deed::Acted;
        break;
    }
    t.putCombatant(line, std::move(c));
}

} // namespace

class TurnUndoTest : public QObject {
    Q_OBJECT

private slots:
    void aStepUndoneAndDoneAgainIsExact_data();
    void aStepUndoneAndDoneAgainIsExact();
};

void TurnUndoTest::aStepUndoneAndDoneAgainIsExact_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<int>("phase"); // the phase stepped from
    QTest::addColumn<bool>("reset");
    QTest::newRow("a mark cleared") << Change::Acted << 3 << false;
    QTest::newRow("an abort cleared") << Change::Aborted << 3 << false;
    QTest::newRow("a recovery cleared") << Change::Recovering << 3 << false;
    QTest::newRow("a hold lost where the next action comes") << Change::HoldLost << 3 << false;
    QTest::newRow("a pending deed taken") << Change::PendingTaken << 3 << false;
    QTest::newRow("a note runs out") << Change::NoteRunsOut << 3 << false;
    QTest::newRow("a note that ran out goes") << Change::EndedNoteGoes << 3 << false;
    QTest::newRow("counters untouched within a turn") << Change::CountersRecover << 3 << false;
    QTest::newRow("counters recover after phase 12") << Change::CountersRecover << 12 << false;
    QTest::newRow("back in at recovery") << Change::BackInAtRecovery << 12 << false;
    QTest::newRow("the deeds of a turn cleared") << Change::DeedsOfTheTurnCleared << 12 << false;
    QTest::newRow("the deeds of a turn kept within it") << Change::DeedsOfTheTurnCleared << 6 << false;
    QTest::newRow("all of it, within a turn") << Change::Everything << 5 << false;
    QTest::newRow("all of it, into a new turn") << Change::Everything << 12 << false;
    QTest::newRow("all of it, Reset") << Change::Everything << 7 << true;
    QTest::newRow("counters filled by a Reset") << Change::CountersRecover << 4 << true;
}

void TurnUndoTest::aStepUndoneAndDoneAgainIsExact()
{
    QFETCH(Change, change);
    QFETCH(int, phase);
    QFETCH(bool, reset);
    Session session(std::make_unique<SeededRandom>(4));
    (void)session.start(std::nullopt);
    // Forty characters, ties among them; line 0 acts every phase.
    std::vector<std::string> lines = {makeRosterLine(12, 20, "Every")};
    for (int i = 1; i < 40; ++i)
        lines.push_back(makeRosterLine(i % 12 + 1, i % 5 + 10, "C" + std::to_string(i)));
    mutableTracker(session).addLines(lines);
    mutableTracker(session).recompute();
    while (session.tracker().phase() != phase)
        session.nextPhase();
    Tracker& tracker = mutableTracker(session);
    // The change on line 0, which acts next, on a line that acts in few
    // phases, and on the last line; a mark made through the session too.
    for (const int line : {0, 7, 39})
        give(tracker, change, line);
    QVERIFY(session.markActed(session.tracker().phaseOrderLines().back()));
    const Turn before = turnOf(session.tracker());
    const std::size_t kept = session.history()->lines();
    if (reset)
        session.resetPhase();
    else
        session.nextPhase();
    const Turn after = turnOf(session.tracker());
    QVERIFY(!(after == before));
    // Only the characters the step changed are kept, not all forty.
    QVERIFY(session.history()->lines() - kept < lines.size());
    for (int round = 0; round < 2; ++round) {
        session.undo();
        QVERIFY(turnOf(session.tracker()) == before);
        session.redo();
        QVERIFY(turnOf(session.tracker()) == after);
    }
}

QTEST_MAIN(TurnUndoTest)
#include "TurnUndoTest.moc"
