// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

// The combat's rules in the core, without a window: sequences of marks,
// holds, aborts, stuns, outs, notes and phase steps against who is due.
#include "core/Combat.h"
#include "core/CombatAccount.h"
#include "core/Failure.h"
#include "core/PlayersBoard.h"
#include "core/Random.h"
#include "core/RosterLine.h"
#include "core/Tracker.h"
#include "tests/support/ScriptedRandom.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <sstream>

namespace orvanel {
namespace {

using Names = std::vector<std::string>;

// Bea acts every phase, Dov in 6 and 12, Ash in 3, 5, 8, 10 and 12, Cy in
// 2, 4, 6, 7, 9, 11 and 12; draws of 0 keep ties in roster order.
class CombatRules : public ::testing::Test {
protected:
    // A line reads Speed, Dexterity, name. After recompute the combat stands in turn 1, phase 12,
    // where all four act, and each sequence below starts from there.
    CombatRules()
        : tracker_(std::make_unique<testing::ScriptedRandom>())
    {
        for (const char* line : {"12 14 Bea", "2 20 Dov", "5 10 Ash", "7 10 Cy"})
            tracker_.addLine(line);
        tracker_.recompute();
    }

    // Steps name characters because deleting and inserting lines shifts the indices. A missing
    // name records a failure and still returns 0: the fatal assertions cannot be used in a
    // function that returns a value, and 0 is a valid index as long as the roster has a line.
    int lineNamed(const std::string& name) const
    {
        for (int i = 0; i < tracker_.lineCount(); ++i)
            if (nameOf(tracker_.lineAt(i)) == name)
                return i;
        ADD_FAILURE() << "no " << name;
        return 0;
    }

    // One step: "next", "reset", or a rule and a name ("acted Bea"), with
    // "note NAME TEXT PHASES" for a note. Returns whether it applied.
    bool apply(const std::string& step)
    {
        std::istringstream words(step);
        std::string rule;
        std::string name;
        // For "next" and "reset" the second read finds nothing and leaves name empty, so both must
        // return before the name is looked up below.
        words >> rule >> name;
        if (rule == "next") {
            // Each "next" overwrites the list, so a test must look at the notes that ran out
            // before it steps again.
            ranOut_ = tracker_.nextPhase().ranOut;
            return true;
        }
        if (rule == "reset") {
            tracker_.resetPhase();
            return true;
        }
        const int line = lineNamed(name);
        if (rule == "acted")
            return tracker_.markActed(line);
        if (rule == "hold")
            return tracker_.hold(line);
        if (rule == "abort")
            return tracker_.abort(line);
        if (rule == "stun")
            return tracker_.stun(line);
        // Taking back works on the deed, not on the order of entry: with an abort and a stun both
        // pending, "unabort" removes the abort and leaves the recovery queued.
        if (rule == "unabort")
            return tracker_.takeBack(line, Deed::Aborted);
        if (rule == "unstun")
            return tracker_.takeBack(line, Deed::Recovers);
        if (rule == "out")
            return tracker_.setOut(line, true);
        if (rule == "in")
            return tracker_.setOut(line, false);
        if (rule == "note") {
            std::string text;
            int phases = 0;
            // The text ends at the first blank, so a note in a step is a single word. A count of 0
            // makes a note without a duration.
            words >> text >> phases;
            tracker_.addNote(line, {text, phases});
            return true;
        }
        // A mistyped rule in a table fails the test here instead of passing for a step that did
        // not apply.
        ADD_FAILURE() << "no rule " << rule;
        return false;
    }

    // Walks the phase's order and keeps those still due, so the names come out in the order of
    // acting and the first is the one whose turn it is. Those who acted, hold, gave up the phase,
    // recover or are out drop from the list without changing the order of the rest.
    Names due() const
    {
        Names due;
        for (const int line : tracker_.phaseOrderLines())
            if (tracker_.combat().due(line))
                due.emplace_back(nameOf(tracker_.lineAt(line)));
        return due;
    }

    Deed now(const std::string& name) const { return tracker_.combat().now(lineNamed(name)); }

