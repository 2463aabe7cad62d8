// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "core/PhaseOrder.h"
#include "core/Failure.h"
#include "core/Random.h"
#include "core/Roster.h"
#include "core/RosterLine.h"
#include "core/SpeedChart.h"
#include "tests/support/ScriptedRandom.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>

namespace orvanel {
namespace {

using testing::ScriptedRandom;

const Roster kFour = {"12 14 Bea", "2 20 Dov", "5 10 Ash", "7 10 Cy"};

std::string failureOf(const Roster& roster, int phase)
{
    ScriptedRandom random;
    try {
        buildPhaseOrder(roster, phase, random);
    } catch (const ConversionError& e) {
        return e.what();
    }
    return "built";
}

struct PhaseCase {
    int phase;
    Order order;
};

class FourLineRoster : public ::testing::TestWithParam<PhaseCase> { };

TEST_P(FourLineRoster, OrdersByDexterityWithOneDrawPerActor)
{
    std::vector<std::uint32_t> ranges;
    ScriptedRandom random({}, &ranges);
    const Order order = buildPhaseOrder(kFour, GetParam().phase, random);
    EXPECT_EQ(order, GetParam().order);
    EXPECT_EQ(ranges.size(), order.size());
}

INSTANTIATE_TEST_SUITE_P(Phases, FourLineRoster,
    // Draws of 0 keep each tie in roster order.
    ::testing::Values(PhaseCase{12, {"Dov", "Bea", "Ash", "Cy"}}, PhaseCase{7, {"Bea", "Cy"}}, PhaseCase{1, {"Bea"}},
        PhaseCase{6, {"Dov", "Bea", "Cy"}}, PhaseCase{5, {"Bea", "Ash"}}));

TEST(PhaseOrder, ShuffleSwapsEachPositionWithOneNotYetPlaced)
{
    std::vector<std::uint32_t> ranges;
    // Dov and Bea draw 0; the tie of Ash and Cy draws 1 (Cy to the front), then 0.
    ScriptedRandom random({0, 0, 1, 0}, &ranges);
    EXPECT_EQ(buildPhaseOrder(kFour, 12, random), (Order{"Dov", "Bea", "Cy", "Ash"}));
    EXPECT_EQ(ranges, (std::vector<std::uint32_t>{1, 1, 2, 1}));

    // Three-way tie A B C with draws 2, 1, 0: swap(0,2) CBA, swap(1,2) CAB.
    const Roster three = {"12 5 A", "12 5 B", "12 5 C"};
    ranges.clear();
    ScriptedRandom script({2, 1, 0}, &ranges);
    std::vector<int> lines;
    EXPECT_EQ(buildPhaseOrder(three, 1, script, &lines), (Order{"C", "A", "B"}));
    EXPECT_EQ(ranges, (std::vector<std::uint32_t>{3, 2, 1}));
    // Each entry keeps the roster index of its line through the shuffle.
    EXPECT_EQ(lines, (std::vector<int>{2, 0, 1}));
}

TEST(PhaseOrder, EveryArrangementOfAFourWayTieComesFromExactlyOneDrawSequence)
{
    const Roster tie = {"12 10 A", "12 10 B", "12 10 C", "12 10 D"};
    std::set<Order> seen;
    for (std::uint32_t a = 0; a < 4; ++a)
        for (std::uint32_t b = 0; b < 3; ++b)
            for (std::uint32_t c = 0; c < 2; ++c) {
                ScriptedRandom random({a, b, c, 0});
                seen.insert(buildPhaseOrder(tie, 12, random));
            }
    // 24 sequences of equally likely draws, 24 different orders: each order
    // is equally likely.
    EXPECT_EQ(seen.size(), 24U);
}

// Pearson's chi-squared statistic of the orders a seeded generator draws for
// a tie, against every order being equally likely.
double tieChiSquared(const Roster& tie, int builds, std::size_t orders)
{
    SeededRandom random(20261223);
    std::map<Order, int> counts;
    for (int i = 0; i < builds; ++i)
        ++counts[buildPhaseOrder(tie, 12, random)];
    EXPECT_EQ(counts.size(), orders);
    const double expected = static_cast<double>(builds) / static_cast<double>(orders);
    double chi = 0;
    for (const auto& [order, count] : counts)
        chi += (count - expected) * (count - expected) / expected;
    return chi;
}

TEST(PhaseOrder, TiesOfThreeAndFourComeOutInEveryOrderEquallyOften)
{
    // The bounds are chi-squared's 0.1% points for 5 and 23 degrees of
    // freedom; the old draw over the whole group scored in the thousands.
    EXPECT_LT(tieChiSquared({"12 7 A", "12 7 B", "12 7 C"}, 60000, 6), 20.52);
    EXPECT_LT(tieChiSquared({"12 7 A", "12 7 B", "12 7 C", "12 7 D"}, 120000, 24), 49.73);
}

TEST(PhaseOrder, AnyDexterityValueTakesPart)
{
    const Roster roster = {"12 0 Zero", "12 -3 Minus", "12 5 Five", "12 300 Big"};
    ScriptedRandom random;
    EXPECT_EQ(buildPhaseOrder(roster, 3, random), (Order{"Big", "Five", "Zero", "Minus"}));
}

TEST(PhaseOrder, EmptyAndIdleRostersDrawNothing)
{
    std::vector<std::uint32_t> ranges;
    ScriptedRandom random({}, &ranges);
    EXPECT_TRUE(buildPhaseOrder(Roster{}, 12, random).empty());
    EXPECT_TRUE(buildPhaseOrder(Roster{"1 10 Slow", "13 10 Odd", "0 5 None"}, 12, random).empty());
    EXPECT_TRUE(ranges.empty());
}

TEST(PhaseOrder, NamelessActorGivesAnEmptyName)
{
    ScriptedRandom random;
    EXPECT_EQ(buildPhaseOrder(Roster{"7 14"}, 7, random), Order{""});
    EXPECT_EQ(buildPhaseOrder(Roster{"7 14  Bob"}, 7, random), Order{" Bob"});
}

TEST(PhaseOrder, FailuresComeSpeedsFirstThenDexterityInRosterOrder)
{
    // Speed x fails every phase, even where nobody acts.
    EXPECT_EQ(failureOf({"x 10 Bob"}, 1), "'' is not a valid integer value");
    EXPECT_EQ(failureOf({"7 1O Bob"}, 7), "'1O' is not a valid integer value");
    EXPECT_EQ(failureOf({"7 1O Bob"}, 1), "built");
    // A later bad Speed wins over an earlier bad Dexterity.
    EXPECT_EQ(failureOf({"12 1O A", "12 2x B", "x 5 C"}, 12), "'' is not a valid integer value");
    EXPECT_EQ(failureOf({"12 5 A", "12 1O B", "12 2x C"}, 12), "'1O' is not a valid integer value");
    EXPECT_EQ(failureOf({"7"}, 7), "'' is not a valid integer value");
}

TEST(PhaseOrder, FailedBuildDrawsNothingAndLeavesNoTrace)
{
    std::vector<std::uint32_t> ranges;
    ScriptedRandom random({}, &ranges);
    Roster roster = {"12 14 Bea", "12 1O Bad", "12 10 Ash"};
    EXPECT_THROW(buildPhaseOrder(roster, 12, random), ConversionError);
    EXPECT_TRUE(ranges.empty());
    roster.erase(1);
    EXPECT_EQ(buildPhaseOrder(roster, 12, random), (Order{"Bea", "Ash"}));
}

} // namespace
} // namespace orvanel

