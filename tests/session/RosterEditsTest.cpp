// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "session/RosterEdits.h"
#include "core/Failure.h"
#include "core/Tracker.h"
#include "tests/support/ScriptedRandom.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <fstream>
#include <sstream>

namespace orvanel {
namespace {

using ::testing::HasSubstr;
using ::testing::ThrowsMessage;

using Lines = std::vector<std::string>;

// A roster in phase 12, recomputed once, so that a second recompute shows
// as the previous order becoming the one built before.
class RosterEditsTest : public ::testing::Test {
protected:
    // The lines keep indexes 0, 1 and 2 in the order given, because they sort as text and "12"
    // comes before "2". The recompute builds the phase 12 order Dov, Bea, Ash by falling
    // dexterity; the step to phase 1 makes that the previous order and leaves Bea alone in the
    // order shown.
    RosterEditsTest()
        : tracker_(std::make_unique<testing::ScriptedRandom>())
    {
        for (const char* line : {"12 14 Bea", "2 20 Dov", "5 10 Ash"})
            tracker_.addLine(line);
        tracker_.recompute();
        tracker_.nextPhase(); // phase 1: only Bea acts
    }
    // False straight after the constructor, where the previous order is still Dov, Bea, Ash. One
    // more recompute in phase 1 moves the shown order, Bea alone, into its place. The check
    // therefore only means something while Bea was the whole order before the call under test.
    bool recomputed() const { return tracker_.previousOrder() == Order{"Bea"}; }