    Tracker tracker_;
    // Notes that ended at the latest "next" only.
    std::vector<RanOut> ranOut_;
};

struct Sequence {
    // Also becomes the test's name in GoogleTest, so it must be unique in its suite and made of
    // letters, digits and underscores.
    const char* name;
    // Each step, whether it applies, then who is due after it and the turn
    // and phase.
    struct Step {
        std::string step;
        // False means the rule refused the step, for instance marking someone who has already
        // acted. "next", "reset" and "note" give true whatever happens.
        bool applies;
        Names due;
        int turn;
        int phase;
    };
    std::vector<Step> steps;
};

// The fixture already is a test class, so only the parameter interface is added. Each sequence
// gets a new fixture, and no state passes from one to the next.
class CombatSequences : public CombatRules, public ::testing::WithParamInterface<Sequence> { };

// The steps of a row build on each other in one tracker. The expectations do not stop the test, so
// after a first wrong step the later messages may merely follow from it; read the first one.
TEST_P(CombatSequences, DueListTurnAndPhaseAfterEveryStep)
{
    for (const auto& s : GetParam().steps) {
        EXPECT_EQ(apply(s.step), s.applies) << s.step;
        EXPECT_EQ(due(), s.due) << "after " << s.step;
        EXPECT_EQ(tracker_.combat().turn(), s.turn) << "after " << s.step;
        EXPECT_EQ(tracker_.phase(), s.phase) << "after " << s.step;
    }
}

// Phase 12 by Dexterity: Dov 20, Bea 14, then Ash and Cy with 10 each, where the tie stays in
// roster order.
const Names kTwelve{"Dov", "Bea", "Ash", "Cy"};

// Aborts and stuns take actions, not phases. Ash aborting while due in 12 loses that action and is
// due again in 3; aborting in phase 1, when not due, Ash loses phase 3 and is due again in 5. With
// both pending they are used up in the order they were given: a stun and then an abort in phase 1
// cost Ash 3 and 5, so 8 is the next action. An out character is left out until brought back, even
// over the turn's end.
INSTANTIATE_TEST_SUITE_P(Rules, CombatSequences,
    ::testing::Values(
        Sequence{"MarksBelongToThePhase",
            {{"acted Dov", true, {"Bea", "Ash", "Cy"}, 1, 12}, {"acted Dov", false, {"Bea", "Ash", "Cy"}, 1, 12},
                {"acted Bea", true, {"Ash", "Cy"}, 1, 12}, {"next", true, {"Bea"}, 2, 1},
                {"acted Ash", false, {"Bea"}, 2, 1}}},
        Sequence{"AHoldIsLostAtTheNextActionPhase",
            // Dov holds in 12; acts in 6 again: there the hold is lost.
            {{"hold Dov", true, {"Bea", "Ash", "Cy"}, 1, 12}, {"next", true, {"Bea"}, 2, 1},
                {"next", true, {"Bea", "Cy"}, 2, 2}, {"next", true, {"Bea", "Ash"}, 2, 3},
                {"next", true, {"Bea", "Cy"}, 2, 4}, {"next", true, {"Bea", "Ash"}, 2, 5},
                {"next", true, {"Dov", "Bea", "Cy"}, 2, 6}}},
        Sequence{"AHolderActsInALaterPhase",
            {{"hold Dov", true, {"Bea", "Ash", "Cy"}, 1, 12}, {"next", true, {"Bea"}, 2, 1},
                {"acted Dov", true, {"Bea"}, 2, 1}, {"next", true, {"Bea", "Cy"}, 2, 2},
                {"acted Dov", false, {"Bea", "Cy"}, 2, 2}}},
        Sequence{"AbortWhileDueGivesUpThisPhase",
            {{"abort Ash", true, {"Dov", "Bea", "Cy"}, 1, 12}, {"next", true, {"Bea"}, 2, 1},
                {"next", true, {"Bea", "Cy"}, 2, 2}, {"next", true, {"Bea", "Ash"}, 2, 3}}},
        Sequence{"AbortWhileNotDueGivesUpTheNextActionPhase",
            {{"next", true, {"Bea"}, 2, 1}, {"abort Ash", true, {"Bea"}, 2, 1}, {"next", true, {"Bea", "Cy"}, 2, 2},
                {"next", true, {"Bea"}, 2, 3}, {"next", true, {"Bea", "Cy"}, 2, 4},
                {"next", true, {"Bea", "Ash"}, 2, 5}}},
        Sequence{"StunnedTwiceIsOneRecovery",
            {{"next", true, {"Bea"}, 2, 1}, {"stun Cy", true, {"Bea"}, 2, 1}, {"stun Cy", false, {"Bea"}, 2, 1},
                {"next", true, {"Bea"}, 2, 2}, {"next", true, {"Bea", "Ash"}, 2, 3},
                {"next", true, {"Bea", "Cy"}, 2, 4}}},
        Sequence{"AnAbortAndAStunQueueEachTakingOneAction",
            // Dov acts in 6 and 12: the abort takes 6, the recovery 12.
            {{"next", true, {"Bea"}, 2, 1}, {"abort Dov", true, {"Bea"}, 2, 1}, {"stun Dov", true, {"Bea"}, 2, 1},
                {"abort Dov", false, {"Bea"}, 2, 1}, {"next", true, {"Bea", "Cy"}, 2, 2},
                {"next", true, {"Bea", "Ash"}, 2, 3}, {"next", true, {"Bea", "Cy"}, 2, 4},
                {"next", true, {"Bea", "Ash"}, 2, 5}, {"next", true, {"Bea", "Cy"}, 2, 6},
                {"next", true, {"Bea", "Cy"}, 2, 7}, {"next", true, {"Bea", "Ash"}, 2, 8},
                {"next", true, {"Bea", "Cy"}, 2, 9}, {"next", true, {"Bea", "Ash"}, 2, 10},
                {"next", true, {"Bea", "Cy"}, 2, 11}, {"next", true, {"Bea", "Ash", "Cy"}, 2, 12},
                {"next", true, {"Bea"}, 3, 1}}},
        Sequence{"AStunBeforeAnAbortRecoversFirst",
            {{"next", true, {"Bea"}, 2, 1}, {"stun Ash", true, {"Bea"}, 2, 1}, {"abort Ash", true, {"Bea"}, 2, 1},
                {"next", true, {"Bea", "Cy"}, 2, 2}, {"next", true, {"Bea"}, 2, 3}, {"next", true, {"Bea", "Cy"}, 2, 4},
                {"next", true, {"Bea"}, 2, 5}, {"next", true, {"Dov", "Bea", "Cy"}, 2, 6},
                {"next", true, {"Bea", "Cy"}, 2, 7}, {"next", true, {"Bea", "Ash"}, 2, 8}}},
        Sequence{"APendingDeedTakenBackLeavesTheActionDue",
            {{"next", true, {"Bea"}, 2, 1}, {"abort Ash", true, {"Bea"}, 2, 1}, {"stun Ash", true, {"Bea"}, 2, 1},
                {"unabort Ash", true, {"Bea"}, 2, 1}, {"unabort Ash", false, {"Bea"}, 2, 1},
                {"next", true, {"Bea", "Cy"}, 2, 2}, {"next", true, {"Bea"}, 2, 3},
                {"unstun Ash", false, {"Bea"}, 2, 3}, {"next", true, {"Bea", "Cy"}, 2, 4},
                {"next", true, {"Bea", "Ash"}, 2, 5}}},
        Sequence{"OutAcrossATurnUntilBackIn",
            {{"out Bea", true, {"Dov", "Ash", "Cy"}, 1, 12}, {"next", true, {}, 2, 1}, {"next", true, {"Cy"}, 2, 2},
                {"in Bea", true, {"Bea", "Cy"}, 2, 2}, {"in Bea", false, {"Bea", "Cy"}, 2, 2}}},
        Sequence{"ResetStartsANewCombat",
            {{"next", true, {"Bea"}, 2, 1}, {"hold Bea", true, {}, 2, 1}, {"out Cy", true, {}, 2, 1},
                {"reset", true, kTwelve, 1, 12}}}),
    [](const auto& row) { return std::string(row.param.name); });

// Every state the rules give a character is one a file may hold, and the
// states they never give are refused: a reader checks a combat against it.
TEST_F(CombatRules, EveryStateTheRulesGiveIsPossibleAndNoOther)
{
    // A fixed seed, and a generator whose numbers the C++ standard lays down, make a failing step
    // number point to the same run each time.
    std::mt19937 gen(37);
    tracker_.setCounters(0, {{"STUN", 5, 10, 3, true}});
    tracker_.setCounters(2, {{"STUN", 2, 10, 3, true}});
    for (int step = 0; step < 20000; ++step) {
        const int line = static_cast<int>(gen() % 4);
        // Eleven draws for ten branches: 9 and 10 both step the phase, so steps come twice as
        // often as any single rule and deeds that are pending get used up.
        switch (gen() % 11) {
        case 0:
            tracker_.markActed(line);
            break;
        case 1:
            tracker_.hold(line);
            break;
        case 2:
            tracker_.abort(line);
            break;
        case 3:
            tracker_.stun(line);
            break;
        case 4:
            // The results are ignored here: a refused call is as welcome as one that applies,
            // since neither may leave an impossible state.
            tracker_.takeBack(line, gen() % 2 == 0 ? Deed::Aborted : Deed::Recovers);
            break;
        case 5:
            tracker_.setOut(line, gen() % 2 == 0);
            break;
        case 6:
            tracker_.setHidden(line, gen() % 2 == 0);
            break;
        case 7:
            // Draws 0 to 8 become -4 to 4, healing as well as harm. The cast must come before the
            // subtraction, which would otherwise wrap round in unsigned arithmetic.
            tracker_.damage(line, {{"STUN", static_cast<int>(gen() % 9) - 4}});
            break;
        case 8:
            tracker_.resetPhase();
            break;
        default:
            tracker_.nextPhase();
            break;
        }
        // Looks at all four lines and not just the one touched, because a phase step or a reset
        // changes everyone. The assertion stops at the first impossible state, before later steps
        // can blur its cause.
        for (int i = 0; i < tracker_.lineCount(); ++i)
            ASSERT_TRUE(tracker_.combat().at(i).possible()) << "step " << step << ", line " << i;
    }
    // The other half of the check: builds a state by hand from a new Combatant, past the rules
    // that would refuse it, and asks whether it is possible.
    const auto with = [](const std::function<void(Combatant&)>& make) {
        Combatant c;
        make(c);
        return c.possible();
    };
    // Being out and being hidden go together with an aborted phase, and one abort and one recovery
    // may wait at the same time.
    EXPECT_TRUE(with([](Combatant& c) {
        c.aborted = c.out = c.hidden = true;
        c.pending = {Deed::Aborted, Deed::Recovers};
    }));
    // A character has at most one deed in a phase: these pairs each claim two. Holding also
    // excludes being out, though an abort does not.
    EXPECT_FALSE(with([](Combatant& c) { c.acted = c.holding = true; }));
    EXPECT_FALSE(with([](Combatant& c) { c.acted = c.holding = c.aborted = c.recovering = c.out = c.hidden = true; }));
    EXPECT_FALSE(with([](Combatant& c) { c.aborted = c.recovering = true; }));
    EXPECT_FALSE(with([](Combatant& c) { c.holding = c.out = true; }));
    // The queue holds each kind of deed once, so the same one twice is refused.
    EXPECT_FALSE(with([](Combatant& c) { c.pending = {Deed::Aborted, Deed::Aborted}; }));
    EXPECT_FALSE(with([](Combatant& c) { c.pending = {Deed::Recovers, Deed::Recovers}; }));
    // The queue fills from the front, so a gap before a deed is refused; and only an abort or a
    // recovery can wait, never something already done.
    EXPECT_FALSE(with([](Combatant& c) { c.pending = {Deed::None, Deed::Aborted}; }));
    EXPECT_FALSE(with([](Combatant& c) { c.pending = {Deed::Acted, Deed::None}; }));
    // One who is recovering now cannot have another recovery waiting, though each half of this
    // state is possible alone.
    EXPECT_FALSE(with([](Combatant& c) {
        c.recovering = true;
        c.pending = {Deed::Recovers, Deed::None};
    }));
}

// Follows two notes over three steps. Entangled, given 2 phases, has 1 left after the first step,
// is reported and flagged as ended after the second, and is gone after the third. Flash, given 0,
// is never counted down.
TEST_F(CombatRules, ANoteCountsDownAndIsShownAsEndedForOnePhase)
{
    apply("note Ash Entangled 2");
    apply("note Ash Flash 0");
    apply("next");
    EXPECT_TRUE(ranOut_.empty());
    // The notes stay in the order they were added, so front() is Entangled until it is removed and
    // Flash after that.
    EXPECT_EQ(tracker_.combat().at(lineNamed("Ash")).notes.front().phasesLeft, 1);
    apply("next");
    // Must be fatal: front() on an empty list would be undefined behaviour.
    ASSERT_EQ(ranOut_.size(), 1U);
    EXPECT_EQ(ranOut_.front().note, "Entangled");
    EXPECT_EQ(ranOut_.front().line, lineNamed("Ash"));
    EXPECT_TRUE(tracker_.combat().at(lineNamed("Ash")).notes.front().ended);
    apply("next");
    // Gone; one without a duration stays.
    ASSERT_EQ(tracker_.combat().at(lineNamed("Ash")).notes.size(), 1U);
    EXPECT_EQ(tracker_.combat().at(lineNamed("Ash")).notes.front().text, "Flash");
}

// Compares the deed of the current phase with what is remembered of earlier ones. In phase 12 four
// characters show four different deeds; two steps then lead to turn 2, phase 2.
TEST_F(CombatRules, EachCellSaysWhatTheCharacterDoesOrDid)
{
    apply("acted Dov");
    apply("hold Bea");
    apply("abort Ash");
    EXPECT_EQ(now("Dov"), Deed::Acted);
    EXPECT_EQ(now("Bea"), Deed::Holds);
    EXPECT_EQ(now("Ash"), Deed::Aborted);
    EXPECT_EQ(now("Cy"), Deed::Acts);
    apply("next"); // turn 2: the past of turn 1 is forgotten
    apply("next");
    // Cy is due in phase 2, so the recovery takes this very phase instead of waiting in the queue.
    apply("stun Cy");
    EXPECT_EQ(now("Cy"), Deed::Recovers);
    // Ash has no action in phase 2, yet the cell says out: being out shows in phases without an
    // action too.
    apply("out Ash");
    EXPECT_EQ(now("Ash"), Deed::Out);
    apply("next");
    const Combatant& bea = tracker_.combat().at(lineNamed("Bea"));
    // The past is indexed by phase minus one, so past[0] is phase 1. Bea was due there and never
    // marked, which is remembered as Acts rather than as nothing.
    EXPECT_EQ(bea.past[0], Deed::Acts);
    EXPECT_EQ(tracker_.combat().at(lineNamed("Cy")).past[1], Deed::Recovers);
    // Dov has no action in phase 1, and the mark from phase 12 belonged to the turn before.
    EXPECT_EQ(tracker_.combat().at(lineNamed("Dov")).past[0], Deed::None);
}

// The state belongs to the character and not to the text or the number of the line. Ash gets a
// hold and a note, and the line is then edited, deleted and inserted again, with the whole state
// compared each time.
TEST_F(CombatRules, StateFollowsTheCharacterThroughTheRoster)
{
    apply("hold Ash");
    apply("note Ash Entangled 3");
    // A copy and not a reference: the lines below change the roster under it.
    const Combatant ash = tracker_.combat().at(lineNamed("Ash"));
    // Make Edit keeps it, Delete takes it, an insert brings it back.
    tracker_.replaceLine(lineNamed("Ash"), "5 11 Ash");
    EXPECT_EQ(tracker_.combat().at(lineNamed("Ash")), ash);
    const int at = lineNamed("Ash");
    // Deleting hands the state to the caller, who must keep it: inserting the line again brings it
    // back only because it is passed in below.
    const Combatant gone = tracker_.deleteLine(at);
    EXPECT_EQ(gone, ash);
    // The combat keeps one state for each line, so the count falls from 4 to 3 along with the
    // roster.
    EXPECT_EQ(tracker_.combat().count(), 3);
    tracker_.insertLine(at, "5 11 Ash", gone);
    tracker_.recompute();
    EXPECT_EQ(tracker_.combat().at(lineNamed("Ash")), ash);
    // A new roster is a new combat.
    tracker_.addLines({});
    tracker_.assignLines({"12 14 Bea"});
    EXPECT_FALSE(tracker_.combat().inProgress());
}

TEST_F(CombatRules, AStepBackShowsTheVeryOrderShownThen)
{
    // The turn as it is, taken out and put back as a copy.
    const Tracker::TurnState before = tracker_.takeTurn();
    // The saved state is const, so putting it back copies it and leaves it whole for the second
    // use after the hold and the step.
    tracker_.putTurn(before);
    apply("hold Dov");
    apply("next");
    // Undoes the hold and the step from turn 1, phase 12 to turn 2, phase 1 in one go: the phase,
    // its order and the deeds all come back from the saved state.
    tracker_.putTurn(before);
    EXPECT_EQ(tracker_.phase(), 12);
    EXPECT_EQ(tracker_.phaseOrder(), Order(kTwelve));
    EXPECT_EQ(due(), kTwelve);
    EXPECT_FALSE(tracker_.combat().inProgress());
}

// A long phase on the players' board: the one due next is always shown,
// after the one done just before it; the rest are counted, hidden ones not
// at all.
struct BoardWindowCase {
    int acted; // the first this many of the order have acted
    // How many shown actors are cut off ahead of the window, and below, how many behind it. With
    // the names listed they add up to the actors shown: 11 of the 12 knights.
    std::size_t before;
    // A star marks the one due next and a plus one who has acted; a bare name is still waiting.
    std::vector<std::string> names;
    std::size_t after;
};

class PlayersBoardWindow : public ::testing::TestWithParam<BoardWindowCase> { };

TEST_P(PlayersBoardWindow, KeepsTheOneDueNextInSight)
{
    // Twelve knights who act in phase 12, K0 first by Dexterity; K5 hidden.
    Tracker tracker(std::make_unique<testing::ScriptedRandom>());
    // Speed 12 lets all of them act in phase 12, and Dexterity from 100 down to 89 leaves no ties,
    // so the order is K0 to K11.
    for (int i = 0; i < 12; ++i)
        tracker.addLine("12 " + std::to_string(100 - i) + " K" + std::to_string(i));
    tracker.recompute();
    // Compares whole names, so K1 is not mistaken for K10 or K11.
    const auto line = [&](int knight) {
        for (int i = 0; i < tracker.lineCount(); ++i)
            if (nameOf(tracker.lineAt(i)) == "K" + std::to_string(knight))
                return i;
        return -1;
    };
    tracker.setHidden(line(5), true);
    for (int i = 0; i < GetParam().acted; ++i) {
        // K5 still counts as one of the first so many but is never marked: with 10 acted, nine
        // knights are, K0 to K4 and K6 to K9.
        if (i != 5) {
            ASSERT_TRUE(tracker.markActed(line(i)));
        }
    }
    // A window of four names.
    const PlayersBoard board = boardForPlayers(tracker, 4);
    std::vector<std::string> names;
    for (const auto& actor : board.actors)
        names.push_back(actor.name + (actor.next ? "*" : actor.done ? "+" : ""));
    EXPECT_EQ(board.before, GetParam().before);
    EXPECT_EQ(names, GetParam().names);
    EXPECT_EQ(board.after, GetParam().after);
}

// With 4 acted the window opens on K3, the last one done, then K4 as next, and goes from K4 to K6
// since K5 is hidden: 3 before, 4 shown, 4 after. Near the end it stays full instead of shrinking:
// with 10 acted it reaches back to K8, and with all acted it shows the last four and marks none as
// next.
INSTANTIATE_TEST_SUITE_P(Rows, PlayersBoardWindow,
    ::testing::Values(BoardWindowCase{0, 0, {"K0*", "K1", "K2", "K3"}, 7},
        BoardWindowCase{1, 0, {"K0+", "K1*", "K2", "K3"}, 7}, BoardWindowCase{4, 3, {"K3+", "K4*", "K6", "K7"}, 4},
        BoardWindowCase{10, 7, {"K8+", "K9+", "K10*", "K11"}, 0},
        BoardWindowCase{12, 7, {"K8+", "K9+", "K10+", "K11+"}, 0}));

// What the players are shown of a character besides its name, as chosen:
// nothing by default, the numbers, or a word; notes only when let through,
// never an ended one; never anything of one hidden.
struct DetailCase {
    CountersShown counters;
    bool notes;
    // Outweighs both choices above: one hidden gets no line, whatever is let through.
    bool hidden;
    int stun; // the value of STUN, of 30
    std::vector<std::string> shown; // "name: counters | notes", empty: no line
};

class PlayersDetails : public ::testing::TestWithParam<DetailCase> { };

// Bea is in the roster with the default choices and appears in no expected row, so showing nothing
// unless told to is checked along with Dov's line.
TEST_P(PlayersDetails, ShowsWhatTheGameMasterLetsThrough)
{
    Tracker tracker(std::make_unique<testing::ScriptedRandom>());
    tracker.addLine("3 20 Dov");
    tracker.addLine("2 10 Bea");
    tracker.recompute();
    // Looks for Dov's line instead of relying on where it stands in the roster.
    const int dov = nameOf(tracker.lineAt(0)) == "Dov" ? 0 : 1;
    // The step below passes phase 12, where counters recover. STUN has a recovery of 0, so it
    // keeps the value the row gives it, and END is already full.
    ASSERT_TRUE(tracker.setCounters(dov, {{"STUN", GetParam().stun, 30, 0, true}, {"END", 40, 40}}));
    tracker.addNote(dov, {"Entangled", 3});
    // A note of one phase has ended after the step but is still kept for that phase, which is the
    // moment when the board must leave it out.
    tracker.addNote(dov, {"Gone", 1});
    tracker.nextPhase(); // "Gone" runs out
    tracker.setCountersShown(dov, GetParam().counters);
    tracker.setNotesShown(dov, GetParam().notes);
    tracker.setHidden(dov, GetParam().hidden);
    std::vector<std::string> shown;
    for (const auto& detail : boardForPlayers(tracker).details) {
        std::string line = detail.name + ':';
        for (const auto& counter : detail.counters) {
            // Indexed by the standing's number, so the words must stay in the order of its
            // enumerators; a new standing needs a word here, or the lookup runs past the end.
            static const char* const words[] = {"unhurt", "hurt", "badly hurt", "down"};
            line += ' ' + counter.name + ' '
                + (counter.exact ? std::to_string(counter.value) + '/' + std::to_string(counter.maximum)
                                 : words[static_cast<int>(counter.standing)]);
        }
        // Written even without counters or notes, so "Dov: | Entangled" can be told from a line
        // with counters and no notes.
        line += " |";
        for (const auto& note : detail.notes)
            line += ' ' + note;
        shown.push_back(line);
    }
    EXPECT_EQ(shown, GetParam().shown);
}

// Fixes where the words change, for a maximum of 30: full is unhurt, 16 is hurt, exactly half at
// 15 is already badly hurt, and 0 is down. Exact numbers may go below zero, as in -3/30. With
// neither counters nor notes let through there is no line at all, not an empty one.
INSTANTIATE_TEST_SUITE_P(Choices, PlayersDetails,
    ::testing::Values(DetailCase{CountersShown::None, false, false, 22, {}},
        DetailCase{CountersShown::Exact, false, false, 22, {"Dov: STUN 22/30 END 40/40 |"}},
        DetailCase{CountersShown::Words, false, false, 22, {"Dov: STUN hurt END unhurt |"}},
        DetailCase{CountersShown::Words, false, false, 15, {"Dov: STUN badly hurt END unhurt |"}},
        DetailCase{CountersShown::Words, false, false, 16, {"Dov: STUN hurt END unhurt |"}},
        DetailCase{CountersShown::Words, false, false, 0, {"Dov: STUN down END unhurt |"}},
        DetailCase{CountersShown::Exact, false, false, -3, {"Dov: STUN -3/30 END 40/40 |"}},
        DetailCase{CountersShown::None, true, false, 22, {"Dov: | Entangled"}},
        DetailCase{CountersShown::Words, true, false, 30, {"Dov: STUN unhurt END unhurt | Entangled"}},
        DetailCase{CountersShown::Exact, true, true, 22, {}}));

} // namespace
} // namespace orvanel

