// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>
#include <random>

namespace orvanel {

// Where the tie shuffle gets its numbers. The program seeds one generator
// from the clock at start; tests put a scripted or seeded one in its place.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    // Called once, when the tracker starts.
    virtual void seedFromClock() { }
    // A uniform integer in 0..n-1, for n of 1 or more.
    virtual std::uint32_t below(std::uint32_t n) = 0;
};

class ClockRandom final : public RandomSource {
public:
    void seedFromClock() override;
    std::uint32_t below(std::uint32_t n) override;

private:
    std::mt19937 engine_;
};

// A fixed-seed generator for reproducible runs.
class SeededRandom final : public RandomSource {
public:
    explicit SeededRandom(std::uint32_t seed)
        : engine_(seed)
    { }
    std::uint32_t below(std::uint32_t n) override;

private:
    std::mt19937 engine_;
};

} // namespace orvanel
