// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "core/CombatRules.h"
#include "core/Tracker.h"
#include "tests/support/ScriptedRandom.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace orvanel {
namespace {

using Names = std::vector<std::string>;

// Checks the rules that commands apply to combatants: naming copies, choosing who takes damage,
// merging counters, toggling pending deeds, taking notes and telling who carries a mark. The tests
// are tables of cases walked in a loop, with SCOPED_TRACE naming the row that fails. Those that
// need a roster share a fixture with a Tracker of three lines, which gtest builds anew for each
// test. The others call the rules on plain values or on combatants filled in by hand.
TEST(CommandRules, CopiesAreNamedOnFromTheOriginalPassingByNamesTaken)
{
    struct Case {
        std::string name;
        std::set<std::string> taken;
        int copies;
        Names names;
    };
    // Numbering goes on from a number at the end of the name, so "Goblin 3" gives 4 and 5, while a
    // name without one starts at 2. A taken name is passed by without using up a copy: with "Orc
    // 2" and "Orc 4" taken, three copies are 3, 5 and 6. The long number of "Thug 123456" stays
    // part of the name, and a count of zero or less gives an empty list.
    const Case cases[] = {
        {"Goblin", {"Goblin"}, 3, {"Goblin 2", "Goblin 3", "Goblin 4"}},
        {"Goblin 3", {"Goblin 3"}, 2, {"Goblin 4", "Goblin 5"}},
        {"Orc", {"Orc", "Orc 2", "Orc 4"}, 3, {"Orc 3", "Orc 5", "Orc 6"}},
        {"Thug 123456", {}, 1, {"Thug 123456 2"}},
        {"Orc", {}, 0, {}},
        {"Orc", {}, -4, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + " x" + std::to_string(c.copies));
        EXPECT_EQ(copyNames(c.name, c.copies, [&](const std::string& n) { return c.taken.count(n) > 0; }), c.names);
    }
    // One Add Copies makes no more than the copies box lets be typed.
    const Names many = copyNames("Orc", kMaxCopies + 50, [](const std::string&) { return false; });
    // A wrong size must end the test here, since back() on an empty vector is undefined.
    ASSERT_EQ(many.size(), static_cast<std::size_t>(kMaxCopies));
    // The first copy is number 2, so the last of kMaxCopies copies carries kMaxCopies + 1.
    EXPECT_EQ(many.back(), "Orc " + std::to_string(kMaxCopies + 1));
}

class CommandRulesOnRoster : public ::testing::Test {
protected:
    CommandRulesOnRoster()
        : tracker_(std::make_unique<testing::ScriptedRandom>())
    {
        // Lines 0 and 2 carry counters; line 1 carries none.
        for (const char* line : {"12 14 Bea", "2 20 Dov", "5 10 Ash"})
            tracker_.addLine(line);
        tracker_.recompute();
        // Lines are addressed by their place in the roster, Bea 0, Dov 1 and Ash 2, not by who
        // acts first. The tables below rely on these indexes and values.
        tracker_.setCounters(0, {{"STUN", 20, 30, 0, false}, {"BODY", 8, 10, 0, true}});
        tracker_.setCounters(2, {{"END", 5, 40, 0, false}});
    }
    Tracker tracker_;
};

TEST_F(CommandRulesOnRoster, DamageHitsEachCharacterOnceThatCarriesCountersAndIsGivenAmounts)
{
    struct Case {
        const char* what;
        std::vector<int> named;
        std::set<std::size_t> without; // named without amounts
        std::vector<int> lines;
        // Positions in named, not roster lines: given[k] tells which entry of named supplies the
        // amounts for lines[k].
        std::vector<std::size_t> given;
    };
    const Case cases[] = {
        {"both", {0, 2}, {}, {0, 2}, {0, 1}},
        {"in the order named", {2, 0}, {}, {2, 0}, {0, 1}},
        {"named twice, the first amounts kept", {0, 2, 0}, {}, {0, 2}, {0, 1}},
        {"one without counters", {1, 0}, {}, {0}, {1}},
        {"outside the roster", {-1, 3, 2}, {}, {2}, {2}},
        {"without amounts", {0, 2}, {0}, {2}, {1}},
        {"without amounts, then with", {0, 0}, {0}, {0}, {1}},
        {"none", {}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The callback is asked about a position in named, so the same line can have amounts at
        // one mention and none at another.
        const DamageTargets targets
            = damageTargets(tracker_.combat(), c.named, [&](std::size_t i) { return c.without.count(i) == 0; });
        EXPECT_EQ(targets.lines, c.lines);
        EXPECT_EQ(targets.given, c.given);
    }
}

TEST_F(CommandRulesOnRoster, CountersForAllKeepTheValueOfACounterCarriedAlready)
{
    const std::vector<Counter> given = {{"STUN", 30, 30, 5, false}, {"END", 40, 40, 0, false}};
    struct Case {
        int line;
        std::vector<Counter> set;
    };
    const Case cases[] = {
        // STUN keeps 20 and takes the new recovery; BODY, not in the set, goes.
        {0, {{"STUN", 20, 30, 5, false}, {"END", 40, 40, 0, false}}},
        {1, given},
        {2, {{"STUN", 30, 30, 5, false}, {"END", 5, 40, 0, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(countersForCharacter(given, tracker_.combat().at(c.line)), c.set);
    }
}

TEST_F(CommandRulesOnRoster, AbortAndStunnedGivenAgainTakeThePendingOneBack)
{
    // Dov (Speed 2) acts in phases 6 and 12: in phase 1 both are ahead.
    struct Case {
        const char* what;
        std::vector<Deed> given;
        std::array<Deed, 2> pending;
    };
    // Pending deeds fill the two slots from the front, and taking one back closes the gap: after
    // abort and stunned, a second abort removes the first slot and Recovers moves up into it.
    const Case cases[] = {
        {"abort", {Deed::Aborted}, {Deed::Aborted, Deed::None}},
        {"abort again", {Deed::Aborted, Deed::Aborted}, {Deed::None, Deed::None}},
        {"stunned", {Deed::Recovers}, {Deed::Recovers, Deed::None}},
        {"stunned again", {Deed::Recovers, Deed::Recovers}, {Deed::None, Deed::None}},
        {"abort, stunned", {Deed::Aborted, Deed::Recovers}, {Deed::Aborted, Deed::Recovers}},
        {"abort, stunned, abort", {Deed::Aborted, Deed::Recovers, Deed::Aborted}, {Deed::Recovers, Deed::None}},
    };
    const int dov = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The rows share one tracker, so each starts over and steps to phase 1; otherwise the
        // deeds left pending by one row would turn the next row's gifts into withdrawals.
        tracker_.resetPhase(nullptr);
        (void)tracker_.nextPhase();
        ASSERT_EQ(tracker_.phase(), 1);
        for (const Deed deed : c.given) {
            // This has to be asked before givePending, which changes the answer. For the second
            // abort back is true, and the deed must then no longer be pending.
            const bool back = takesBackPending(tracker_.combat().at(dov), deed);
            EXPECT_TRUE(givePending(tracker_, dov, deed));
            EXPECT_EQ(tracker_.combat().at(dov).isPending(deed), !back);
        }
        EXPECT_EQ(tracker_.combat().at(dov).pending, c.pending);
    }
    EXPECT_FALSE(givePending(tracker_, 7, Deed::Aborted));
    EXPECT_FALSE(givePending(tracker_, dov, Deed::Acted));
    // The last row leaves {Recovers, None}, so an unused slot does hold None, yet that must not
    // count as a deed to take back.
    EXPECT_FALSE(takesBackPending(tracker_.combat().at(dov), Deed::None));
}

TEST(CommandRules, ACharacterTakesANoteWithinItsLimits)
{
    Combatant full;
    // The notes are all alike, so the limit counts entries and not different texts.
    full.notes.resize(kMaxNotes, Note{"Prone", 0, false});
    Combatant room;
    room.notes.resize(kMaxNotes - 1, Note{"Prone", 0, false});
    struct Case {
        const char* what;
        const Combatant* character;
        std::string text;
        int phases;
        bool takes;
    };
    const Combatant fresh;
    // The length may run from 0 to kMaxNotePhases with both ends included, and the number of notes
    // already held must be below kMaxNotes.
    const Case cases[] = {
        {"until taken off", &fresh, "Entangled", 0, true},
        {"the longest lasting", &fresh, "Entangled", kMaxNotePhases, true},
        {"past the longest", &fresh, "Entangled", kMaxNotePhases + 1, false},
        {"negative", &fresh, "Entangled", -1, false},
        {"no text", &fresh, "", 3, false},
        {"the last room", &room, "Entangled", 3, true},
        {"no room", &full, "Entangled", 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(takesNote(*c.character, c.text, c.phases), c.takes);
    }
}

TEST(CommandRules, ACharacterIsMarkedByAnyStateItHas)
{
    struct Case {
        const char* what;
        // Sets a single state, so that each has to mark the character by itself.
        std::function<void(Combatant&)> give;
        bool marked;
        // Differs from marked only in the last row, where a past deed is the one thing set.
        bool besidesPast;
    };
    const Case cases[] = {
        {"fresh", [](Combatant&) {}, false, false},
        {"acted", [](Combatant& c) { c.acted = true; }, true, true},
        {"holding", [](Combatant& c) { c.holding = true; }, true, true},
        {"aborted", [](Combatant& c) { c.aborted = true; }, true, true},
        {"recovering", [](Combatant& c) { c.recovering = true; }, true, true},
        {"out", [](Combatant& c) { c.out = true; }, true, true},
        {"hidden", [](Combatant& c) { c.hidden = true; }, true, true},
        {"counters shown", [](Combatant& c) { c.countersShown = CountersShown::Exact; }, true, true},
        {"notes shown", [](Combatant& c) { c.notesShown = true; }, true, true},
        {"a note",
            [](Combatant& c) {
                c.notes.push_back({"Prone", 0, false});
            },
            true, true},
        {"a counter",
            [](Combatant& c) {
                c.counters.push_back({"STUN", 1, 1, 0, false});
            },
            true, true},
        {"a pending abort", [](Combatant& c) { c.pending[0] = Deed::Aborted; }, true, true},
        {"a phase left", [](Combatant& c) { c.past[0] = Deed::Acted; }, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new character for each row keeps the states from adding up.
        Combatant character;
        c.give(character);
        EXPECT_EQ(character.marked(), c.marked);
        EXPECT_EQ(character.markedBesidesPast(), c.besidesPast);
    }
}

} // namespace
} // namespace orvanel
