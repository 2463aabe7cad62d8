// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

// The history on its own: which entries it keeps within its limits, and
// where its clean index stands after the oldest went.
#include "session/History.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace orvanel {
namespace {

// An entry of so many lines that notes each step made over it, and fails
// its undo when told to.
class Entry : public HistoryEntry {
public:
    Entry(std::size_t weight, std::vector<std::string>& steps, bool failsUndo = false)
        : HistoryEntry(QStringLiteral("Entry %1").arg(weight))
        , weight_(weight)
        , steps_(steps)
        , failsUndo_(failsUndo)
    { }
    void undo() override
    {
        steps_.push_back("undo " + text().toStdString());
        if (failsUndo_)
            throw std::runtime_error("The recompute failed");
    }
    void redo() override { steps_.push_back("redo " + text().toStdString()); }
    std::size_t weight() const override { return weight_; }

private:
    std::size_t weight_;
    std::vector<std::string>& steps_;
    bool failsUndo_;
};

struct Limits {
    const char* name;
    int entryLimit;
    std::size_t lineBudget;
    std::vector<std::size_t> weights; // pushed one after another
    int savedAfter; // pushes made when the roster was saved
    int count; // then what the history keeps
    int cleanIndex; // -1: the saved state is out of reach
};

void PrintTo(const Limits& limits, std::ostream* out)
{
    *out << limits.name;
}

class HistoryLimits : public ::testing::TestWithParam<Limits> { };

TEST_P(HistoryLimits, TheOldestGoAndTheCleanIndexGoesWithThem)
{
    const Limits& limits = GetParam();
    History history(limits.entryLimit, limits.lineBudget);
    std::vector<std::string> steps;
    // The combat saved as a file at the same point: its mark goes as the
    // clean index goes.
    for (std::size_t i = 0; i < limits.weights.size(); ++i) {
        if (static_cast<int>(i) == limits.savedAfter) {
            history.setClean();
            history.setCombatMark();
        }
        history.push(std::make_unique<Entry>(limits.weights[i], steps));
    }
    if (limits.savedAfter == static_cast<int>(limits.weights.size())) {
        history.setClean();
        history.setCombatMark();
    }

    EXPECT_EQ(history.count(), limits.count);
    EXPECT_EQ(history.index(), limits.count);
    EXPECT_EQ(history.cleanIndex(), limits.cleanIndex);
    // The newest are the ones kept, their lines against the budget.
    std::size_t lines = 0;
    for (int i = 0; i < limits.count; ++i) {
        const std::size_t weight = limits.weights[limits.weights.size() - limits.count + i];
        EXPECT_EQ(history.entry(i).weight(), weight) << i;
        lines += weight;
    }
    EXPECT_EQ(history.lines(), lines);
    // Undone to the start, the history is clean where the save was, and
    // nowhere when that went with the oldest.
    for (int index = history.index(); index >= 0; --index) {
        EXPECT_EQ(history.isClean(), index == limits.cleanIndex) << index;
        EXPECT_EQ(history.atCombatMark(), index == limits.cleanIndex) << index;
        history.undo();
    }
    EXPECT_EQ(steps.size(), static_cast<std::size_t>(limits.count));
}

INSTANTIATE_TEST_SUITE_P(History, HistoryLimits,
    ::testing::Values(Limits{"withinBoth", 100, 10, {3, 3, 3}, 2, 3, 2},
        Limits{"pastTheBudgetTheSaveMovesDown", 100, 10, {4, 4, 4}, 2, 2, 1},
        Limits{"theSaveAtTheFirstDroppedEntryIsLost", 100, 10, {4, 4, 4}, 0, 2, -1},
        Limits{"theSaveJustAfterItStaysAtTheStart", 100, 10, {4, 4, 4}, 1, 2, 0},
        Limits{"severalGoForOneLargeEntry", 100, 10, {2, 2, 2, 2, 9}, 4, 1, 0},
        Limits{"theSaveAmongSeveralGoneIsLost", 100, 10, {2, 2, 2, 2, 9}, 1, 1, -1},
        Limits{"theNewestStaysAloneOverTheBudget", 100, 10, {3, 20}, 2, 1, 1},
        Limits{"pastTheEntryLimit", 3, 100, {1, 1, 1, 1, 1}, 3, 3, 1},
        Limits{"pastTheEntryLimitSavedLast", 3, 100, {1, 1, 1, 1, 1}, 5, 3, 3},
        Limits{"pastTheEntryLimitSaveLost", 3, 100, {1, 1, 1, 1, 1}, 1, 3, -1}),
    [](const ::testing::TestParamInfo<Limits>& row) { return std::string(row.param.name); });

TEST(History, ANewChangeEndsWhatWasUndoneAndASaveAmongIt)
{
    std::vector<std::string> steps;
    // A change that made nothing ends it too, and a save before it stays.
    for (const bool made : {true, false}) {
        History history(100, 100);
        history.push(std::make_unique<Entry>(1, steps));
        history.setClean();
        history.push(std::make_unique<Entry>(2, steps));
        history.push(std::make_unique<Entry>(3, steps));
        history.undo();
        history.undo();
        history.push(made ? std::make_unique<Entry>(4, steps) : nullptr);
        EXPECT_EQ(history.count(), made ? 2 : 1);
        EXPECT_FALSE(history.canRedo());
        EXPECT_EQ(history.cleanIndex(), 1);

        history.push(std::make_unique<Entry>(5, steps));
        history.setClean();
        history.setCombatMark();
        history.undo();
        history.push(nullptr);
        EXPECT_EQ(history.cleanIndex(), -1) << made;
        EXPECT_FALSE(history.isClean());
        // The combat's mark, undone and then overtaken, is gone too: a redo
        // cannot reach it.
        EXPECT_FALSE(history.atCombatMark());
    }
}

TEST(History, APushSetsTheSavedStateWhereItIsTold)
{
    std::vector<std::string> steps;
    History history(100, 100);
    history.push(std::make_unique<Entry>(1, steps), History::Clean::Here);
    EXPECT_EQ(history.cleanIndex(), 1);
    history.push(std::make_unique<Entry>(2, steps));
    EXPECT_EQ(history.cleanIndex(), 1);
    history.push(std::make_unique<Entry>(3, steps), History::Clean::Lost);
    EXPECT_EQ(history.cleanIndex(), -1);
    // Past its limits, the entry pushed is where the saved state is.
    History small(2, 100);
    for (int i = 0; i < 3; ++i)
        small.push(std::make_unique<Entry>(1, steps), History::Clean::Here);
    EXPECT_EQ(small.cleanIndex(), 2);
    EXPECT_TRUE(small.isClean());
}

TEST(History, AStepThatFailsStillCountsAndIsToldBeforeItsFailure)
{
    std::vector<std::string> steps;
    History history(100, 100);
    history.push(std::make_unique<Entry>(1, steps, true));
    std::vector<std::string> told;
    QObject::connect(&history, &History::stepped, [&](bool undone, const HistoryEntry& entry) {
        told.push_back((undone ? "undid " : "redid ") + entry.text().toStdString());
    });
    EXPECT_THROW(history.undo(), std::runtime_error);
    EXPECT_EQ(history.index(), 0);
    EXPECT_EQ(history.redoText(), QStringLiteral("Entry 1"));
    history.redo();
    EXPECT_EQ(history.index(), 1);
    EXPECT_EQ(told, (std::vector<std::string>{"undid Entry 1", "redid Entry 1"}));
    EXPECT_EQ(steps, (std::vector<std::string>{"undo Entry 1", "redo Entry 1"}));
}

} // namespace
} // namespace orvanel