namespace orvanel {
namespace {

// The account of the combat after every step of a sequence: who is due,
// every cell of each character's row (one letter a phase: . none, a acts,
// d acted, h holds, x aborted, X aborts to come, r recovers, o out), and
// what the players see.
struct AccountCase {
    const char* name;
    struct Step {
        // An empty step leaves the combat as it stands and only reads the account.
        std::string step;
        Names due;
        std::vector<std::string> cells; // Bea, Dov, Ash, Cy
        std::string players;
    };
    std::vector<Step> steps;
};

class AccountSequences : public CombatRules, public ::testing::WithParamInterface<AccountCase> {
protected:
    // Asks the account for phases 1 to 12 in turn and writes one letter for each, so a letter's
    // place in the string is its phase. The switch names each deed without a default, which lets a
    // compiler warn when a new one has no letter; without a letter the row would come out short
    // and shift what follows.
    std::string cells(const std::string& name) const
    {
        const CombatAccount account(tracker_);
        std::string cells;
        for (int phase = 1; phase <= kPhases; ++phase) {
            switch (account.in(lineNamed(name), phase)) {
            case Deed::None:
                cells += '.';
                break;
            case Deed::Acts:
                cells += 'a';
                break;
            case Deed::Acted:
                cells += 'd';
                break;
            case Deed::Holds:
                cells += 'h';
                break;
            case Deed::Aborted:
                cells += 'x';
                break;
            case Deed::Aborts:
                cells += 'X';
                break;
            case Deed::Recovers:
                cells += 'r';
                break;
            case Deed::Out:
                cells += 'o';
                break;
            }
        }
        return cells;
    }