    Tracker tracker_;
};

TEST_F(RosterEditsTest, AddPutsTheCharacterInItsSortedPlaceAndRecomputes)
{
    tracker_.resetPhase(); // phase 12: Bea, Dov and Ash act
    addCharacter(tracker_, "Red Knight", 7, 300);
    // Dexterity 300 is held at 255 and does not wrap round to 44, so Red Knight also leads the
    // order below.
    EXPECT_EQ(tracker_.roster().lines(), (Lines{"12 14 Bea", "2 20 Dov", "5 10 Ash", "7 255 Red Knight"}));
    EXPECT_EQ(tracker_.shownOrder(), (Order{"Red Knight", "Dov", "Bea", "Ash"}));
    // The low end is held too: dexterity 0 becomes 1. An empty name is accepted and leaves the
    // line ending in a space, and "1 1 " sorts ahead of "12 14 Bea" because a space comes before
    // "2".
    addCharacter(tracker_, "", 1, 0);
    EXPECT_EQ(tracker_.lineAt(0), "1 1 ");
}

TEST_F(RosterEditsTest, AddToAFullRosterFailsWithoutARecompute)
{
    tracker_.clearLines();
    tracker_.addLines(Lines(Tracker::kMaxLines, "1 1 x"));
    // The call sits in a lambda because ThrowsMessage has to run it itself; it checks both the
    // exception type and the whole message.
    EXPECT_THAT(
        [&] { addCharacter(tracker_, "One more", 7, 14); }, ThrowsMessage<InsertError>("Unable to insert a line"));
    EXPECT_EQ(tracker_.lineCount(), Tracker::kMaxLines);
    EXPECT_FALSE(recomputed());
}

TEST_F(RosterEditsTest, DeleteGoesByIndexAndRecomputesAlsoWithNothingSelected)
{
    deleteCharacter(tracker_, 1);
    EXPECT_EQ(tracker_.roster().lines(), (Lines{"12 14 Bea", "5 10 Ash"}));
    EXPECT_TRUE(recomputed());
    // The first delete already made recomputed() true, so the phase is wound back and stepped
    // again to make it false. Without this the last check would pass even if deleting at -1 did no
    // recompute.
    tracker_.resetPhase();
    tracker_.nextPhase(); // the order before is now Bea and Ash
    deleteCharacter(tracker_, -1);
    EXPECT_EQ(tracker_.lineCount(), 2);
    EXPECT_TRUE(recomputed());
}

TEST_F(RosterEditsTest, ReplaceKeepsTheIndexAndRecomputes)
{
    // Speed 12 lets Dova act in phase 1, and dexterity 30 puts her ahead of Bea with 14, so the
    // new order differs from the previous one and shows that the new values were used.
    replaceCharacter(tracker_, 1, "Dova", 12, 30);
    // Index 1 still, although the line sorts first.
    EXPECT_EQ(tracker_.roster().lines(), (Lines{"12 14 Bea", "12 30 Dova", "5 10 Ash"}));
    EXPECT_TRUE(recomputed());
    EXPECT_EQ(tracker_.shownOrder(), (Order{"Dova", "Bea"}));
}

TEST_F(RosterEditsTest, ReplaceOutsideTheRosterChangesNothing)
{
    // The two indexes lie just outside the valid range 0 to 2. Both run on the same tracker, so
    // the first refusal must leave it untouched for the second to be judged.
    for (const int index : {-1, 3}) {
        EXPECT_THAT([&] { replaceCharacter(tracker_, index, "x", 1, 1); },
            ThrowsMessage<IndexError>("List index out of bounds"));
        EXPECT_EQ(tracker_.roster().lines(), (Lines{"12 14 Bea", "2 20 Dov", "5 10 Ash"}));
        EXPECT_FALSE(recomputed());
    }
}

TEST_F(RosterEditsTest, AChangeStandsWhenTheRecomputeAfterItFails)
{
    // addLine takes a line whose Speed is no number; only the recompute trips over it. It sorts
    // last, so index 1 is still Dov. Each edit below is made first and then throws from its
    // recompute, and the edit is not rolled back: four lines become three.
    tracker_.addLine("x 1 Bad");
    EXPECT_THROW(replaceCharacter(tracker_, 1, "Dov", 4, 4), ConversionError);
    EXPECT_EQ(tracker_.lineAt(1), "4 4 Dov");
    EXPECT_THROW(deleteCharacter(tracker_, 1), ConversionError);
    EXPECT_EQ(tracker_.lineCount(), 3);
}

// A history as the window keeps one: changes made, undone and made again.
struct HistoryCase {
    // Becomes part of the gtest name of the case, so it must be unique and made of letters and
    // digits only.
    const char* name;
    std::vector<std::pair<std::string, Lines>> steps; // what is done, and the roster after it
};

class History : public ::testing::TestWithParam<HistoryCase> { };

// Plays the steps of a case against a small history and compares the whole roster after each one,
// so a wrong undo shows at its own step and not only at the end.
TEST_P(History, UndoAndRedoGiveBackTheRosterLineForLine)
{
    QTemporaryDir dir;
    const FileName file = QFile::encodeName(dir.filePath("other.orv")).toStdString();
    {
        // Binary mode keeps the CR LF as written, and the inner scope closes the file before a
        // load step reads it. The lines are out of order on purpose of the check: the roster after
        // a load is expected sorted, Al before Ivy.
        std::ofstream out(file, std::ios::binary);
        out << "9 9 Ivy\r\n1 1 Al\r\n";
    }
    Tracker tracker(std::make_unique<testing::ScriptedRandom>());
    for (const char* line : {"12 14 Bea", "2 20 Dov", "5 10 Ash"})
        tracker.addLine(line);
    std::vector<RosterChange> done;
    // The number of changes now in effect: those below it can be undone, those from it on redone.
    // Undo steps down before it reads, redo reads before it steps up.
    std::size_t at = 0;
    for (const auto& [step, expected] : GetParam().steps) {
        std::istringstream words(step);
        std::string op;
        words >> op;
        RosterChange change;
        if (op == "undo") {
            undoChange(tracker, done.at(--at));
        } else if (op == "redo") {
            redoChange(tracker, done.at(at++));
        } else {
            int index = 0, speed = 0, dexterity = 0;
            std::string name;
            if (op == "add") {
                words >> speed >> dexterity >> name;
                addCharacter(tracker, name, speed, dexterity, &change);
            } else if (op == "delete") {
                words >> index;
                deleteCharacter(tracker, index, &change);
            } else if (op == "edit") {
                words >> index >> speed >> dexterity >> name;
                replaceCharacter(tracker, index, name, speed, dexterity, &change);
            } else if (op == "load") {
                std::vector<std::string> previous;
                loadCommand(tracker, file, &previous);
                // A load hands back only the old lines, so its change is put together here as a
                // replacement of the whole roster: all lines before out, all lines after in.
                change = {0, std::move(previous), tracker.roster().lines(), {}};
            }
            // Cuts off whatever was undone. In the Mixed case three changes, two undos and a redo
            // leave 2 in effect, so the load drops the undone edit and becomes the third change.
            done.resize(at);
            done.push_back(change);
            ++at;
        }
        EXPECT_EQ(tracker.roster().lines(), expected) << "after " << step;
    }
}

// Must equal the three lines the test above adds, since a full undo is compared with it.
const Lines kStart{"12 14 Bea", "2 20 Dov", "5 10 Ash"};

INSTANTIATE_TEST_SUITE_P(Changes, History,
    ::testing::Values(HistoryCase{"AddUndoRedo",
                          {{"add 7 14 Ann", {"12 14 Bea", "2 20 Dov", "5 10 Ash", "7 14 Ann"}}, {"undo", kStart},
                              {"redo", {"12 14 Bea", "2 20 Dov", "5 10 Ash", "7 14 Ann"}}}},
        HistoryCase{"DeleteKeepsItsPlace", {{"delete 1", {"12 14 Bea", "5 10 Ash"}}, {"undo", kStart}}},
        HistoryCase{"EditInPlace",
            {{"edit 0 3 3 Zed", {"3 3 Zed", "2 20 Dov", "5 10 Ash"}}, {"undo", kStart},
                {"redo", {"3 3 Zed", "2 20 Dov", "5 10 Ash"}}}},
        HistoryCase{"LoadBringsTheRosterBack",
            {{"load", {"1 1 Al", "9 9 Ivy"}}, {"undo", kStart}, {"redo", {"1 1 Al", "9 9 Ivy"}}}},
        HistoryCase{"Mixed",
            {{"delete 0", {"2 20 Dov", "5 10 Ash"}}, {"add 1 1 Cy", {"1 1 Cy", "2 20 Dov", "5 10 Ash"}},
                {"edit 2 4 4 Ash", {"1 1 Cy", "2 20 Dov", "4 4 Ash"}}, {"undo", {"1 1 Cy", "2 20 Dov", "5 10 Ash"}},
                {"undo", {"2 20 Dov", "5 10 Ash"}}, {"redo", {"1 1 Cy", "2 20 Dov", "5 10 Ash"}},
                // A new change after an undo drops what was undone.
                {"load", {"1 1 Al", "9 9 Ivy"}}, {"undo", {"1 1 Cy", "2 20 Dov", "5 10 Ash"}},
                {"undo", {"2 20 Dov", "5 10 Ash"}}, {"undo", kStart}}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(RosterEditsTest, AnUndoRecomputesAsTheChangeDid)
{
    RosterChange change;
    addCharacter(tracker_, "Zed", 12, 30, &change);
    EXPECT_EQ(tracker_.shownOrder(), (Order{"Zed", "Bea"}));
    undoChange(tracker_, change);
    EXPECT_EQ(tracker_.shownOrder(), Order{"Bea"});
    // Zed in the previous order shows that the undo ran a recompute of its own and did not merely
    // put the lines back.
    EXPECT_EQ(tracker_.previousOrder(), (Order{"Zed", "Bea"}));
    // A failed Add changed nothing and tells no change.
    tracker_.addLines(Lines(Tracker::kMaxLines - 3, "1 1 x"));
    // Starts out empty and must still have equal sides after the throw, so that a caller can tell
    // that there is nothing to enter in its history.
    RosterChange none;
    EXPECT_THROW(addCharacter(tracker_, "y", 1, 1, &none), InsertError);
    EXPECT_EQ(none.removed, none.added);
}

} // namespace
} // namespace orvanel