namespace orvanel {
namespace {

// The order built pass by pass: find the highest Dexterity, gather its
// actors in list order, shuffle them, append; the slow way, for comparison.
Order passByPass(const Roster& roster, int phase, RandomSource& random)
{
    std::vector<std::string> actors;
    roster.forEach([&](const std::string& line) {
        if (actsInPhase(speedOf(line), phase))
            actors.emplace_back(afterFirstSpace(line));
    });
    std::vector<std::string> order;
    while (!actors.empty()) {
        const auto dexterity = [](const std::string& actor) { return toInteger(firstField(actor)); };
        std::int32_t highest = dexterity(actors.front());
        for (const auto& a : actors)
            highest = std::max(highest, dexterity(a));
        std::vector<std::string> group;
        for (auto it = actors.begin(); it != actors.end();) {
            if (dexterity(*it) == highest) {
                group.emplace_back(afterFirstSpace(*it));
                it = actors.erase(it);
            } else {
                ++it;
            }
        }
        const auto n = static_cast<std::uint32_t>(group.size());
        for (std::uint32_t i = 0; i < n; ++i)
            std::swap(group[i], group[i + random.below(n - i)]);
        order.insert(order.end(), group.begin(), group.end());
    }
    return Order(order);
}

class MatchesPassByPass : public ::testing::TestWithParam<int> { };

TEST_P(MatchesPassByPass, OnLargeRostersOfEverySpread)
{
    // Spreads below and above what the fast sort counts, and huge values.
    const int spread = GetParam();
    std::mt19937 gen(static_cast<std::uint32_t>(spread));
    Roster roster;
    for (int i = 0; i < 3000; ++i) {
        const auto dexterity = static_cast<std::int32_t>(gen() % static_cast<std::uint32_t>(spread)) - spread / 3;
        roster.insert(i, makeRosterLine(static_cast<std::int32_t>(gen() % 14), dexterity, "n" + std::to_string(i)));
    }
    for (const int phase : {1, 6, 12}) {
        SeededRandom fast(9);
        SeededRandom slow(9);
        EXPECT_EQ(buildPhaseOrder(roster, phase, fast), passByPass(roster, phase, slow)) << "phase " << phase;
    }
}

INSTANTIATE_TEST_SUITE_P(Spreads, MatchesPassByPass, ::testing::Values(1, 3, 255, 4096, 5000, 2000000000));

} // namespace
} // namespace orvanel