    // "+Dov >Bea Cy -Eve | Ash | 6 Dov": the actors (+ acted, > due next,
    // x aborted, ~ recovers, - out), the holders, the next phase with its
    // first actor.
    std::string players() const
    {
        // Uses the default window; only the player's window suite passes a size of its own.
        const PlayersBoard board = boardForPlayers(tracker_);
        std::string text;
        for (const auto& actor : board.actors)
            text += (actor.done                            ? "+"
                            : actor.next                   ? ">"
                            : actor.deed == Deed::Aborted  ? "x"
                            : actor.deed == Deed::Recovers ? "~"
                            : actor.deed == Deed::Out      ? "-"
                                                           : "")
                + actor.name + ' ';
        text += '|';
        for (const auto& holder : board.holders)
            text += ' ' + holder;
        return text + " | " + std::to_string(board.nextPhase) + ' ' + board.nextFirst;
    }
};

// Reads the same moment in several ways: the due list, the twelve cells of each row, the players'
// board and the one due next. They must agree after every step. Whether the step applied is not
// looked at, so a refused step shows only in what follows from it.
TEST_P(AccountSequences, EveryWindowReadsTheSameAccount)
{
    for (const auto& s : GetParam().steps) {
        if (!s.step.empty())
            apply(s.step);
        // Built after the step, so that it describes the state the step left behind.
        const CombatAccount account(tracker_);
        Names due;
        for (const int line : account.dueLines())
            due.emplace_back(nameOf(tracker_.lineAt(line)));
        EXPECT_EQ(due, s.due) << "after " << s.step;
        // Must stay in the order of the cells in the tables and of kChart, which are matched to
        // the names by index.
        const Names names{"Bea", "Dov", "Ash", "Cy"};
        for (std::size_t i = 0; i < names.size(); ++i)
            EXPECT_EQ(cells(names[i]), s.cells[i]) << names[i] << " after " << s.step;
        EXPECT_EQ(players(), s.players) << "after " << s.step;
        // With nobody due, next() gives -1; otherwise it is the head of the due list.
        EXPECT_EQ(account.next(), due.empty() ? -1 : lineNamed(due.front())) << "after " << s.step;
    }
}

// Bea acts every phase, Dov in 6 and 12, Ash in 3, 5, 8, 10 and 12, Cy in
// 2, 4, 6, 7, 9, 11 and 12.
const std::vector<std::string> kChart{"aaaaaaaaaaaa", ".....a.....a", "..a.a..a.a.a", ".a.a.aa.a.aa"};

// In the first case Dov's abort takes phase 6 and the recovery phase 12. When the abort is taken
// back the recovery moves up to 6 and the action in 12 returns, so ".....X.....r" becomes
// ".....r.....a". Out covers the whole row, even phases without an action, and coming back in
// restores the chart. A hold carried into turn 2 shows in phase 1, where Dov has no action, and
// turns to acted there when it is used.
INSTANTIATE_TEST_SUITE_P(Account, AccountSequences,
    ::testing::Values(
        AccountCase{"PendingDeedsShowInThePhasesTheyTake",
            {{"next", {"Bea"}, kChart, ">Bea | | 2 Bea"},
                {"abort Dov", {"Bea"}, {kChart[0], ".....X.....a", kChart[2], kChart[3]}, ">Bea | | 2 Bea"},
                {"stun Dov", {"Bea"}, {kChart[0], ".....X.....r", kChart[2], kChart[3]}, ">Bea | | 2 Bea"},
                {"unabort Dov", {"Bea"}, {kChart[0], ".....r.....a", kChart[2], kChart[3]}, ">Bea | | 2 Bea"},
                {"acted Bea", {}, {"daaaaaaaaaaa", ".....r.....a", kChart[2], kChart[3]}, "+Bea | | 2 Bea"},
                {"next", {"Bea", "Cy"}, {"daaaaaaaaaaa", ".....r.....a", kChart[2], kChart[3]}, ">Bea Cy | | 3 Bea"}}},
        AccountCase{"HoldersOutAndAbortedAreNoActors",
            {{"hold Dov", {"Bea", "Ash", "Cy"}, {kChart[0], ".....a.....h", kChart[2], kChart[3]},
                 ">Bea Ash Cy | Dov | 1 Bea"},
                {"abort Ash", {"Bea", "Cy"}, {kChart[0], ".....a.....h", "..a.a..a.a.x", kChart[3]},
                    ">Bea xAsh Cy | Dov | 1 Bea"},
                {"out Cy", {"Bea"}, {kChart[0], ".....a.....h", "..a.a..a.a.x", "oooooooooooo"},
                    ">Bea xAsh -Cy | Dov | 1 Bea"},
                {"acted Bea", {}, {"aaaaaaaaaaad", ".....a.....h", "..a.a..a.a.x", "oooooooooooo"},
                    "+Bea xAsh -Cy | Dov | 1 Bea"},
                // Turn 2: Dov still holds until phase 6; Cy out all turn.
                {"next", {"Bea"}, {kChart[0], "h....a.....a", kChart[2], "oooooooooooo"}, ">Bea | Dov | 2 Bea"},
                // Dov's held action taken in phase 1: the players see him
                // among those who acted there.
                {"acted Dov", {"Bea"}, {kChart[0], "d....a.....a", kChart[2], "oooooooooooo"}, "+Dov >Bea | | 2 Bea"},
                {"in Cy", {"Bea"}, {kChart[0], "d....a.....a", kChart[2], kChart[3]}, "+Dov >Bea | | 2 Bea"},
                {"reset", {"Dov", "Bea", "Ash", "Cy"}, kChart, ">Dov Bea Ash Cy | | 1 Bea"}}},
        AccountCase{"ARecoveryTakesTheActionAndTheBoardSaysIt",
            {{"next", {"Bea"}, kChart, ">Bea | | 2 Bea"}, {"next", {"Bea", "Cy"}, kChart, ">Bea Cy | | 3 Bea"},
                {"stun Cy", {"Bea"}, {kChart[0], kChart[1], kChart[2], ".r.a.aa.a.aa"}, ">Bea ~Cy | | 3 Bea"},
                {"stun Ash", {"Bea"}, {kChart[0], kChart[1], "..r.a..a.a.a", ".r.a.aa.a.aa"}, ">Bea ~Cy | | 3 Bea"},
                // Bea was never marked in the phases left: she had her
                // action there.
                {"next", {"Bea"}, {kChart[0], kChart[1], "..r.a..a.a.a", ".r.a.aa.a.aa"}, ">Bea ~Ash | | 4 Bea"}}}),
    [](const auto& row) { return std::string(row.param.name); });

// One line that does not read must not silence the whole account: only the phases it takes part in
// lose their order, and the account tells which line is to blame and why.
TEST(AccountOfAnUnreadableLine, ItsPhasesHaveNoOrderAndTheLineIsNamed)
{
    // Lost Scroll acts in 3, 5, 8, 10 and 12 and its Dexterity does not read.
    Tracker tracker(std::make_unique<testing::ScriptedRandom>());
    for (const char* line : {"12 14 Bea", "2 20 Dov", "5 1x Lost Scroll"})
        tracker.addLine(line);
    // The throw is expected, and the tracker stays usable: the account below is built from it all
    // the same.
    EXPECT_ANY_THROW(tracker.recompute());
    const CombatAccount account(tracker);
    const int lost = 2;
    EXPECT_EQ(account.blockingLine(12), lost);
    // Speed 5 has no action in phase 6, so the bad Dexterity does not matter there and nothing
    // blocks it; -1 stands for no line.
    EXPECT_EQ(account.blockingLine(6), -1);
    EXPECT_EQ(account.whyUnread(lost), "'1x' is not a valid integer value");
    EXPECT_FALSE(account.takesPart(lost));
    EXPECT_TRUE(account.takesPart(0));
    // The combat stands in phase 12, which is blocked, so not even Bea and Dov are due, though
    // both of their lines read.
    EXPECT_TRUE(account.dueLines().empty());
    for (int phase = 1; phase <= kPhases; ++phase) {
        // The five phases of Speed 5. Bea, who acts in all twelve, has a deed in the other seven
        // only, while the unread line has none anywhere.
        const bool blocked = phase == 3 || phase == 5 || phase == 8 || phase == 10 || phase == 12;
        EXPECT_EQ(account.in(0, phase), blocked ? Deed::None : Deed::Acts) << phase;
        EXPECT_EQ(account.in(lost, phase), Deed::None) << phase;
    }
    // A Speed that does not read stops every phase.
    tracker.replaceLine(lost, "y 5 Spd");
    // Without a Speed no phase can be ruled out for the line, so phase 6, free a moment ago, is
    // now blocked too. A new account is built because the roster changed.
    EXPECT_EQ(CombatAccount(tracker).blockingLine(6), lost);
    EXPECT_EQ(CombatAccount(tracker).in(0, 6), Deed::None);
}

// The players' "Next" line over a random run of the combat: the first phase
// ahead in which anyone shown acts (by the account's deed there, pending
// deeds and phases without an order taken into account), and the highest
// Dexterity there, the first in roster order among equals.
TEST(AccountOfTheNextActor, IsTheFirstShownActorAheadByTheDeedsOfEachPhase)
{
    // One generator settles ties inside the tracker and the other draws the roster and the steps,
    // so the draws for one do not shift the other.
    Tracker tracker(std::make_unique<SeededRandom>(4));
    std::mt19937 draw(29);
    // Forty characters share the Dexterities 8 to 11, so ties are common and the rule for equals
    // is put to the test.
    for (int i = 0; i < 40; ++i)
        tracker.addLine(
            std::to_string(draw() % 12 + 1) + ' ' + std::to_string(draw() % 4 + 8) + " C" + std::to_string(i));
    tracker.recompute();
    for (int step = 0; step < 400; ++step) {
        const int line = static_cast<int>(draw() % 40);
        // Five branches change a character, and the draws 5 and 6 both step the phase. Results are
        // cast away because a refused abort or stun is fine here.
        switch (draw() % 7) {
        case 0:
            (void)tracker.abort(line);
            break;
        case 1:
            (void)tracker.stun(line);
            break;
        case 2:
            (void)tracker.setOut(line, !tracker.combat().at(line).out);
            break;
        case 3:
            (void)tracker.setHidden(line, !tracker.combat().at(line).hidden);
            break;
        case 4:
            // A Dexterity that does not read leaves the phases it acts in
            // without an order, now and then.
            tracker.replaceLine(line, draw() % 5 == 0 ? "7 x Lost" : "7 9 C" + std::to_string(line));
            break;
        default:
            // A step into a phase without an order throws Failure. It is caught so that the run
            // goes on and the account is asked in that state too; any other exception still fails
            // the test.
            try {
                tracker.nextPhase();
            } catch (const Failure&) {
                // A phase with no order: no one acts there.
            }
        }
        const CombatAccount account(tracker);
        const auto shown = [&](int at) { return !tracker.combat().at(at).hidden; };
        // Works the answer out the slow way, phase by phase and line by line. Phase 0 and line -1
        // stay when nobody shown acts within the next twelve phases.
        std::pair<int, int> expected{0, -1};
        // Stops after the first phase that yields someone. The twelfth step is the current phase
        // again, a turn later.
        for (int steps = 1; steps <= kPhases && expected.second < 0; ++steps) {
            std::int32_t highest = 0;
            for (int at = 0; at < tracker.lineCount(); ++at) {
                if (account.ahead(at, steps) != Deed::Acts || !shown(at))
                    continue;
                const std::int32_t dexterity = tracker.readingAt(at).dexterity;
                // The first candidate is taken whatever its Dexterity. After that only a strictly
                // higher one replaces it, so the earlier line wins among equals.
                if (expected.second < 0 || dexterity > highest) {
                    // Wraps phases that count from 1: from phase 12 one step gives (12 + 0) % 12 +
                    // 1 = 1, and from phase 5 three steps give (5 + 2) % 12 + 1 = 8.
                    expected = {(tracker.phase() + steps - 1) % kPhases + 1, at};
                    highest = dexterity;
                }
            }
        }
        ASSERT_EQ(account.nextActing(shown), expected) << "step " << step;
    }
}

} // namespace
} // namespace orvanel

