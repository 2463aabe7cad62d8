// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "core/Tracker.h"
#include "core/Failure.h"
#include "core/Random.h"
#include "core/Roster.h"
#include "tests/ScriptedRandom.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace orvanel {
namespace {

using ::testing::HasSubstr;
using ::testing::ThrowsMessage;

using testing::ScriptedRandom;

// Drives a Tracker, and the Roster of text lines beneath it, through their public calls and checks
// phases, orders, captions and stored lines. The fixture tests share a pattern: add lines,
// recompute, step the phase, then compare the order for the phase with the one kept from before.
// Order of calls matters there, because each successful recompute pushes the last phase order into
// the previous slot. The later tests leave the fixture and run seeded random edits or sorts
// against a simpler model, such as a plain vector or a stable sort. Failure tests check both the
// exception and the state left behind it.
class TrackerTest : public ::testing::Test {
protected:
    TrackerTest()
        : tracker(std::make_unique<ScriptedRandom>())
    {
        // Runs before each test body. Trackers built by hand further down skip this call where
        // they only store lines.
        tracker.StartTracker();
    }

    // Adds through AddLine one at a time, so the lines land in sorted order whatever order the
    // test lists them in.
    void Add(std::initializer_list<const char*> lines)
    {
        for (const char* line : lines)
            tracker.AddLine(line);
    }

