// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "core/Tracker.h"
#include "core/Failure.h"
#include "core/Random.h"
#include "core/Roster.h"
#include "tests/support/ScriptedRandom.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace orvanel {
namespace {

using ::testing::HasSubstr;
using ::testing::ThrowsMessage;

using testing::ScriptedRandom;

// What the phase caption shows: the phase, or the one before while the list
// shows the previous order.
std::string caption(const Tracker& tracker)
{
    return (tracker.showingPrevious() ? "Previous: " : "") + std::to_string(tracker.shownPhase());
}

// Gives each test a started tracker with an empty roster, a scripted random source and no order
// built. Tests that look at an order have to call recompute or step the phase first.
class TrackerTest : public ::testing::Test {
protected:
    TrackerTest()
        : tracker_(std::make_unique<ScriptedRandom>())
    {
        tracker_.startTracker();
    }

    // Lines go in one at a time, each to its sorted place, so their order in the braces need not
    // be their order in the roster.
    void add(std::initializer_list<const char*> lines)
    {
        for (const char* line : lines)
            tracker_.addLine(line);
    }

    Tracker tracker_;
};

TEST_F(TrackerTest, StartsAtPhaseTwelveWithNothingShown)
{
    EXPECT_EQ(tracker_.phase(), 12);
    EXPECT_EQ(caption(tracker_), "12");
    EXPECT_TRUE(tracker_.shownOrder().empty());
    // Nothing has been built yet, so there is no previous order to show: the toggle reports false
    // and leaves the caption alone.
    EXPECT_FALSE(tracker_.togglePrevious());
    EXPECT_EQ(caption(tracker_), "12");
}

TEST_F(TrackerTest, PhaseRunsTheCycleAndResetJumpsToTwelve)
{
    std::vector<int> phases;
    // The tracker stands at 12, so the first step wraps round to phase 1 and the twelfth comes
    // back to 12.
    for (int i = 0; i < 12; ++i) {
        tracker_.nextPhase();
        phases.push_back(tracker_.phase());
        EXPECT_EQ(caption(tracker_), std::to_string(tracker_.phase()));
    }
    EXPECT_EQ(phases, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    // Moves on to phase 5, so that the reset has a real jump to make.
    for (int i = 0; i < 5; ++i)
        tracker_.nextPhase();
    tracker_.resetPhase();
    EXPECT_EQ(tracker_.phase(), 12);
    EXPECT_EQ(caption(tracker_), "12");
}

TEST_F(TrackerTest, ToggleShowsTheOrderBeforeWithThePhaseBeforeInTheCaption)
{
    // The Dexterities differ, so the expected orders do not hang on how a tie is arranged.
    add({"12 10 Quick", "7 9 Seven"});
    tracker_.recompute(); // phase 12: Quick, Seven
    tracker_.nextPhase(); // phase 1: Quick
    EXPECT_EQ(tracker_.shownOrder(), Order{"Quick"});
    ASSERT_TRUE(tracker_.togglePrevious());
    EXPECT_EQ(caption(tracker_), "Previous: 12");
    EXPECT_EQ(tracker_.shownPhase(), 12);
    EXPECT_EQ(tracker_.shownOrder(), (Order{"Quick", "Seven"}));
    ASSERT_TRUE(tracker_.togglePrevious());
    EXPECT_EQ(caption(tracker_), "1");
    EXPECT_EQ(tracker_.shownPhase(), 1);
    EXPECT_EQ(tracker_.shownOrder(), Order{"Quick"});

    // Five steps from phase 1 reach 6. Speed 7 acts in 6 but not in 5, so the two orders differ.
    for (int i = 0; i < 5; ++i)
        tracker_.nextPhase(); // phase 6: Quick, Seven
    ASSERT_TRUE(tracker_.togglePrevious());
    EXPECT_EQ(caption(tracker_), "Previous: 5");
    // The reset builds a new order for phase 12, which makes the one built in phase 6 the previous
    // order and leaves the previous view. The caption below still says 11, since it is worked out
    // from phase 12.
    tracker_.resetPhase();
    ASSERT_TRUE(tracker_.togglePrevious());
    // The caption follows the current phase, whatever built the order shown.
    EXPECT_EQ(caption(tracker_), "Previous: 11");
    EXPECT_EQ(tracker_.shownOrder(), (Order{"Quick", "Seven"}));
}

TEST_F(TrackerTest, RecomputeWhileShowingPreviousReturnsToThePhaseOrder)
{
    add({"12 10 Quick", "7 10 Seven"});
    tracker_.recompute(); // 12: Quick, Seven
    tracker_.nextPhase(); // 1: Quick
    ASSERT_TRUE(tracker_.togglePrevious());
    tracker_.nextPhase(); // 2: Quick
    EXPECT_FALSE(tracker_.showingPrevious());
    EXPECT_EQ(caption(tracker_), "2");
    // The previous order is the one of phase 1, not the one that was on view.
    EXPECT_EQ(tracker_.previousOrder(), Order{"Quick"});
}

TEST_F(TrackerTest, ToggleDoesNothingWhenTheOtherOrderIsEmpty)
{
    // Speed 1 acts in phase 7 alone, so the orders built just before and just after it are empty.
    add({"1 10 Seven"});
    tracker_.recompute(); // 12: nobody; previous empty
    EXPECT_FALSE(tracker_.togglePrevious());
    for (int i = 0; i < 7; ++i)
        tracker_.nextPhase(); // 7: Seven, previous (6) empty
    EXPECT_FALSE(tracker_.togglePrevious());
    tracker_.nextPhase(); // 8: nobody, previous Seven
    ASSERT_TRUE(tracker_.togglePrevious());
    EXPECT_EQ(tracker_.shownOrder(), Order{"Seven"});
    // Showing the previous order while the phase order is empty: stuck until
    // the next recompute.
    EXPECT_FALSE(tracker_.togglePrevious());
    EXPECT_TRUE(tracker_.showingPrevious());
    tracker_.recompute();
    EXPECT_FALSE(tracker_.showingPrevious());
}

TEST_F(TrackerTest, FailedRecomputeLeavesAnEmptyOrderAndThePhaseNumber)
{
    add({"12 10 Quick", "7 10 Seven"});
    tracker_.recompute();
    tracker_.nextPhase();
    ASSERT_TRUE(tracker_.togglePrevious());
    // The Speed field "x" has no digits, so the next build throws. Adding the line does not throw
    // by itself.
    tracker_.addLine("x bad line");
    int notified = 0;
    // Set after the line is added, so that only the failing step is counted.
    tracker_.setChangeListener([&] { ++notified; });
    // The phase has moved from 1 to 2 before the build throws, and it is not put back. The order
    // of phase 1 has become the previous one by then.
    EXPECT_THROW(tracker_.nextPhase(), ConversionError);
    EXPECT_EQ(tracker_.phase(), 2);
    EXPECT_FALSE(tracker_.showingPrevious());
    EXPECT_EQ(caption(tracker_), "2");
    EXPECT_TRUE(tracker_.phaseOrder().empty());
    EXPECT_EQ(tracker_.previousOrder(), Order{"Quick"});
    // The listener hears of the step although the call ends in an exception, so a view can still
    // follow the new phase and the emptied order.
    EXPECT_EQ(notified, 1);
}

TEST_F(TrackerTest, ThePreviousOrderKeepsItsLinesUntilTheRosterChanges)
{
    add({"12 14 Bea", "2 20 Dov", "12 30 Ash", "7 10 Cy"});
    tracker_.recompute();
    // A copy, because the next build replaces the tracker's own list.
    const std::vector<int> built = tracker_.phaseOrderLines();
    ASSERT_FALSE(built.empty());
    tracker_.nextPhase();
    EXPECT_EQ(tracker_.previousOrderLines(), built);
    // A step out and back in keeps them.
    tracker_.putTurn(tracker_.takeTurn());
    EXPECT_EQ(tracker_.previousOrderLines(), built);
    // Any roster change lets them go, and the order built before it is
    // no order of the new roster's lines either.
    tracker_.addLine("12 40 Eve");
    // The order's names outlive its line numbers, as the check of previousOrder below shows. Eve
    // goes in at index 2 and moves Dov from 2 to 3, so the old numbers would point at other lines.
    EXPECT_TRUE(tracker_.previousOrderLines().empty());
    tracker_.recompute();
    EXPECT_TRUE(tracker_.previousOrderLines().empty());
    EXPECT_FALSE(tracker_.previousOrder().empty());
    // The order that now becomes the previous one was built after Eve came in, so its line numbers
    // hold again.
    tracker_.nextPhase();
    EXPECT_FALSE(tracker_.previousOrderLines().empty());
}

TEST_F(TrackerTest, RestorePutsTheLinesAndTheTurnInPlace)
{
    // Counts the two reset calls apart from all the others, because restore has to announce itself
    // as one reset and not as separate insertions, removals or edits.
    struct Counting : RosterObserver {
        void onLinesAboutToBeInserted(int, int) override { ++other; }
        void onLinesInserted(int, int) override { ++other; }
        void onLinesAboutToBeRemoved(int, int) override { ++other; }
        void onLinesRemoved(int, int) override { ++other; }
        void onLineReplaced(int) override { ++other; }
        void onRosterAboutToBeReset() override { ++aboutToReset; }
        void onRosterReset() override { ++reset; }
        int aboutToReset = 0;
        int reset = 0;
        int other = 0;
    };
    Tracker kept(std::make_unique<ScriptedRandom>());
    kept.startTracker();
    kept.addLines({"12 14 Bea", "2 20 Dov", "12 30 Ash"});
    kept.recompute();
    kept.nextPhase();
    // Phase 1 has only the Speed 12 lines acting, so this is the line of Bea or Ash. It is read
    // here, as are the copies below, because takeTurn later hands the turn out of this tracker.
    const int acting = kept.phaseOrderLines().back();
    const std::vector<std::string> lines = kept.roster().lines();
    const Order phaseOrder = kept.phaseOrder();
    const Order previous = kept.previousOrder();
    const Combat::State combat = kept.combat().current();

    // A line that is already there shows that restore replaces the roster and does not add to it.
    // The observer is attached afterwards, so this line is not counted.
    add({"5 5 Zed"});
    Counting observer;
    tracker_.setRosterObserver(&observer);
    int told = 0;
    tracker_.setChangeListener([&] { ++told; });
    tracker_.restore(lines, kept.takeTurn());
    EXPECT_EQ(tracker_.roster().lines(), lines);
    EXPECT_EQ(tracker_.phase(), 1);
    EXPECT_EQ(tracker_.phaseOrder(), phaseOrder);
    EXPECT_EQ(tracker_.previousOrder(), previous);
    EXPECT_TRUE(tracker_.combat().current() == combat);
    EXPECT_EQ(observer.aboutToReset, 1);
    EXPECT_EQ(observer.reset, 1);
    EXPECT_EQ(observer.other, 0);
    EXPECT_EQ(told, 1);
    // Who acts now is known: the phase left keeps their deeds.
    tracker_.nextPhase();
    EXPECT_NE(tracker_.combat().at(acting).past[0], Deed::None);
    // The observer is a local of this test while the tracker belongs to the fixture and outlives
    // it, so the pointer has to be cleared before the test ends.
    tracker_.setRosterObserver(nullptr);

    // One line over the limit is enough to make restore refuse the whole set.
    std::vector<std::string> tooMany(static_cast<std::size_t>(Tracker::kMaxLines) + 1, "1 1 X");
    EXPECT_THROW(tracker_.restore(tooMany, {}), InsertError);
}

TEST_F(TrackerTest, AddLinePlacesLinesInCaseBlindTextOrder)
{
    // The order is that of text and not of numbers: "12" comes before "2" because "1" is less than
    // "2".
    add({"2 20 Dov", "12 14 Bea", "5 10 Ash"});
    EXPECT_EQ(tracker_.roster().lines(), (std::vector<std::string>{"12 14 Bea", "2 20 Dov", "5 10 Ash"}));
    tracker_.deleteLine(0);
    // insertLine puts the line where it is told without sorting: "8 14 Bea" stays at index 0 in
    // front of "2 20 Dov".
    tracker_.insertLine(0, "8 14 Bea");
    EXPECT_EQ(tracker_.roster().lines(), (std::vector<std::string>{"8 14 Bea", "2 20 Dov", "5 10 Ash"}));

    Tracker other(std::make_unique<ScriptedRandom>());
    // "al" and "AL" compare equal, and so do the bytes C9 and E9, the two cases of one
    // Windows-1252 letter. Each pair therefore keeps the order in which it was added.
    for (const char* line : {"7 3 Bob", "7 3 al", "1 5 x", "10 5 x", "7 3 AL", "7 3 \xC9mile", "7 3 \xE9mile", "7 3 ~"})
        other.addLine(line);
    // Space < digits; case does not count, and an equal line goes after.
    EXPECT_EQ(other.roster().lines(),
        (std::vector<std::string>{
            "1 5 x", "10 5 x", "7 3 al", "7 3 AL", "7 3 Bob", "7 3 ~", "7 3 \xC9mile", "7 3 \xE9mile"}));
}

TEST_F(TrackerTest, LineAtAndDeleteOutsideTheRoster)
{
    add({"1 1 A"});
    EXPECT_THROW(tracker_.lineAt(1), IndexError);
    EXPECT_THROW(tracker_.lineAt(-1), IndexError);
    // Deleting at an index outside the roster does nothing, whereas lineAt and insertLine throw.
    tracker_.deleteLine(-1);
    tracker_.deleteLine(1);
    EXPECT_EQ(tracker_.lineCount(), 1);
    EXPECT_THROW(tracker_.insertLine(2, "x"), IndexError);
    EXPECT_THAT([&] { tracker_.lineAt(5); }, ThrowsMessage<IndexError>("List index out of bounds"));
}

TEST_F(TrackerTest, ReplaceLineKeepsTheIndexAndWorksOnAFullRoster)
{
    add({"12 14 Bea", "2 20 Dov", "5 10 Ash"});
    // By its text this line would sort to the front, yet it stays at index 1. "1 1 " takes 4 of
    // the 255 characters, so 251 of the 300 are kept.
    tracker_.replaceLine(1, "1 1 " + std::string(300, 'z'));
    EXPECT_EQ(tracker_.lineAt(1), "1 1 " + std::string(251, 'z'));
    EXPECT_EQ(tracker_.lineAt(2), "5 10 Ash");
    for (const int index : {-1, 3})
        EXPECT_THAT([&] { tracker_.replaceLine(index, "x"); }, ThrowsMessage<IndexError>("List index out of bounds"));
    EXPECT_EQ(tracker_.lineCount(), 3);

    tracker_.clearLines();
    tracker_.addLines(std::vector<std::string>(Tracker::kMaxLines, "1 1 x"));
    // Replacing needs no free place, so it works at the limit where adding and inserting fail.
    tracker_.replaceLine(Tracker::kMaxLines - 1, "2 2 y");
    EXPECT_EQ(tracker_.lineAt(Tracker::kMaxLines - 1), "2 2 y");
    EXPECT_EQ(tracker_.lineCount(), Tracker::kMaxLines);
}

TEST_F(TrackerTest, RosterHoldsAtMost32767Lines)
{
    std::vector<std::string> lines(Tracker::kMaxLines, "1 1 x");
    tracker_.addLines(lines);
    ASSERT_EQ(tracker_.lineCount(), Tracker::kMaxLines);
    EXPECT_THAT([&] { tracker_.addLine("2 2 y"); }, ThrowsMessage<InsertError>("Unable to insert a line"));
    EXPECT_THROW(tracker_.insertLine(0, "2 2 y"), InsertError);
    // The two refused calls leave the count and the first line as they were.
    EXPECT_EQ(tracker_.lineCount(), Tracker::kMaxLines);
    EXPECT_EQ(tracker_.lineAt(0), "1 1 x");
}

TEST_F(TrackerTest, BulkAddKeepsTheLinesThatFitThenFails)
{
    std::vector<std::string> lines;
    // 40,000 lines are 7,233 more than fit. Their Speeds run round from 1 to 12, so the lines left
    // out would have sorted in among the kept ones and not just at the end.
    for (int i = 0; i < 40000; ++i)
        lines.push_back(std::to_string(i % 12 + 1) + " 5 n" + std::to_string(i));
    EXPECT_THROW(tracker_.addLines(lines), InsertError);
    EXPECT_EQ(tracker_.lineCount(), Tracker::kMaxLines);
    // Exactly the first 32,767 lines, each in its sorted place.
    lines.resize(Tracker::kMaxLines);
    // The names make every line different, so the expected order has no ties.
    std::stable_sort(lines.begin(), lines.end(), [](auto& a, auto& b) { return compareLines(a, b) < 0; });
    EXPECT_EQ(tracker_.roster().lines(), lines);
}

TEST(Roster, BulkAddMatchesAddingOneByOne)
{
    // A fixed seed gives the same lines on each run, so a failure can be repeated.
    std::mt19937 gen(7);
    // Three picks from nine pieces make at most 729 texts for 3000 lines, so there are sure to be
    // repeats. The pieces also give lines that differ only in case, where the order of adding
    // decides.
    const char* pieces[] = {"a", "A", "b", " ", "1", "12", "\xC0", "\xE0", "z"};
    std::vector<std::string> lines;
    for (int i = 0; i < 3000; ++i) {
        std::string line;
        for (int k = 0; k < 3; ++k)
            line += pieces[gen() % 9];
        lines.push_back(line);
    }
    Tracker one(std::make_unique<ScriptedRandom>());
    for (const auto& line : lines)
        one.addLine(line);
    Tracker bulk(std::make_unique<ScriptedRandom>());
    bulk.addLines(lines);
    EXPECT_EQ(one.roster().lines(), bulk.roster().lines());
}

TEST(Roster, BlocksBehaveLikeOneList)
{
    // Random inserts and erases across many block splits, against a vector.
    std::mt19937 gen(11);
    Roster roster;
    std::vector<std::string> model;
    for (int step = 0; step < 6000; ++step) {
        // Two of the four values lead to a sorted insert, as does an erase while the model is
        // empty, so the list tends to grow.
        const auto op = gen() % 4;
        if (op == 3 && !model.empty()) {
            const int i = static_cast<int>(gen() % model.size());
            roster.erase(i);
            model.erase(model.begin() + i);
        } else if (op == 2) {
            // The + 1 lets an insert land behind the last line, which is a valid place, unlike for
            // an erase.
            const int i = static_cast<int>(gen() % (model.size() + 1));
            roster.insert(i, std::to_string(step));
            model.insert(model.begin() + i, std::to_string(step));
        } else {
            std::string line = std::to_string(gen() % 1000);
            // Plain inserts leave the list unsorted, so the model takes over the place the roster
            // reports. What is tested is that both lists stay alike, not that the place is the
            // sorted one.
            const int i = roster.insertSorted(line);
            model.insert(model.begin() + i, line);
        }
        ASSERT_EQ(roster.count(), static_cast<int>(model.size()));
    }
    EXPECT_EQ(roster.lines(), model);
    for (int i = 0; i < roster.count(); i += 97)
        EXPECT_EQ(roster.at(i), model[static_cast<std::size_t>(i)]);
}

// The sort Load and a bulk add use, against a plain stable sort with the
// roster's compare: lines long and short, of one case and the other, with
// NUL bytes and the Windows-1252 capitals, equal ones keeping their order.
TEST(Roster, SortingMatchesAStableSortByTheRosterCompare)
{
    using namespace std::string_literals;
    std::mt19937 gen(3);
    // The s suffix makes the NUL a piece of one byte; without it the piece would be an empty
    // string.
    const std::string pieces[] = {"a", "A", "b", " ", "1", "\0"s, "\x8A", "\x9A", "\xC0", "\xE0", "\xFF", "\x9F"};
    // Lines of a few pieces, of up to nine and twenty, and long lines that
    // differ only near their ends, as a roster's "Speed Dexterity name" do.
    const std::string starts[] = {"", "", "", "7 12 Character ", "7 12 CHARACTER", "7 12 Char"};
    for (std::size_t kind = 0; kind < std::size(starts); ++kind) {
        SCOPED_TRACE(kind);
        const std::size_t longest = kind < 3 ? 3 + 8 * kind : starts[kind].size() + 3;
        std::vector<std::string> lines;
        for (int i = 0; i < 4000; ++i) {
            // Takes a random part of the start, possibly none or all of it, and then fills up to a
            // random size. The start "7 12 Character " has 15 bytes, so its lines reach 18 at
            // most, and many share a long beginning.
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
        // Only the texts are compared. The number takes no part, so equal lines are kept in order
        // by the stability of the sort alone.
        std::stable_sort(tagged.begin(), tagged.end(),
            [](const auto& a, const auto& b) { return compareLines(a.first, b.first) < 0; });
        std::vector<std::string> expected;
        for (const auto& [line, from] : tagged)
            expected.push_back(line);
        // Each sorted line comes with its own reading, whether the lines
        // had to move or not.
        const auto readSame = [](const std::vector<std::string>& sorted, const std::vector<LineReading>& readings) {
            if (readings.size() != sorted.size())
                return false;
            for (std::size_t i = 0; i < sorted.size(); ++i) {
                const LineReading fresh = readLine(sorted[i]);
                const LineReading& kept = readings[i];
                if (kept.speedReads != fresh.speedReads || kept.dexterityReads != fresh.dexterityReads
                    || kept.speed != fresh.speed || kept.dexterity != fresh.dexterity || kept.nameAt != fresh.nameAt)
                    return false;
            }
            return true;
        };
        std::vector<LineReading> readings;
        // The readings come in empty and are filled by the sort, one for each line in its sorted
        // order.
        sortRosterLines(lines, &readings);
        EXPECT_EQ(lines, expected);
        EXPECT_TRUE(readSame(lines, readings));
        // Sorted already: left as it is.
        sortRosterLines(lines, &readings);
        EXPECT_EQ(lines, expected);
        EXPECT_TRUE(readSame(lines, readings));
        sortRosterLines(lines);
        EXPECT_EQ(lines, expected);
    }
}

// Lines handed in with their readings are kept with them, and a line cut to
// the roster's length is read as it is kept, not as it came.
TEST(Tracker, SwappedLinesKeepTheReadingsGiven)
{
    Tracker tracker(std::make_unique<ScriptedRandom>());
    tracker.assignLines({"3 9 Old"});
    // A Speed field so long that the cut leaves no Dexterity: "5 9 Cut"
    // behind 253 zeros, cut after "5 ".
    const std::string longSpeed = std::string(253, '0') + "5 9 Cut";
    std::vector<std::string> lines = {"12 5 Ash", longSpeed, "x 4 Bad", "4 y Cy"};
    std::vector<LineReading> readings;
    sortRosterLines(lines, &readings);
    // A copy to compare with later, since lines is moved into the tracker next.
    const std::vector<std::string> given = lines;
    const std::vector<std::string> old = tracker.swapLines(std::move(lines), readings);
    EXPECT_EQ(old, std::vector<std::string>{"3 9 Old"});
    ASSERT_EQ(tracker.lineCount(), 4);
    // The long line begins with "0" and so sorts to index 0. Its given reading has Dexterity 9,
    // but the cut text has no Dexterity left, so that reading must not be kept.
    EXPECT_FALSE(tracker.readingAt(0).dexterityReads);
    for (int i = 0; i < tracker.lineCount(); ++i) {
        SCOPED_TRACE(i);
        const std::string& line = tracker.lineAt(i);
        EXPECT_EQ(line, given[static_cast<std::size_t>(i)].substr(0, kMaxTextLength));
        const LineReading fresh = readLine(line);
        const LineReading& kept = tracker.readingAt(i);
        EXPECT_EQ(kept.speedReads, fresh.speedReads);
        EXPECT_EQ(kept.speed, fresh.speed);
        EXPECT_EQ(kept.dexterityReads, fresh.dexterityReads);
        EXPECT_EQ(kept.dexterity, fresh.dexterity);
        EXPECT_EQ(kept.nameAt, fresh.nameAt);
    }
    // Readings that are not one for each line: every line is read.
    tracker.swapLines({"5 6 Dov", "7 8 Eve"}, {});
    EXPECT_EQ(tracker.readingAt(1).dexterity, 8);
    EXPECT_EQ(nameOf(tracker.lineAt(1), tracker.readingAt(1)), "Eve");
}

// Every change of a line brings its reading with it.
TEST(Roster, EachLineKeepsItsOwnReading)
{
    std::mt19937 gen(5);
    // One kind in four has a Speed without digits and one has the letter O in its Dexterity. The
    // other two read, with Speeds from 0 to 13, so some are off the chart.
    const auto line = [&] {
        const auto kind = gen() % 4;
        if (kind == 0)
            return std::string("x 10 No speed");
        if (kind == 1)
            return std::to_string(gen() % 12 + 1) + " 1O Bad";
        // The cast comes before the subtraction, because an unsigned value less than 300 would
        // wrap round. The Dexterity runs from -300 to 299.
        return std::to_string(gen() % 14) + " " + std::to_string(static_cast<int>(gen() % 600) - 300) + " C";
    };
    Roster roster;
    roster.assign({line(), line(), line()});
    for (int step = 0; step < 3000; ++step) {
        const auto op = gen() % 4;
        if (op == 0 && roster.count() > 0)
            roster.erase(static_cast<int>(gen() % static_cast<unsigned>(roster.count())));
        else if (op == 1 && roster.count() > 0)
            roster.replace(static_cast<int>(gen() % static_cast<unsigned>(roster.count())), line());
        else if (op == 2)
            roster.insert(static_cast<int>(gen() % static_cast<unsigned>(roster.count() + 1)), line());
        else
            roster.insertSorted(line());
    }
    // Gives -1 when every kept reading matches a fresh one, and otherwise the index of the first
    // that does not.
    const auto same = [&] {
        for (int i = 0; i < roster.count(); ++i) {
            const LineReading kept = roster.readingAt(i);
            const LineReading fresh = readLine(roster.at(i));
            if (kept.speedReads != fresh.speedReads || kept.dexterityReads != fresh.dexterityReads
                || kept.speed != fresh.speed || kept.dexterity != fresh.dexterity || kept.nameAt != fresh.nameAt)
                return i;
        }
        int i = 0;
        bool visited = true;
        roster.forEachRead([&](const std::string& text, const LineReading& kept) {
            // Comparing addresses shows that the visit passes the stored line and reading
            // themselves, in roster order, and not copies.
            visited = visited && &text == &roster.at(i) && &kept == &roster.readingAt(i);
            ++i;
        });
        return visited && i == roster.count() ? -1 : i;
    };
    EXPECT_EQ(same(), -1);
    roster.assign(roster.take());
    EXPECT_EQ(same(), -1);
    std::vector<LineReading> readings;
    // Copied out while the lines are still in the roster, since take hands them over in the call
    // below.
    for (int i = 0; i < roster.count(); ++i)
        readings.push_back(roster.readingAt(i));
    roster.assign(roster.take(), readings);
    EXPECT_EQ(same(), -1);
}

TEST(Roster, LongLinesAreCutTo255)
{
    Tracker tracker(std::make_unique<ScriptedRandom>());
    tracker.addLine(std::string(300, 'a'));
    // One character over the limit is cut too, and a line placed by index is cut like one that is
    // added.
    tracker.insertLine(0, std::string(256, 'b'));
    EXPECT_EQ(tracker.lineAt(0).size(), 255U);
    EXPECT_EQ(tracker.lineAt(1).size(), 255U);
}

TEST(Tracker, SeedsOnceAtStart)
{
    struct CountingRandom : RandomSource {
        // The count lives outside because the tracker owns the source through its unique_ptr and
        // the test keeps no handle on it.
        int* seeds;
        explicit CountingRandom(int* s)
            : seeds(s)
        { }
        void seedFromClock() override { ++*seeds; }
        std::uint32_t below(std::uint32_t) override { return 0; }
    };
    int seeds = 0;
    Tracker tracker(std::make_unique<CountingRandom>(&seeds));
    tracker.startTracker();
    tracker.addLine("12 1 a");
    tracker.recompute();
    tracker.nextPhase();
    EXPECT_EQ(seeds, 1);
}

TEST(Tracker, TwoRecomputesMayArrangeTiesDifferently)
{
    Tracker tracker(std::make_unique<SeededRandom>(3));
    tracker.startTracker();
    for (char c = 'A'; c <= 'H'; ++c)
        tracker.addLine(std::string("12 10 ") + c);
    // The set keeps each distinct order once. All eight lines tie on Speed and Dexterity, so more
    // than one entry means that ties are arranged anew at each build.
    std::set<Order> seen;
    for (int i = 0; i < 20; ++i) {
        tracker.recompute();
        seen.insert(tracker.phaseOrder());
    }
    EXPECT_GT(seen.size(), 1U);
}

// The journal keeps an order by its lines without comparing each entry's
// name when the tracker vouches for them: only while the order is a build
// from the roster as it is.
TEST(Tracker, AnOrderNamesItsLinesOnlyWhileTheRosterIsAsBuilt)
{
    Tracker tracker(std::make_unique<SeededRandom>(3));
    tracker.startTracker();
    for (char c = 'A'; c <= 'H'; ++c)
        tracker.addLine(std::string("12 10 ") + c);
    EXPECT_FALSE(tracker.phaseLinesNamed());
    tracker.recompute();
    EXPECT_TRUE(tracker.phaseLinesNamed());
    tracker.nextPhase();
    EXPECT_TRUE(tracker.phaseLinesNamed());
    // Called right after a roster change: the order must no longer be vouched for, and a recompute
    // must bring that back. Each line number then has to lead to the name at the same place in the
    // order.
    const auto check = [&](const char* after) {
        EXPECT_FALSE(tracker.phaseLinesNamed()) << after;
        tracker.recompute();
        EXPECT_TRUE(tracker.phaseLinesNamed()) << after;
        for (std::size_t i = 0; i < tracker.phaseOrder().size(); ++i) {
            const int line = tracker.phaseOrderLines()[i];
            EXPECT_EQ(nameOf(tracker.lineAt(line), tracker.readingAt(line)), tracker.phaseOrder()[i]) << after;
        }
    };
    tracker.insertLine(0, "12 20 Z");
    check("an insert");
    // The number of lines stays the same here, but the name behind an index may have changed, so
    // an edit counts like an insert.
    tracker.replaceLine(3, "12 10 Y");
    check("an edit");
    (void)tracker.deleteLine(1);
    check("a removal");
    // While the turn is out, the tracker has no order to vouch for. Putting it back restores that,
    // because the roster has not changed in between.
    Tracker::TurnState taken = tracker.takeTurn();
    EXPECT_FALSE(tracker.phaseLinesNamed());
    tracker.putTurn(std::move(taken));
    EXPECT_TRUE(tracker.phaseLinesNamed());
}

} // namespace
} // namespace orvanel
