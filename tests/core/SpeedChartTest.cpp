// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "core/SpeedChart.h"

#include <gtest/gtest.h>

#include <vector>

namespace orvanel {
namespace {

// Checks the chart that says in which of the twelve phases a given Speed acts. This helper asks
// actsInPhase about each phase in turn, so that a whole row can be compared with the written-out
// table. The other tests take the first and last phase across all Speeds, and values off the edges
// of the chart.
std::vector<int> phasesOf(int speed)
{
    std::vector<int> phases;
    for (int phase = 1; phase <= 12; ++phase) {
        if (actsInPhase(speed, phase))
            phases.push_back(phase);
    }
    return phases;
}

TEST(SpeedChart, ChartBySpeed)
{
    // Row 0 is Speed 1, hence the speed - 1 below.
    const std::vector<std::vector<int>> bySpeed = {
        {7},
        {6, 12},
        {4, 8, 12},
        {3, 6, 9, 12},
        {3, 5, 8, 10, 12},
        {2, 4, 6, 8, 10, 12},
        {2, 4, 6, 7, 9, 11, 12},
        {2, 3, 5, 6, 8, 9, 11, 12},
        {2, 3, 4, 6, 7, 8, 10, 11, 12},
        {2, 3, 4, 5, 6, 8, 9, 10, 11, 12},
        {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
        {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
    };
    int entries = 0;
    for (int speed = 1; speed <= 12; ++speed) {
        SCOPED_TRACE(speed);
        const auto phases = phasesOf(speed);
        EXPECT_EQ(phases, bySpeed[speed - 1]);
        EXPECT_EQ(static_cast<int>(phases.size()), speed);
        entries += static_cast<int>(phases.size());
    }
    // A Speed acts as many times as its number, and 1 + 2 + ... + 12 is 78.
    EXPECT_EQ(entries, 78);
}

TEST(SpeedChart, RowsOfPhaseOneAndTwelve)
{
    for (int speed = 1; speed <= 12; ++speed) {
        EXPECT_EQ(actsInPhase(speed, 1), speed == 12) << speed;
        EXPECT_EQ(actsInPhase(speed, 12), speed != 1) << speed;
    }
}

TEST(SpeedChart, OutOfRangeNeverActs)
{
    for (int phase = -1; phase <= 14; ++phase) {
        // The extremes would show an index computed from the Speed before its range is checked.
        for (const int speed : {0, 13, -1, -12, 100, INT32_MIN, INT32_MAX})
            EXPECT_FALSE(actsInPhase(speed, phase)) << speed << " in " << phase;
    }
    for (const int phase : {0, 13, -5})
        for (int speed = 1; speed <= 12; ++speed)
            EXPECT_FALSE(actsInPhase(speed, phase));
}

} // namespace
} // namespace orvanel