    Tracker tracker;
};

TEST_F(TrackerTest, StartsAtPhaseTwelveWithNothingShown)
{
    EXPECT_EQ(tracker.Phase(), 12);
    EXPECT_EQ(tracker.PhaseCaption(), "12");
    EXPECT_TRUE(tracker.ShownOrder().empty());
    // With both orders empty there is nothing to switch to, so the toggle must refuse and leave
    // the caption alone instead of showing "Previous: 11".
    EXPECT_FALSE(tracker.TogglePrevious());
    EXPECT_EQ(tracker.PhaseCaption(), "12");
}

TEST_F(TrackerTest, PhaseRunsTheCycleAndResetJumpsToTwelve)
{
    std::vector<int> phases;
    // The first step wraps from 12 to 1, so twelve steps go once round the cycle and end at 12
    // again.
    for (int i = 0; i < 12; ++i) {
        tracker.NextPhase();
        phases.push_back(tracker.Phase());
        EXPECT_EQ(tracker.PhaseCaption(), std::to_string(tracker.Phase()));
    }
    EXPECT_EQ(phases, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    // Five steps from 12 lead to phase 5, so the reset below has a real distance to jump.
    for (int i = 0; i < 5; ++i)
        tracker.NextPhase();
    tracker.ResetPhase();
    EXPECT_EQ(tracker.Phase(), 12);
    EXPECT_EQ(tracker.PhaseCaption(), "12");
}

TEST_F(TrackerTest, ToggleShowsTheOrderBeforeWithThePhaseBeforeInTheCaption)
{
    // The Dexterities differ, 10 against 9, so no tie is drawn and the phase 12 order is fixed as
    // Quick, Seven.
    Add({"12 10 Quick", "7 9 Seven"});
    tracker.Recompute(); // phase 12: Quick, Seven
    tracker.NextPhase(); // phase 1: Quick
    EXPECT_EQ(tracker.ShownOrder(), Order{"Quick"});
    ASSERT_TRUE(tracker.TogglePrevious());
    EXPECT_EQ(tracker.PhaseCaption(), "Previous: 12");
    EXPECT_EQ(tracker.ShownOrder(), (Order{"Quick", "Seven"}));
    ASSERT_TRUE(tracker.TogglePrevious());
    EXPECT_EQ(tracker.PhaseCaption(), "1");
    EXPECT_EQ(tracker.ShownOrder(), Order{"Quick"});

    for (int i = 0; i < 5; ++i)
        tracker.NextPhase(); // phase 6: Quick, Seven
    ASSERT_TRUE(tracker.TogglePrevious());
    EXPECT_EQ(tracker.PhaseCaption(), "Previous: 5");
    // The previous order is on view when the reset comes. The reset has to go back to the phase
    // order, or the next toggle would switch away from the previous one and lose the "Previous:"
    // caption.
    tracker.ResetPhase();
    ASSERT_TRUE(tracker.TogglePrevious());
    // The caption follows the current phase, whatever built the order shown.
    EXPECT_EQ(tracker.PhaseCaption(), "Previous: 11");
    EXPECT_EQ(tracker.ShownOrder(), (Order{"Quick", "Seven"}));
}

TEST_F(TrackerTest, RecomputeWhileShowingPreviousReturnsToThePhaseOrder)
{
    // Equal Dexterity leaves the order of phase 12 to the draw, so the test only asserts the order
    // of phase 1, which holds a single name.
    Add({"12 10 Quick", "7 10 Seven"});
    tracker.Recompute(); // 12: Quick, Seven
    tracker.NextPhase(); // 1: Quick
    ASSERT_TRUE(tracker.TogglePrevious());
    tracker.NextPhase(); // 2: Quick
    EXPECT_FALSE(tracker.ShowingPrevious());
    EXPECT_EQ(tracker.PhaseCaption(), "2");
    // The previous order is the one of phase 1, not the one that was on view.
    EXPECT_EQ(tracker.PreviousOrder(), Order{"Quick"});
}

TEST_F(TrackerTest, ToggleDoesNothingWhenTheOtherOrderIsEmpty)
{
    Add({"1 10 Seven"});
    tracker.Recompute(); // 12: nobody; previous empty
    EXPECT_FALSE(tracker.TogglePrevious());
    for (int i = 0; i < 7; ++i)
        tracker.NextPhase(); // 7: Seven, previous (6) empty
    EXPECT_FALSE(tracker.TogglePrevious());
    tracker.NextPhase(); // 8: nobody, previous Seven
    ASSERT_TRUE(tracker.TogglePrevious());
    EXPECT_EQ(tracker.ShownOrder(), Order{"Seven"});
    // Showing the previous order while the phase order is empty: stuck until
    // the next recompute.
    EXPECT_FALSE(tracker.TogglePrevious());
    EXPECT_TRUE(tracker.ShowingPrevious());
    tracker.Recompute();
    EXPECT_FALSE(tracker.ShowingPrevious());
}

TEST_F(TrackerTest, FailedRecomputeLeavesAnEmptyOrderAndThePhaseNumber)
{
    Add({"12 10 Quick", "7 10 Seven"});
    tracker.Recompute();
    tracker.NextPhase();
    ASSERT_TRUE(tracker.TogglePrevious());
    // AddLine takes a line whose Speed is no number. The error appears only when an order is built
    // from the roster.
    tracker.AddLine("x bad line");
    int notified = 0;
    // Set after the preparation, so the count covers the failing step alone.
    tracker.SetChangeListener([&] { ++notified; });
    // The step fails halfway: the phase has already moved from 1 to 2 and the order of phase 1 has
    // become the previous one. Listeners must still hear of it once, since what is shown has
    // changed.
    EXPECT_THROW(tracker.NextPhase(), ConversionError);
    EXPECT_EQ(tracker.Phase(), 2);
    EXPECT_FALSE(tracker.ShowingPrevious());
    EXPECT_EQ(tracker.PhaseCaption(), "2");
    EXPECT_TRUE(tracker.PhaseOrder().empty());
    EXPECT_EQ(tracker.PreviousOrder(), Order{"Quick"});
    EXPECT_EQ(notified, 1);
}

TEST_F(TrackerTest, AddLinePlacesLinesInCaseBlindTextOrder)
{
    Add({"2 20 Dov", "12 14 Bea", "5 10 Ash"});
    // Lines sort as text and not by number, so "12" comes before "2".
    EXPECT_EQ(tracker.Roster().Lines(), (std::vector<std::string>{"12 14 Bea", "2 20 Dov", "5 10 Ash"}));
    tracker.DeleteLine(0);
    // InsertLine puts the line exactly where it is told: "8 14 Bea" stays ahead of "2 20 Dov",
    // though sorting would place it last.
    tracker.InsertLine(0, "8 14 Bea");
    EXPECT_EQ(tracker.Roster().Lines(), (std::vector<std::string>{"8 14 Bea", "2 20 Dov", "5 10 Ash"}));

    Tracker other(std::make_unique<ScriptedRandom>());
    for (const char* line : {"7 3 Bob", "7 3 al", "1 5 x", "10 5 x", "7 3 AL", "7 3 \xC9mile", "7 3 \xE9mile", "7 3 ~"})
        other.AddLine(line);
    // Space < digits; case does not count, and an equal line goes after.
    EXPECT_EQ(other.Roster().Lines(),
        (std::vector<std::string>{
            "1 5 x", "10 5 x", "7 3 al", "7 3 AL", "7 3 Bob", "7 3 ~", "7 3 \xC9mile", "7 3 \xE9mile"}));
}

TEST_F(TrackerTest, LineAtAndDeleteOutsideTheRoster)
{
    Add({"1 1 A"});
    EXPECT_THROW(tracker.LineAt(1), IndexError);
    EXPECT_THROW(tracker.LineAt(-1), IndexError);
    // Deleting outside the roster is silently ignored, whereas reading or inserting there throws.
    tracker.DeleteLine(-1);
    tracker.DeleteLine(1);
    EXPECT_EQ(tracker.LineCount(), 1);
    // With one line, index 2 lies beyond even the end position, 1.
    EXPECT_THROW(tracker.InsertLine(2, "x"), IndexError);
    EXPECT_THAT([&] { tracker.LineAt(5); }, ThrowsMessage<IndexError>("List index out of bounds"));
}

TEST_F(TrackerTest, ReplaceLineKeepsTheIndexAndWorksOnAFullRoster)
{
    Add({"12 14 Bea", "2 20 Dov", "5 10 Ash"});
    // The new text has 4 + 300 characters and is cut to 255, which leaves 251 of the z's. It would
    // sort before "12 14 Bea", yet it stays at index 1.
    tracker.ReplaceLine(1, "1 1 " + std::string(300, 'z'));
    EXPECT_EQ(tracker.LineAt(1), "1 1 " + std::string(251, 'z'));
    EXPECT_EQ(tracker.LineAt(2), "5 10 Ash");
    for (const int index : {-1, 3})
        EXPECT_THAT([&] { tracker.ReplaceLine(index, "x"); }, ThrowsMessage<IndexError>("List index out of bounds"));
    EXPECT_EQ(tracker.LineCount(), 3);

    tracker.ClearLines();
    // Filled to the limit, so a replace that needed a spare place for the new line would fail
    // here.
    tracker.AddLines(std::vector<std::string>(Tracker::kMaxLines, "1 1 x"));
    tracker.ReplaceLine(Tracker::kMaxLines - 1, "2 2 y");
    EXPECT_EQ(tracker.LineAt(Tracker::kMaxLines - 1), "2 2 y");
    EXPECT_EQ(tracker.LineCount(), Tracker::kMaxLines);
}

TEST_F(TrackerTest, RosterHoldsAtMost32767Lines)
{
    std::vector<std::string> lines(Tracker::kMaxLines, "1 1 x");
    tracker.AddLines(lines);
    ASSERT_EQ(tracker.LineCount(), Tracker::kMaxLines);
    EXPECT_THAT([&] { tracker.AddLine("2 2 y"); }, ThrowsMessage<InsertError>("Unable to insert a line"));
    EXPECT_THROW(tracker.InsertLine(0, "2 2 y"), InsertError);
    EXPECT_EQ(tracker.LineCount(), Tracker::kMaxLines);
    // The refused insert was aimed at index 0, so the old first line shows that nothing was
    // shifted.
    EXPECT_EQ(tracker.LineAt(0), "1 1 x");
}

TEST_F(TrackerTest, BulkAddKeepsTheLinesThatFitThenFails)
{
    std::vector<std::string> lines;
    // The Speeds cycle from 1 to 12, so the lines arrive unsorted, and the running number makes
    // each one distinct. Of the 40,000 lines, 7,233 do not fit.
    for (int i = 0; i < 40000; ++i)
        lines.push_back(std::to_string(i % 12 + 1) + " 5 n" + std::to_string(i));
    EXPECT_THROW(tracker.AddLines(lines), InsertError);
    EXPECT_EQ(tracker.LineCount(), Tracker::kMaxLines);
    // Exactly the first 32,767 lines, each in its sorted place.
    lines.resize(Tracker::kMaxLines);
    std::stable_sort(lines.begin(), lines.end(), [](auto& a, auto& b) { return CompareLines(a, b) < 0; });
    EXPECT_EQ(tracker.Roster().Lines(), lines);
}

TEST(Roster, BulkAddMatchesAddingOneByOne)
{
    std::mt19937 gen(7);
    const char* pieces[] = {"a", "A", "b", " ", "1", "12", "\xC0", "\xE0", "z"};
    std::vector<std::string> lines;
    // Three pieces out of nine give at most 729 combinations, so 3,000 lines must contain repeats,
    // and the order among lines equal but for case is tested too.
    for (int i = 0; i < 3000; ++i) {
        std::string line;
        for (int k = 0; k < 3; ++k)
            line += pieces[gen() % 9];
        lines.push_back(line);
    }
    Tracker one(std::make_unique<ScriptedRandom>());
    for (const auto& line : lines)
        one.AddLine(line);
    Tracker bulk(std::make_unique<ScriptedRandom>());
    bulk.AddLines(lines);
    EXPECT_EQ(one.Roster().Lines(), bulk.Roster().Lines());
}

TEST(Roster, BlocksBehaveLikeOneList)
{
    // Random inserts and erases across many block splits, against a vector.
    std::mt19937 gen(11);
    Roster roster;
    std::vector<std::string> model;
    for (int step = 0; step < 6000; ++step) {
        const auto op = gen() % 4;
        // One step in four erases and the others insert, so the roster keeps growing. On an empty
        // roster this case falls through to a sorted insert.
        if (op == 3 && !model.empty()) {
            const int i = static_cast<int>(gen() % model.size());
            roster.Erase(i);
            model.erase(model.begin() + i);
        } else if (op == 2) {
            // The extra one in the modulus lets an insert land at the very end.
            const int i = static_cast<int>(gen() % (model.size() + 1));
            roster.Insert(i, std::to_string(step));
            model.insert(model.begin() + i, std::to_string(step));
        } else {
            std::string line = std::to_string(gen() % 1000);
            // The model follows the index the roster reports. Free inserts leave the list
            // unsorted, so this checks the storage and not the sorted place.
            const int i = roster.InsertSorted(line);
            model.insert(model.begin() + i, line);
        }
        ASSERT_EQ(roster.Count(), static_cast<int>(model.size()));
    }
    EXPECT_EQ(roster.Lines(), model);
    for (int i = 0; i < roster.Count(); i += 97)
        EXPECT_EQ(roster.At(i), model[static_cast<std::size_t>(i)]);
}

// The sort Load and a bulk add use, against a plain stable sort with the
// roster's compare: lines long and short, of one case and the other, with
// NUL bytes and the Windows-1252 capitals, equal ones keeping their order.
TEST(Roster, SortingMatchesAStableSortByTheRosterCompare)
{
    using namespace std::string_literals;
    std::mt19937 gen(3);
    // The NUL piece needs the s suffix: built from a plain literal, the string would end at the
    // NUL and be empty.
    const std::string pieces[] = {"a", "A", "b", " ", "1", "\0"s, "\x8A", "\x9A", "\xC0", "\xE0", "\xFF", "\x9F"};
    // Lines of a few pieces, of up to nine and twenty, and long lines that
    // differ only near their ends, as a roster's "Speed Dexterity name" do.
    const std::string starts[] = {"", "", "", "7 12 Character ", "7 12 CHARACTER", "7 12 Char"};
    for (std::size_t kind = 0; kind < std::size(starts); ++kind) {
        SCOPED_TRACE(kind);
        // The first three kinds reach 3, 11 and 19 bytes; the others go up to three bytes past
        // their start.
        const std::size_t longest = kind < 3 ? 3 + 8 * kind : starts[kind].size() + 3;
        std::vector<std::string> lines;
        for (int i = 0; i < 4000; ++i) {
            // A random length of the start is kept, so lines part from each other at different
            // depths. If it already reaches the size drawn next, nothing is appended.
            std::string line = starts[kind].substr(0, gen() % (starts[kind].size() + 1));
            const std::size_t size = gen() % (longest + 1);
            while (line.size() < size)
                line += pieces[gen() % std::size(pieces)];
            lines.push_back(line);
        }
        // Where the lines came from, to see that equal ones keep their order.
        std::vector<std::pair<std::string, int>> tagged;
        for (std::size_t i = 0; i < lines.size(); ++i)
            tagged.emplace_back(lines[i], static_cast<int>(i));
        // Only the text is compared, so the position never settles a tie. A swap of equal lines
        // shows where they differ in case.
        std::stable_sort(tagged.begin(), tagged.end(),
            [](const auto& a, const auto& b) { return CompareLines(a.first, b.first) < 0; });
        std::vector<std::string> expected;
        for (const auto& [line, from] : tagged)
            expected.push_back(line);
        SortRosterLines(lines);
        EXPECT_EQ(lines, expected);
        // Sorted already: left as it is.
        SortRosterLines(lines);
        EXPECT_EQ(lines, expected);
    }
}

// Every change of a line brings its reading with it.
TEST(Roster, EachLineKeepsItsOwnReading)
{
    std::mt19937 gen(5);
    const auto line = [&] {
        // A quarter of the lines have an unreadable Speed and a quarter an unreadable Dexterity,
        // written with the letter O. The rest read, with Speeds from 0 to 13 and Dexterities from
        // -300 to 299.
        const auto kind = gen() % 4;
        if (kind == 0)
            return std::string("x 10 No speed");
        if (kind == 1)
            return std::to_string(gen() % 12 + 1) + " 1O Bad";
        // The draw is unsigned, so it is cast before 300 is taken off; otherwise small draws would
        // wrap round to huge values.
        return std::to_string(gen() % 14) + " " + std::to_string(static_cast<int>(gen() % 600) - 300) + " C";
    };
    Roster roster;
    roster.Assign({line(), line(), line()});
    for (int step = 0; step < 3000; ++step) {
        const auto op = gen() % 4;
        // The count is checked first because a modulus by zero is undefined. With an empty roster,
        // erase and replace turn into a sorted insert.
        if (op == 0 && roster.Count() > 0)
            roster.Erase(static_cast<int>(gen() % static_cast<unsigned>(roster.Count())));
        else if (op == 1 && roster.Count() > 0)
            roster.Replace(static_cast<int>(gen() % static_cast<unsigned>(roster.Count())), line());
        else if (op == 2)
            roster.Insert(static_cast<int>(gen() % static_cast<unsigned>(roster.Count() + 1)), line());
        else
            roster.InsertSorted(line());
    }
    // Returns -1 when all agrees. Otherwise it gives the first line whose kept reading differs
    // from a fresh one, or the number of lines visited if the walk went wrong.
    const auto same = [&] {
        for (int i = 0; i < roster.Count(); ++i) {
            const LineReading kept = roster.ReadingAt(i);
            const LineReading fresh = ReadLine(roster.At(i));
            if (kept.speedReads != fresh.speedReads || kept.dexterityReads != fresh.dexterityReads
                || kept.speed != fresh.speed || kept.dexterity != fresh.dexterity)
                return i;
        }
        int i = 0;
        bool visited = true;
        roster.ForEachRead([&](const std::string& text, const LineReading& kept) {
            // Compares addresses, not values: the walk must hand out the roster's own text and
            // reading, in index order, and a copy would fail.
            visited = visited && &text == &roster.At(i) && &kept == &roster.ReadingAt(i);
            ++i;
        });
        return visited && i == roster.Count() ? -1 : i;
    };
    EXPECT_EQ(same(), -1);
    roster.Assign(roster.Take());
    EXPECT_EQ(same(), -1);
}

TEST(Roster, LongLinesAreCutTo255)
{
    Tracker tracker(std::make_unique<ScriptedRandom>());
    tracker.AddLine(std::string(300, 'a'));
    // 256 is the shortest length that must be cut. Inserted at 0, this line comes before the
    // longer one.
    tracker.InsertLine(0, std::string(256, 'b'));
    EXPECT_EQ(tracker.LineAt(0).size(), 255U);
    EXPECT_EQ(tracker.LineAt(1).size(), 255U);
}

TEST(Tracker, SeedsOnceAtStart)
{
    struct CountingRandom : RandomSource {
        // Points to a counter outside the object, because the tracker takes ownership of the
        // source and the test could not read a count kept inside it.
        int* seeds;
        explicit CountingRandom(int* s)
            : seeds(s)
        { }
        void SeedFromClock() override { ++*seeds; }
        std::uint32_t Below(std::uint32_t) override { return 0; }
    };
    // Declared before the tracker, so it outlives the source that points to it.
    int seeds = 0;
    Tracker tracker(std::make_unique<CountingRandom>(&seeds));
    tracker.StartTracker();
    tracker.AddLine("12 1 a");
    tracker.Recompute();
    tracker.NextPhase();
    EXPECT_EQ(seeds, 1);
}

TEST(Tracker, TwoRecomputesMayArrangeTiesDifferently)
{
    Tracker tracker(std::make_unique<SeededRandom>(3));
    tracker.StartTracker();
    // Eight characters with the same Speed and Dexterity can be arranged in 40,320 ways, so twenty
    // fair draws practically never all agree.
    for (char c = 'A'; c <= 'H'; ++c)
        tracker.AddLine(std::string("12 10 ") + c);
    std::set<Order> seen;
    for (int i = 0; i < 20; ++i) {
        // The phase stays at 12 throughout, so any difference between orders comes from the draw
        // among ties.
        tracker.Recompute();
        seen.insert(tracker.PhaseOrder());
    }
    EXPECT_GT(seen.size(), 1U);
}

} // namespace
} // namespace orvanel
