// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

// The log of one stroke on a crowd: past a handful of characters, one entry
// for each kind of change naming the first few and counting the rest, those
// hidden from the players apart; a handful still told one by one; and the
// log after the stroke's undo and redo.
#include "core/Carried.h"
#include "core/CombatLog.h"
#include "core/RosterLine.h"
#include "session/RowCommand.h"
#include "session/Session.h"
#include "tests/support/ScriptedRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <numeric>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace orvanel {
namespace {

using Told = std::vector<std::pair<std::string, bool>>; // text, hidden

// Goblin 1 to Goblin 14, each with a full STUN of 10 that puts it out at
// zero; Goblin 13 and Goblin 14 hidden from the players.
struct Crowd {
    Session session{std::make_unique<testing::ScriptedRandom>()};
    Crowd()
    {
        session.start(std::nullopt);
        for (int i = 1; i <= 14; ++i)
            session.addCharacter("Goblin " + std::to_string(i), 12, 10);
        // The counters go on in a second pass, with each line looked up by name, so the fixture
        // does not rest on the roster keeping the order in which the goblins were added.
        for (int i = 1; i <= 14; ++i)
            session.setCounters(line(i), {{"STUN", 10, 10, 2, true}});
        // Hiding two of the fourteen leaves twelve shown. A stroke on lines(1, 14) therefore
        // expects one entry of three names "and 9 more", and a second, itself hidden, for the
        // other two.
        session.setHidden(line(13), true);
        session.setHidden(line(14), true);
    }
    // Compares the whole name, so that Goblin 1 does not match Goblin 10. A name not found marks
    // the test failed but does not stop it, and the caller goes on with -1.
    int line(int goblin) const
    {
        for (int at = 0; at < session.tracker().lineCount(); ++at)
            if (nameOf(session.tracker().lineAt(at)) == "Goblin " + std::to_string(goblin))
                return at;
        ADD_FAILURE() << "no Goblin " << goblin;
        return -1;
    }
    // Goblin first to Goblin last, in that order.
    std::vector<int> lines(int first, int last) const
    {
        std::vector<int> made;
        for (int i = first; i <= last; ++i)
            made.push_back(line(i));
        return made;
    }
};

// One row of the table below. An empty before means that the stroke falls on the crowd as built,
// and told lists just the entries the stroke adds, in log order.
struct Stroke {
    const char* name;
    std::function<void(Crowd&)> before; // made before, its entries kept
    std::function<void(Crowd&)> stroke;
    Told told;
};

// GoogleTest finds this by the argument's type and prints the row's name, in place of the raw
// bytes of its functions.
void PrintTo(const Stroke& stroke, std::ostream* out)
{
    *out << stroke.name;
}

// Keeps the text and the hidden mark of the entries at position from and later. Leaving out the
// turn, phase and time keeps those out of the table.
Told toldOf(const CombatLog& log, std::size_t from)
{
    Told told;
    for (std::size_t i = from; i < log.size(); ++i)
        told.emplace_back(log.at(i).text, log.at(i).hidden);
    return told;
}

class CrowdLog : public ::testing::TestWithParam<Stroke> { };

TEST_P(CrowdLog, tellsTheStrokeInAFewEntriesAndUndoAndRedoFollow)
{
    const Stroke& s = GetParam();
    Crowd crowd;
    // An empty std::function throws when called, so rows without a before must skip it.
    if (s.before)
        s.before(crowd);
    // Taken once before has run, so that its entries stay out of the comparison with told.
    const std::size_t from = crowd.session.log().size();
    // Both logs are copied, as the session goes on to change its own. Undo and redo are compared
    // by whole entries, not by text and hidden mark alone.
    const std::deque<LogEntry> before = crowd.session.log().entries();
    s.stroke(crowd);
    const std::deque<LogEntry> after = crowd.session.log().entries();
    EXPECT_EQ(toldOf(crowd.session.log(), from), s.told);
    for (std::size_t i = from; i < after.size(); ++i)
        EXPECT_NO_THROW(checkLogEntry(after[i]));
    // A single undo must bring back the earlier log, so each stroke in the table has to be one
    // step for the session. Two steps in one row would leave the first one's entries behind.
    crowd.session.undo();
    EXPECT_EQ(crowd.session.log().entries(), before);
    crowd.session.redo();
    EXPECT_EQ(crowd.session.log().entries(), after);
}

// Kept apart from the digits that follow it: in "\x9610" the escape would take in the 1 and the 0
// as well. It must also stand above kStrokes, whose initializer reads it.
const std::string kMinus = "\x96";

// HoldEleven and ActedOnTen hold the limit from both sides: eleven characters are told as a crowd,
// ten one by one. The limit goes by the whole stroke, not by each entry's share, as ActedOnAll
// puts its two hidden goblins in one entry and StunnedAndTakenBack groups six and six.
const Stroke kStrokes[] = {
    {"ActedOnAll", {}, [](Crowd& c) { c.session.onLines(RowCommand::Acted, c.lines(1, 14)); },
        {{"Goblin 1, Goblin 2, Goblin 3 and 9 more acted.", false}, {"Goblin 13 and Goblin 14 acted.", true}}},
    {"HideTwelve", {}, [](Crowd& c) { c.session.onLines(RowCommand::Hide, c.lines(1, 12)); },
        {{"Goblin 1, Goblin 2, Goblin 3 and 9 more are hidden from the players.", true}}},
    {"ShowFourteen", [](Crowd& c) { c.session.onLines(RowCommand::Hide, c.lines(1, 12)); },
        [](Crowd& c) { c.session.onLines(RowCommand::Show, c.lines(1, 14)); },
        {{"Goblin 1, Goblin 2, Goblin 3 and 11 more are shown to the players.", false}}},
    {"HoldEleven", {}, [](Crowd& c) { c.session.onLines(RowCommand::Hold, c.lines(2, 12)); },
        {{"Goblin 2, Goblin 3, Goblin 4 and 8 more hold.", false}}},
    {"StunnedAndTakenBack",
        [](Crowd& c) {
            c.session.onLines(RowCommand::Acted, c.lines(1, 6));
            // Stuns the first six, so that the stroke on twelve meets both states: it turns those
            // six off and the other six on, with an entry for each direction.
            c.session.onLines(RowCommand::Stunned, c.lines(1, 6));
        },
        [](Crowd& c) { c.session.onLines(RowCommand::Stunned, c.lines(1, 12)); },
        {{"Goblin 1, Goblin 2, Goblin 3 and 3 more are no longer stunned.", false},
            {"Goblin 7, Goblin 8, Goblin 9 and 3 more are stunned.", false}}},
    {"CountersTakeAllOut", {},
        [](Crowd& c) {
            // Sets the value to 0 and the maximum to 8, down from 10 of 10. The change is told
            // first, then what follows from it, that all twelve are out.
            c.session.onLines(RowCommand::Counters, c.lines(1, 12), {{{"STUN", 0, 8, 2, true}}, {}, 0});
        },
        {{"Counters for Goblin 1, Goblin 2, Goblin 3 and 9 more: STUN 0 of 8.", false},
            {"Goblin 1, Goblin 2, Goblin 3 and 9 more are out.", false}}},
    {"NoteOnTwelve", {},
        [](Crowd& c) {
            c.session.onLines(RowCommand::AddNote, c.lines(1, 12), {{}, "Blessed", 2});
        },
        {{"Note on Goblin 1, Goblin 2, Goblin 3 and 9 more: Blessed (2 phases).", false}}},
    {"NoteOffTwelve",
        [](Crowd& c) {
            c.session.onLines(RowCommand::AddNote, c.lines(1, 14), {{}, "Blessed", 2});
        },
        [](Crowd& c) {
            // The removal gives 0 phases where the note was put on with 2, and is still expected
            // to take it off.
            c.session.onLines(RowCommand::RemoveNote, c.lines(1, 12), {{}, "Blessed", 0});
        },
        {{"Blessed taken off Goblin 1, Goblin 2, Goblin 3 and 9 more.", false}}},
    {"DamageTakesAllOut", {},
        [](Crowd& c) {
            // The shown goblins' damage and outs come first, then the same pair for the hidden.
            // The first entry counts 12, not 14, so the players' text does not give the hidden two
            // away.
            c.session.damage(c.lines(1, 14), {{"STUN", 10}});
        },
        {{"Damage to 12 characters: Goblin 1 STUN " + kMinus + "10 (0 of 10); Goblin 2 STUN " + kMinus
                 + "10 (0 of 10); Goblin 3 STUN " + kMinus + "10 (0 of 10); and 9 more.",
             false},
            {"Goblin 1, Goblin 2, Goblin 3 and 9 more are out.", false},
            {"Damage to 2 characters: Goblin 13 STUN " + kMinus + "10 (0 of 10); Goblin 14 STUN " + kMinus
                    + "10 (0 of 10).",
                true},
            {"Goblin 13 and Goblin 14 are out.", true}}},
    {"DamageEachOneOut", {},
        [](Crowd& c) {
            std::vector<std::vector<CounterAmount>> amounts(11, {{"STUN", 1}});
            // Amounts pair with lines by position, so index 4 is Goblin 5: 10 less 12 leaves it at
            // -2. It is the one goblin out, so its entry has the wording for a single character,
            // with the value reached.
            amounts[4] = {{"STUN", 12}};
            amounts[0] = {{"STUN", 2}};
            c.session.damageEach(c.lines(1, 11), amounts);
        },
        {{"Damage to 11 characters: Goblin 1 STUN " + kMinus + "2 (8 of 10); Goblin 2 STUN " + kMinus
                 + "1 (9 of 10); Goblin 3 STUN " + kMinus + "1 (9 of 10); and 8 more.",
             false},
            {"Goblin 5 is out (STUN at " + kMinus + "2).", false}}},
    {"HealBringsBackIn",
        [](Crowd& c) {
            c.session.damage(c.lines(1, 12), {{"STUN", 10}});
        },
        [](Crowd& c) {
            // A negative amount heals: 0 less -4 gives 4 of 10, told as +4 under the same "Damage
            // to" heading.
            c.session.damage(c.lines(1, 12), {{"STUN", -4}});
        },
        {{"Damage to 12 characters: Goblin 1 STUN +4 (4 of 10); Goblin 2 STUN +4 (4 of 10); Goblin 3 STUN +4 (4 "
          "of 10); and 9 more.",
             false},
            {"Goblin 1, Goblin 2, Goblin 3 and 9 more are back in.", false}}},
    // A handful is still told one by one.
    {"ActedOnTen", {}, [](Crowd& c) { c.session.onLines(RowCommand::Acted, c.lines(1, 10)); },
        {{"Goblin 1 acted.", false}, {"Goblin 2 acted.", false}, {"Goblin 3 acted.", false}, {"Goblin 4 acted.", false},
            {"Goblin 5 acted.", false}, {"Goblin 6 acted.", false}, {"Goblin 7 acted.", false},
            {"Goblin 8 acted.", false}, {"Goblin 9 acted.", false}, {"Goblin 10 acted.", false}}},
    {"DamageOnTen", {},
        [](Crowd& c) {
            c.session.damage(c.lines(5, 14), {{"STUN", 3}});
        },
        [] {
            Told told;
            // Each goblin goes from 10 to 7. Those past 12 are the hidden ones, and their entries
            // carry the mark singly too.
            for (int i = 5; i <= 14; ++i)
                told.emplace_back(
                    "Damage to Goblin " + std::to_string(i) + ": STUN " + kMinus + "3 (7 of 10).", i > 12);
            return told;
        }()},
};

// The row's name becomes part of the test's name, so it must be unique in the table and hold
// letters, digits or underscores alone.
INSTANTIATE_TEST_SUITE_P(Strokes, CrowdLog, ::testing::ValuesIn(kStrokes),
    [](const ::testing::TestParamInfo<Stroke>& row) { return std::string(row.param.name); });

// The words of a crowd: all named while they are few, the rest counted.
TEST(CrowdLogWords, fewNamedTheRestCounted)
{
    EXPECT_EQ(words::fewOf({"Ann"}, 1), "Ann");
    EXPECT_EQ(words::fewOf({"Ann", "Bo"}, 2), "Ann and Bo");
    EXPECT_EQ(words::fewOf({"Ann", "Bo", "Cy"}, 3), "Ann, Bo and Cy");
    // The number is the whole crowd, not the rest: 1234 less the three named leaves 1,231, its
    // thousands set off by a comma.
    EXPECT_EQ(words::fewOf({"Ann", "Bo", "Cy"}, 1234), "Ann, Bo, Cy and 1,231 more");
    EXPECT_EQ(words::manyDamaged(2, {"Ann STUN +1 (3 of 9)", "Bo STUN +1 (4 of 9)"}),
        "Damage to 2 characters: Ann STUN +1 (3 of 9); Bo STUN +1 (4 of 9).");
    // A recovery or a return of thousands names those an entry holds and
    // counts every other.
    const Counter stun{"STUN", 3, 9, 1, false};
    // Two named out of 32767 leave 32,765. Without a total, as in the next check, the names given
    // are taken as everyone.
    EXPECT_EQ(words::recovery({{"Ann", {&stun}}, {"Bo", {&stun}}}, 32767),
        "Recovery: Ann STUN 3 of 9; Bo STUN 3 of 9; and 32,765 more.");
    EXPECT_EQ(words::recovery({{"Ann", {&stun}}, {"Bo", {&stun}}}), "Recovery: Ann STUN 3 of 9; Bo STUN 3 of 9.");
    EXPECT_EQ(words::allBackIn({"Ann", "Bo"}, 30), "Ann, Bo and 28 more are back in.");
    EXPECT_EQ(words::allBackIn({"Ann", "Bo"}), "Ann and Bo are back in.");
}

// A Next Phase that recovers a full roster tells it in one entry within
// the bound, every character counted.
TEST(CrowdLogWords, recoveryOfAFullRosterCounted)
{
    Session session{std::make_unique<testing::ScriptedRandom>()};
    session.start(std::nullopt);
    std::vector<Carried> party(300);
    for (std::size_t i = 0; i < party.size(); ++i) {
        party[i].name = "Orc " + std::to_string(i + 1);
        party[i].speed = 12;
        party[i].dexterity = 10;
    }
    session.addCharacters(party);
    session.setCountersForAll({{"STUN", 30, 30, 5, false}});
    std::vector<int> all(party.size());
    std::iota(all.begin(), all.end(), 0);
    // Leaves each orc at 1 of 30, so a recovery of 5 brings it to the 6 of 30 looked for below.
    session.damage(all, {{"STUN", 29}});
    session.nextPhase();
    std::vector<std::string> recoveries;
    // Searching backwards from position 0 can match at the very start alone, which makes this a
    // test for the prefix.
    for (const LogEntry& entry : session.log().entries())
        if (entry.text.rfind("Recovery: ", 0) == 0)
            recoveries.push_back(entry.text);
    ASSERT_EQ(recoveries.size(), 1U);
    EXPECT_LE(recoveries.front().size(), kMaxLogText);
    // The second name begins with Orc 10, not Orc 2, so the entry does not follow the order in
    // which the party was made.
    EXPECT_EQ(recoveries.front().substr(0, 36), "Recovery: Orc 1 STUN 6 of 30; Orc 10");
    const std::size_t named
        = static_cast<std::size_t>(std::count(recoveries.front().begin(), recoveries.front().end(), ';'));
    EXPECT_NE(recoveries.front().find(" and " + std::to_string(300 - (named + 1)) + " more."), std::string::npos)
        << recoveries.front();
}

} // namespace
} // namespace orvanel
