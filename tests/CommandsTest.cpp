// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "files/Commands.h"
#include "core/Failure.h"
#include "core/Tracker.h"
#include "tests/Expect.h"
#include "tests/ScriptedRandom.h"

#include <gtest/gtest.h>

namespace orvanel {
namespace {

using Lines = std::vector<std::string>;

// A roster in phase 12, recomputed once, so that a second recompute shows
// as the previous order becoming the one built before.
class CommandsTest : public ::testing::Test {
protected:
    // The lines are given in text order, so indices 0, 1 and 2 are Bea, Dov and Ash. The recompute
    // in phase 12 builds an order of all three; the step to phase 1 builds Bea alone and makes the
    // order of three the previous one.
    CommandsTest()
        : tracker(std::make_unique<testing::ScriptedRandom>())
    {
        for (const char* line : {"12 14 Bea", "2 20 Dov", "5 10 Ash"})
            tracker.AddLine(line);
        tracker.Recompute();
        tracker.NextPhase(); // phase 1: only Bea acts
    }
    // Turns true when a recompute in phase 1 moves Bea alone into the previous order; until then
    // that order still holds three names.
    bool Recomputed() const { return tracker.PreviousOrder() == Order{"Bea"}; }

    Tracker tracker;
};

TEST_F(CommandsTest, AddPutsTheCharacterInItsSortedPlaceAndRecomputes)
{
    tracker.ResetPhase(); // phase 12: Bea, Dov and Ash act
    // Dexterity 300 is stored as 255, which puts Red Knight ahead of 20, 14 and 10.
    AddCharacter(tracker, 7, 300, "Red Knight");
    EXPECT_EQ(tracker.Roster().Lines(), (Lines{"12 14 Bea", "2 20 Dov", "5 10 Ash", "7 255 Red Knight"}));
    EXPECT_EQ(tracker.ShownOrder(), (Order{"Red Knight", "Dov", "Bea", "Ash"}));
    // Dexterity 0 is raised to 1, and the empty name leaves a line that ends in a space. It sorts
    // first, hence index 0.
    AddCharacter(tracker, 1, 0, "");
    EXPECT_EQ(tracker.LineAt(0), "1 1 ");
}

TEST_F(CommandsTest, AddToAFullRosterFailsWithoutARecompute)
{
    tracker.ClearLines();
    tracker.AddLines(Lines(Tracker::kMaxLines, "1 1 x"));
    EXPECT_THROW_MSG(AddCharacter(tracker, 7, 14, "One more"), InsertError, "Unable to insert a line");
    EXPECT_EQ(tracker.LineCount(), Tracker::kMaxLines);
    EXPECT_FALSE(Recomputed());
}

TEST_F(CommandsTest, DeleteGoesByIndexAndRecomputesAlsoWithNothingSelected)
{
    DeleteCharacter(tracker, 1);
    EXPECT_EQ(tracker.Roster().Lines(), (Lines{"12 14 Bea", "5 10 Ash"}));
    EXPECT_TRUE(Recomputed());
    // Back to phase 12 and on again, so that the previous order is no longer Bea alone and the
    // last check cannot pass on the first delete's recompute.
    tracker.ResetPhase();
    tracker.NextPhase(); // the order before is now Bea and Ash
    DeleteCharacter(tracker, -1);
    EXPECT_EQ(tracker.LineCount(), 2);
    EXPECT_TRUE(Recomputed());
}

TEST_F(CommandsTest, ReplaceKeepsTheIndexAndRecomputes)
{
    ReplaceCharacter(tracker, 1, 12, 30, "Dova");
    // Index 1 still, although the line sorts first.
    EXPECT_EQ(tracker.Roster().Lines(), (Lines{"12 14 Bea", "12 30 Dova", "5 10 Ash"}));
    EXPECT_TRUE(Recomputed());
    EXPECT_EQ(tracker.ShownOrder(), (Order{"Dova", "Bea"}));
}

TEST_F(CommandsTest, ReplaceOutsideTheRosterChangesNothing)
{
    // The indices just outside the valid 0 to 2.
    for (const int index : {-1, 3}) {
        EXPECT_THROW_MSG(ReplaceCharacter(tracker, index, 1, 1, "x"), IndexError, "List index out of bounds");
        EXPECT_EQ(tracker.Roster().Lines(), (Lines{"12 14 Bea", "2 20 Dov", "5 10 Ash"}));
        EXPECT_FALSE(Recomputed());
    }
}

TEST_F(CommandsTest, AChangeStandsWhenTheRecomputeAfterItFails)
{
    // A speed of x does not convert, so a recompute throws from here on. The line sorts last and
    // Dov keeps index 1.
    tracker.AddLine("x 1 Bad");
    EXPECT_THROW(ReplaceCharacter(tracker, 1, 4, 4, "Dov"), ConversionError);
    EXPECT_EQ(tracker.LineAt(1), "4 4 Dov");
    EXPECT_THROW(DeleteCharacter(tracker, 1), ConversionError);
    EXPECT_EQ(tracker.LineCount(), 3);
}

} // namespace
} // namespace orvanel
