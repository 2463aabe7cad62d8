// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "core/Random.h"

#include <chrono>

namespace orvanel {

namespace {

// Draws uniform numbers from a Mersenne Twister; the range is closed, so n must be at least 1, as
// 0 would wrap to the full 32-bit range.
std::uint32_t uniform(std::mt19937& engine, std::uint32_t n)
{
    return std::uniform_int_distribution<std::uint32_t>(0, n - 1)(engine);
}

} // namespace

void ClockRandom::seedFromClock()
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    // The engine keeps the count's low 32 bits, which change fastest.
    engine_.seed(
        static_cast<std::mt19937::result_type>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
}

std::uint32_t ClockRandom::below(std::uint32_t n)
{
    return uniform(engine_, n);
}

std::uint32_t SeededRandom::below(std::uint32_t n)
{
    return uniform(engine_, n);
}

} // namespace orvanel
