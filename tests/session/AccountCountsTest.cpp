// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

// The counts of who is due and who holds, which the combat keeps as it
// changes, equal a fresh pass over the combat after every command of a
// long seeded walk through the session's commands, undo and redo among
// them.
#include "core/Combat.h"
#include "core/CombatAccount.h"
#include "core/Failure.h"
#include "core/Random.h"
#include "core/RosterLine.h"
#include "core/Tracker.h"
#include "session/History.h"
#include "session/Session.h"
#include "tests/support/SessionProbe.h"

#include <QtTest>
#include <random>

using namespace orvanel;

namespace {

// Walks a session through 2500 pseudo-random commands and compares two ways of counting after each
// one. freshPass counts who is due and who holds by going over the combat line by line, while
// CombatAccount supplies its own counts and lists. Both must agree after commands that succeed,
// are refused, or are undone and redone. The walk's seed is fixed, so a failure comes back at the
// same step.
struct Counted {
    int due = 0;
    int holding = 0;
};

Counted freshPass(const Tracker& tracker)
{
    Counted counted;
    const Combat& combat = tracker.combat();
    for (int line = 0; line < combat.count(); ++line) {
        counted.due += combat.due(line) ? 1 : 0;
        // A combatant who holds but is out is not counted as holding.
        counted.holding += combat.at(line).holding && !combat.at(line).out ? 1 : 0;
    }
    return counted;
}

// One command of the walk, on a line drawn with it.
void command(Session& session, std::mt19937& walk)
{
    const int lines = session.tracker().lineCount();
    const int line = lines > 0 ? static_cast<int>(walk() % static_cast<unsigned>(lines)) : 0;
    const int due = session.firstDue();
    // Half the time the first due line is taken, if there is one, so that commands for someone
    // whose turn it is are not left to a lucky draw.
    const int someone = due >= 0 && walk() % 2 == 0 ? due : line;
    switch (walk() % 16) {
    case 0:
    case 1:
        if (!session.tracker().atLastPhase())
            session.nextPhase();
        break;
    case 2:
        (void)session.markActed(someone);
        break;
    case 3:
        (void)session.hold(someone);
        break;
    case 4:
        (void)session.abortAction(someone);
        break;
    case 5:
        (void)session.stun(someone);
        break;
    case 6:
        (void)session.setOut(line, walk() % 2 == 0);
        break;
    case 7:
        (void)session.addNote(line, "Blinded", static_cast<int>(walk() % 3));
        break;
    case 8:
        (void)session.setCounters(line, {{"STUN", 1, 10, 3, true}});
        break;
    case 9:
        (void)session.damage({line}, {{"STUN", static_cast<int>(walk() % 15) - 5}});
        // Amounts run from -5 to 9. The cast comes before the subtraction, which would wrap round
        // in unsigned arithmetic.
        break;
    case 10:
    case 11:
        session.undo();
        break;
    case 12:
        session.redo();
        break;
    case 13:
        // The roster grows only below 60 lines; from there on this command removes one.
        if (lines < 60)
            session.addCharacter("New " + std::to_string(walk() % 1000), static_cast<int>(walk() % 12) + 1, 10);
        else
            session.deleteCharacter(line);
        break;
    case 14:
        if (walk() % 4 == 0)
            session.resetPhase();
        else
            (void)session.togglePrevious();
        break;
    default:
        // The last line is never deleted here, so the walk keeps someone to act on.
        if (lines > 1)
            session.deleteCharacter(line);
        break;
    }
}

} // namespace

class AccountCountsTest : public QObject {
    Q_OBJECT

private slots:
    void keptCountsEqualAFreshPass();
};

void AccountCountsTest::keptCountsEqualAFreshPass()
{
    Session session(std::make_unique<SeededRandom>(9));
    (void)session.start(std::nullopt);
    std::vector<std::string> lines;
    for (int i = 0; i < 40; ++i)
        lines.push_back(makeRosterLine(i % 12 + 1, i % 6 + 8, "C" + std::to_string(i)));
    testing::mutableTracker(session).addLines(lines);
    // The lines went straight into the tracker and not through a session command, so the combat is
    // recomputed before the walk begins.
    testing::mutableTracker(session).recompute();
    std::mt19937 walk(2500);
    int holdsSeen = 0;
    int dueSeen = 0;
    for (int i = 0; i < 2500; ++i) {
        try {
            command(session, walk);
        } catch (const Failure&) {
            // A command the session refuses changes nothing: still counted.
        }
        const Counted fresh = freshPass(session.tracker());
        const CombatAccount account(session.tracker());
        QCOMPARE(account.dueCount(), fresh.due);
        QCOMPARE(account.holdingCount(), fresh.holding);
        QCOMPARE(account.dueLines().size(), static_cast<std::size_t>(fresh.due));
        QCOMPARE(account.holders().size(), static_cast<std::size_t>(fresh.holding));
        // Counts steps with at least one holder, not the holders themselves.
        holdsSeen += fresh.holding > 0 ? 1 : 0;
        dueSeen += fresh.due > 0 ? 1 : 0;
    }
    // The walk went where the counts matter.
    QVERIFY(holdsSeen > 100);
    // Without these two checks, a walk in which both counts stayed at 0 would pass and prove
    // nothing.
    QVERIFY(dueSeen > 100);
}

QTEST_MAIN(AccountCountsTest)
#include "AccountCountsTest.moc"
