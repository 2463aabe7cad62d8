// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "core/Random.h"

#include <cstdint>
#include <deque>
#include <stdexcept>
#include <vector>

namespace orvanel::testing {

// Answers draws from a script (0 once the script runs out) and records the
// range of every draw asked for.
class ScriptedRandom final : public RandomSource {
public:
    explicit ScriptedRandom(std::deque<std::uint32_t> script = {}, std::vector<std::uint32_t>* ranges = nullptr)
        : script_(std::move(script))
        , ranges_(ranges)
    { }

    std::uint32_t below(std::uint32_t n) override
    {
        if (ranges_)
            ranges_->push_back(n);
        if (script_.empty())
            return 0;
        const std::uint32_t r = script_.front();
        script_.pop_front();
        if (r >= n)
            throw std::logic_error("scripted draw out of range");
        return r;
    }

private:
    std::deque<std::uint32_t> script_;
    std::vector<std::uint32_t>* ranges_;
};

} // namespace orvanel::testing
