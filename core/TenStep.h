// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>

namespace orvanel {

// The x10 arrows beside the number boxes: each moves the value by ten only
// where the test below holds, which keeps the result within the box.
struct TenStep {
    std::int32_t upBelow; // up acts for values below this
    std::int32_t downAbove; // down acts for values above this
};

inline constexpr TenStep kAddSpeedStep{3, 10}; // 1 <-> 11, 2 <-> 12
inline constexpr TenStep kEditSpeedStep{3, 11}; // 11 stays; 12 -> 2
inline constexpr TenStep kDexterityStep{246, 10};

inline std::int32_t tenUp(std::int32_t value, TenStep step)
{
    return value < step.upBelow ? value + 10 : value;
}

inline std::int32_t tenDown(std::int32_t value, TenStep step)
{
    return value > step.downAbove ? value - 10 : value;
}

} // namespace orvanel
