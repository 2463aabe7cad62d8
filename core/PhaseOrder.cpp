// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "core/PhaseOrder.h"

#include "core/Random.h"
#include "core/Roster.h"
#include "core/RosterLine.h"
#include "core/SpeedChart.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <utility>

namespace orvanel {

namespace {

struct Actor {
    std::int32_t dexterity;
    std::string_view name;
    int line; // its index in the roster
};

// Stable, highest first. Dexterity values usually span a few hundred, where
// counting them beats comparing; any other spread takes a merge sort.
void sortByDexterity(std::vector<Actor>& actors)
{
    constexpr std::int64_t kCountingSpan = 4096;
    const auto higher = [](const Actor& a, const Actor& b) { return a.dexterity > b.dexterity; };
    if (actors.size() >= 64) {
        const auto [high, low] = std::minmax_element(actors.begin(), actors.end(), higher);
        const std::int64_t top = high->dexterity;
        const std::int64_t span = top - low->dexterity + 1;
        if (span <= kCountingSpan) {
            // Slot k holds Dexterity top - k, so the highest come first.
            std::vector<std::size_t> start(static_cast<std::size_t>(span) + 1, 0);
            for (const Actor& a : actors)
                ++start[static_cast<std::size_t>(top - a.dexterity) + 1];
            for (std::size_t k = 1; k < start.size(); ++k)
                start[k] += start[k - 1];
            std::vector<Actor> sorted(actors.size());
            for (const Actor& a : actors)
                sorted[start[static_cast<std::size_t>(top - a.dexterity)]++] = a;
            actors.swap(sorted);
            return;
        }
    }
    std::stable_sort(actors.begin(), actors.end(), higher);
}

} // namespace

Order buildPhaseOrder(const Roster& roster, int phase, RandomSource& random, std::vector<int>* lines)
{
    // Every Speed is read, acting or not, so a bad one fails every phase;
    // the roster has read each line once, as it came in.
    struct Acting {
        const std::string* line;
        const LineReading* reading;
        int index;
    };
    std::vector<Acting> acting;
    int index = 0;
    roster.forEachRead([&](const std::string& line, const LineReading& reading) {
        (void)speedOf(line, reading);
        if (reading.actsIn(phase))
            acting.push_back({&line, &reading, index});
        ++index;
    });

    std::vector<Actor> actors;
    actors.reserve(acting.size());
    std::size_t nameBytes = 0;
    for (const Acting& a : acting) {
        actors.push_back({dexterityOf(*a.line, *a.reading), nameOf(*a.line, *a.reading), a.index});
        nameBytes += actors.back().name.size();
    }

    // Highest Dexterity first; a stable sort keeps each tie group in roster
    // order, which is where its shuffle starts from.
    sortByDexterity(actors);

    for (std::size_t start = 0; start < actors.size();) {
        std::size_t end = start + 1;
        while (end < actors.size() && actors[end].dexterity == actors[start].dexterity)
            ++end;
        const auto n = static_cast<std::uint32_t>(end - start);
        // Each position in turn swaps with one of those not yet placed
        // (itself included), so every order of the tie is equally likely;
        // one draw per member, a group of one included.
        for (std::uint32_t i = 0; i < n; ++i) {
            const std::uint32_t r = i + random.below(n - i);
            if (r != i)
                std::swap(actors[start + i], actors[start + r]);
        }
        start = end;
    }

    // The names are copied once, shuffled, into one buffer.
    Order order;
    order.reserve(actors.size(), nameBytes);
    for (const Actor& actor : actors)
        order.push_back(actor.name);
    if (lines) {
        lines->clear();
        lines->reserve(actors.size());
        for (const Actor& actor : actors)
            lines->push_back(actor.line);
    }
    return order;
}

} // namespace orvanel