namespace orvanel {
namespace {

// Counters through damage, healing, out at zero, recovery after phase 12
// and the roster's changes. Each step, whether it changed anything, then a
// character's counters as "STUN 24/30 BODY 10/10", with " out" while out.
struct CounterCase {
    const char* name;
    struct Step {
        std::string step;
        // Whether the rule changed anything; for "turn", whether anyone recovered.
        bool changes;
        // Whose counters are read after the step. This need not be the one the step names: after
        // "delete Cy" it is Bea, since Cy can no longer be found.
        std::string who;
        std::string counters;
    };
    std::vector<Step> steps;
};

class CounterSequences : public CombatRules, public ::testing::WithParamInterface<CounterCase> {
protected:
    // "set Cy STUN 24 30 5 o BODY 10 10 1 -": name, value, maximum,
    // recovery, o for out at zero. "damage Cy STUN 30 BODY -2", "edit Cy",
    // "delete Cy" and "undelete" (its combat state put back), "load".
    bool step(const std::string& step)
    {
        std::istringstream words(step);
        std::string rule;
        std::string name;
        words >> rule >> name;
        if (rule == "set") {
            std::vector<Counter> counters;
            Counter c;
            std::string out;
            // Reads groups of five words until one is incomplete; an incomplete group is dropped
            // without a word, so a table row must give all five.
            while (words >> c.name >> c.value >> c.maximum >> c.recovery >> out) {
                c.outAtZero = out == "o";
                counters.push_back(c);
            }
            // Replaces the whole set, and gives false when the same counters are set again.
            return tracker_.setCounters(lineNamed(name), counters);
        }
        if (rule == "damage") {
            std::vector<CounterAmount> amounts;
            CounterAmount a;
            while (words >> a.name >> a.amount)
                amounts.push_back(a);
            const CounterChange change = tracker_.damage(lineNamed(name), amounts);
            lastChange_ = change;
            // A change that touched nothing carries no line: its index is negative. That happens
            // for an amount of 0, healing when full, or a counter the character does not have.
            return change.line >= 0;
        }
        if (rule == "edit") {
            // Alters Speed and Dexterity but keeps the name, so later steps still find the
            // character.
            tracker_.replaceLine(lineNamed(name), "3 11 " + name);
            return true;
        }
        if (rule == "delete") {
            // The index and the text must be read before the line is deleted. "undelete" relies on
            // all three fields and so must come after a "delete".
            deletedLine_ = lineNamed(name);
            deletedText_ = tracker_.lineAt(deletedLine_);
            deleted_ = tracker_.deleteLine(deletedLine_);
            return true;
        }
        if (rule == "undelete") {
            tracker_.insertLine(deletedLine_, deletedText_, deleted_);
            return true;
        }
        if (rule == "load") {
            // The same four characters as a new roster: equal names do not carry counters over.
            tracker_.assignLines({"12 14 Bea", "2 20 Dov", "5 10 Ash", "7 10 Cy"});
            return true;
        }
        if (rule == "turn") {
            // On to phase 12 and past it, keeping what the step after 12 told.
            while (tracker_.phase() != kPhases)
                tracker_.nextPhase();
            recovered_ = tracker_.nextPhase().recovered;
            return !recovered_.empty();
        }
        // Other rules, such as "out" and "reset", go to the fixture, which takes the step apart
        // again from its full text.
        return apply(step);
    }

