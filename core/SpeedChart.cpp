// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "core/SpeedChart.h"

#include <array>
#include <cstdint>

namespace orvanel {

namespace {

// One bit per Speed (bit s for Speed s) for each phase 1..12.
constexpr std::uint16_t row(std::initializer_list<int> speeds)
{
    std::uint16_t bits = 0;
    for (const int s : speeds)
        bits = static_cast<std::uint16_t>(bits | (1U << s));
    return bits;
}

// One row a phase, as the chart is read.
// clang-format off
constexpr std::array<std::uint16_t, kPhases + 1> kChart = {
    0,
    row({12}),
    row({6, 7, 8, 9, 10, 11, 12}),
    row({4, 5, 8, 9, 10, 11, 12}),
    row({3, 6, 7, 9, 10, 11, 12}),
    row({5, 8, 10, 11, 12}),
    row({2, 4, 6, 7, 8, 9, 10, 11, 12}),
    row({1, 7, 9, 11, 12}),
    row({3, 5, 6, 8, 9, 10, 11, 12}),
    row({4, 7, 8, 10, 11, 12}),
    row({5, 6, 9, 10, 11, 12}),
    row({7, 8, 9, 10, 11, 12}),
    row({2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}),
};
// clang-format on

} // namespace

bool actsInPhase(std::int32_t speed, int phase)
{
    if (phase < 1 || phase > kPhases || speed < 1 || speed > kPhases)
        return false;
    return (kChart[static_cast<std::size_t>(phase)] >> speed) & 1U;
}

} // namespace orvanel