    // Gives an empty string for a character with no counters who is in, which is how the tables
    // write one never set or lost with a load.
    std::string counters(const std::string& name) const
    {
        const Combatant& c = tracker_.combat().at(lineNamed(name));
        std::string text;
        for (const Counter& counter : c.counters)
            text += (text.empty() ? "" : " ") + counter.name + ' ' + std::to_string(counter.value) + '/'
                + std::to_string(counter.maximum);
        return text + (c.out ? " out" : "");
    }

    CounterChange lastChange_;
    std::vector<CounterChange> recovered_;
    int deletedLine_ = -1;
    std::string deletedText_;
    Combatant deleted_;
};

// Checks both the answer of each step and the counters it leaves, so a step that reports no change
// but alters a value is caught as well.
TEST_P(CounterSequences, CountersAfterEveryStep)
{
    for (const auto& s : GetParam().steps) {
        EXPECT_EQ(step(s.step), s.changes) << s.step;
        EXPECT_EQ(counters(s.who), s.counters) << "after " << s.step;
    }
}

// Some numbers followed through: Cy's STUN goes 24 - 20 = 4, then 4 - 7 = -3, and healing 40 stops
// at 30. Dov goes out at exactly 0, stays out at -2 and 0, and is back at 1. Ash, set to -6, is
// out at once; recovering 5 a turn gives -1, still out, then 4 and back in, while BODY goes from 8
// to 10 despite a recovery of 4. Bea's reset both fills STUN and ends being out.
INSTANTIATE_TEST_SUITE_P(Counters, CounterSequences,
    ::testing::Values(
        CounterCase{"DamageHealsAndGoesBelowZero",
            {{"set Cy STUN 24 30 5 - BODY 10 10 1 -", true, "Cy", "STUN 24/30 BODY 10/10"},
                {"set Cy STUN 24 30 5 - BODY 10 10 1 -", false, "Cy", "STUN 24/30 BODY 10/10"},
                {"damage Cy STUN 20 BODY 3", true, "Cy", "STUN 4/30 BODY 7/10"},
                {"damage Cy STUN 7", true, "Cy", "STUN -3/30 BODY 7/10"},
                // Healing fills up to the maximum and no further.
                {"damage Cy STUN -40 BODY -1", true, "Cy", "STUN 30/30 BODY 8/10"},
                {"damage Cy STUN -5 END 4", false, "Cy", "STUN 30/30 BODY 8/10"},
                {"damage Cy STUN 0", false, "Cy", "STUN 30/30 BODY 8/10"}, {"damage Bea STUN 4", false, "Bea", ""}}},
        CounterCase{"OutAtZeroAndBackIn",
            {{"set Dov STUN 5 30 0 o END 20 20 0 -", true, "Dov", "STUN 5/30 END 20/20"},
                {"damage Dov STUN 5", true, "Dov", "STUN 0/30 END 20/20 out"},
                {"damage Dov STUN 2", true, "Dov", "STUN -2/30 END 20/20 out"},
                {"damage Dov STUN -2", true, "Dov", "STUN 0/30 END 20/20 out"},
                {"damage Dov STUN -1", true, "Dov", "STUN 1/30 END 20/20"},
                // A counter not out at zero takes no one out.
                {"damage Dov END 25", true, "Dov", "STUN 1/30 END -5/20"},
                // One put out by hand stays out while its counters move up.
                {"out Dov", true, "Dov", "STUN 1/30 END -5/20 out"},
                {"damage Dov STUN -3", true, "Dov", "STUN 4/30 END -5/20 out"}}},
        CounterCase{"RecoveryAfterPhaseTwelveUpToTheMaximum",
            {{"set Ash STUN -6 30 5 o BODY 8 10 4 - END 3 20 0 -", true, "Ash", "STUN -6/30 BODY 8/10 END 3/20 out"},
                {"turn", true, "Ash", "STUN -1/30 BODY 10/10 END 3/20 out"},
                {"turn", true, "Ash", "STUN 4/30 BODY 10/10 END 3/20"},
                {"damage Ash STUN -30", true, "Ash", "STUN 30/30 BODY 10/10 END 3/20"},
                // Nothing to recover: the step tells no one.
                {"turn", false, "Ash", "STUN 30/30 BODY 10/10 END 3/20"}}},
        CounterCase{"KeptThroughEditAndDeleteGoneWithALoad",
            {{"set Cy STUN 24 30 5 -", true, "Cy", "STUN 24/30"}, {"edit Cy", true, "Cy", "STUN 24/30"},
                {"damage Cy STUN 4", true, "Cy", "STUN 20/30"}, {"delete Cy", true, "Bea", ""},
                {"undelete", true, "Cy", "STUN 20/30"}, {"load", true, "Cy", ""}}},
        CounterCase{"AResetFillsThemUp",
            {{"set Bea STUN 2 30 5 o", true, "Bea", "STUN 2/30"}, {"damage Bea STUN 9", true, "Bea", "STUN -7/30 out"},
                {"reset", true, "Bea", "STUN 30/30"}}}),
    [](const auto& row) { return std::string(row.param.name); });

// Looks at the report itself and not just at the counters: who was touched, which counters
// changed, and whether the character went out or came back.
TEST(CounterRules, WhatADamageAndARecoveryTell)
{
    Tracker tracker(std::make_unique<testing::ScriptedRandom>());
    for (const char* line : {"12 14 Bea", "2 20 Dov"})
        tracker.addLine(line);
    tracker.recompute();
    tracker.setCounters(0, {{"STUN", 3, 30, 5, true}, {"END", 10, 20, 2, false}});
    tracker.setCounters(1, {{"STUN", 30, 30, 5, true}});
    // STUN falls to 3 - 4 = -1 and puts Bea out, END falls to 9. Bea has no BODY, so that amount
    // is passed over and not named among the changes.
    const CounterChange hit = tracker.damage(0, {{"STUN", 4}, {"END", 1}, {"BODY", 2}});
    EXPECT_EQ(hit.line, 0);
    EXPECT_EQ(hit.changed, (std::vector<std::string>{"STUN", "END"}));
    EXPECT_TRUE(hit.wentOut);
    EXPECT_FALSE(hit.cameBack);
    // Dov is full: only Bea recovers, and comes back in.
    const std::vector<CounterChange> recovered = tracker.nextPhase().recovered;
    ASSERT_EQ(recovered.size(), 1U);
    EXPECT_EQ(recovered[0].line, 0);
    // Passing phase 12 adds 5 to STUN and 2 to END, giving 4 and 11. STUN above zero is what
    // brings Bea back in.
    EXPECT_EQ(recovered[0].changed, (std::vector<std::string>{"STUN", "END"}));
    EXPECT_TRUE(recovered[0].cameBack);
    EXPECT_FALSE(tracker.combat().at(0).out);
    // Not after another phase than 12.
    EXPECT_TRUE(tracker.nextPhase().recovered.empty());
}

// Works on a Combat directly, with one character. A refused set throws before anything is stored,
// so the character's counters stay as they were.
TEST(CounterRules, NamesThatDoNotReadChangeNothing)
{
    Combat combat;
    combat.begin(1);
    // In turn: an empty name, one of 13 characters, one with a tab, and two with bytes that are
    // refused. The accepted name further down has exactly 12 characters, the longest allowed.
    for (const std::string& name : {std::string(), std::string("THIRTEEN CHRS"), std::string("ST\tUN"),
             std::string("A\x81"), std::string("\x7F")}) {
        EXPECT_THROW(combat.setCounters(0, {{name, 1, 1, 0, false}}), Failure) << name;
        EXPECT_TRUE(combat.at(0).counters.empty()) << name;
    }
    // Damage finds counters by name, so two of the same name in one set are refused, even with
    // different values.
    EXPECT_THROW(combat.setCounters(0, {{"STUN", 1, 1, 0, false}, {"STUN", 2, 2, 0, false}}), Failure);
    std::vector<Counter> many;
    // The loop runs one past the limit on purpose, making one counter too many. Removing the last
    // then gives exactly the limit, which is accepted.
    for (std::size_t i = 0; i <= kMaxCounters; ++i)
        many.push_back({"C" + std::to_string(i), 1, 1, 0, false});
    EXPECT_THROW(combat.setCounters(0, many), Failure);
    many.pop_back();
    EXPECT_TRUE(combat.setCounters(0, many));
    EXPECT_TRUE(combat.setCounters(0, {{"K\xF6rper 12345", 1, 1, 0, false}}));
    // A value that is too large is not refused like a bad name but cut down to the limit.
    EXPECT_TRUE(combat.setCounters(0, {{"STUN", 2'000'000, 2'000'000, 0, false}}));
    EXPECT_EQ(combat.at(0).counters[0].value, kCounterLimit);
}

// Who gave the phase's action up, spends it recovering or is out stands
// among the phase's actors on the players' board, marked; one hidden from
// the players never, whatever its deed.
struct PlayersDeedCase {
    const char* name;
    const char* rule; // what befalls Ash, who acts in phase 12
    // The deed the board must show beside Ash's name when Ash is not hidden.
    Deed deed;
};

class PlayersBoardDeeds : public ::testing::TestWithParam<PlayersDeedCase> { };

TEST_P(PlayersBoardDeeds, ShowsTheDeedOfOneShownAndNothingOfOneHidden)
{
    // Builds a new tracker for each round, so the rule meets the same roster with Ash shown and
    // with Ash hidden.
    for (const bool hidden : {false, true}) {
        Tracker tracker(std::make_unique<testing::ScriptedRandom>());
        tracker.addLine("12 20 Bea");
        tracker.addLine("12 10 Ash");
        tracker.recompute();
        const int ash = nameOf(tracker.lineAt(0)) == "Ash" ? 0 : 1;
        const std::string rule = GetParam().rule;
        // Any word other than "abort" and "stun" puts Ash out. Each rule must apply, or the board
        // would be checked against a deed that never happened.
        if (rule == "abort")
            ASSERT_TRUE(tracker.abort(ash));
        else if (rule == "stun")
            ASSERT_TRUE(tracker.stun(ash));
        else
            ASSERT_TRUE(tracker.setOut(ash, true));
        (void)tracker.setHidden(ash, hidden);
        const PlayersBoard board = boardForPlayers(tracker);
        std::vector<std::pair<std::string, Deed>> actors;
        for (const auto& actor : board.actors)
            actors.emplace_back(actor.name, actor.deed);
        // Bea has the higher Dexterity and comes first either way. Hidden, Ash is missing
        // altogether instead of standing there without a deed.
        const std::vector<std::pair<std::string, Deed>> expected = hidden
            ? std::vector<std::pair<std::string, Deed>>{{"Bea", Deed::Acts}}
            : std::vector<std::pair<std::string, Deed>>{{"Bea", Deed::Acts}, {"Ash", GetParam().deed}};
        EXPECT_EQ(actors, expected) << (hidden ? "hidden" : "shown");
        EXPECT_TRUE(board.actors.front().next);
        // The counts of actors cut off must not give a hidden one away either: with Ash hidden
        // they still add up to 0.
        EXPECT_EQ(board.before + board.after, 0U);
    }
}

INSTANTIATE_TEST_SUITE_P(Deeds, PlayersBoardDeeds,
    ::testing::Values(PlayersDeedCase{"Aborted", "abort", Deed::Aborted},
        PlayersDeedCase{"Recovers", "stun", Deed::Recovers}, PlayersDeedCase{"Out", "out", Deed::Out}),
    [](const auto& row) { return std::string(row.param.name); });

// The same over rosters where most are hidden from the players, so that the
// one shown who acts first is often phases ahead, among many of the same
// Dexterity; and over one large enough that the account passes over the
// roster in order instead.
class NextActorAmongFewShown : public ::testing::TestWithParam<int> { };

TEST_P(NextActorAmongFewShown, IsTheFirstShownActorAhead)
{
    const int lines = GetParam();
    Tracker tracker(std::make_unique<SeededRandom>(6));
    // Seeded with the size, so each roster draws its own run and repeats it.
    std::mt19937 draw(static_cast<std::uint32_t>(lines));
    for (int i = 0; i < lines; ++i)
        tracker.addLine(
            std::to_string(draw() % 12 + 1) + ' ' + std::to_string(draw() % 3 + 8) + " C" + std::to_string(i));
    // Hides about nine in ten: of 40 lines some four stay shown, and often none of them acts in
    // the very next phase.
    for (int line = 0; line < lines; ++line)
        (void)tracker.setHidden(line, draw() % 10 != 0);
    tracker.recompute();
    for (int step = 0; step < 60; ++step) {
        const int line = static_cast<int>(draw() % static_cast<std::uint32_t>(lines));
        // One step in three flips who is hidden; of the rest a quarter aborts and three quarters
        // move the phase on. All lines read here, so no phase lacks an order and nextPhase needs
        // no catch.
        if (draw() % 3 == 0)
            (void)tracker.setHidden(line, !tracker.combat().at(line).hidden);
        else if (draw() % 4 == 0)
            (void)tracker.abort(line);
        else
            tracker.nextPhase();
        const CombatAccount account(tracker);
        const auto shown = [&](int at) { return !tracker.combat().at(at).hidden; };
        std::pair<int, int> expected{0, -1};
        // The same slow search as in the test before, asking the account line by line. It is the
        // measure for nextActing, so it must stay a plain walk and not borrow any shortcut. At
        // 2000 lines it asks at most 12 x 2000 = 24,000 times a step.
        for (int steps = 1; steps <= kPhases && expected.second < 0; ++steps) {
            std::int32_t highest = 0;
            for (int at = 0; at < tracker.lineCount(); ++at) {
                if (account.ahead(at, steps) != Deed::Acts || !shown(at))
                    continue;
                const std::int32_t dexterity = tracker.readingAt(at).dexterity;
                if (expected.second < 0 || dexterity > highest) {
                    expected = {(tracker.phase() + steps - 1) % kPhases + 1, at};
                    highest = dexterity;
                }
            }
        }
        // Compares phase and line together, so the right character in the wrong phase fails too.
        ASSERT_EQ(account.nextActing(shown), expected) << "step " << step;
    }
}

INSTANTIATE_TEST_SUITE_P(Rosters, NextActorAmongFewShown, ::testing::Values(40, 2000));

} // namespace
} // namespace orvanel
