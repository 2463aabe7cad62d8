// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

// A full roster with counters on every line, as a session and as a bare
// tracker in the same state, a selection of rows spread over it, and how a
// step and its floor are reported: what the benches of many rows share.
#include "core/Combat.h"
#include "core/Random.h"
#include "core/Tracker.h"
#include "session/Session.h"
#include "tests/support/SessionProbe.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace orvanel::bench {

using Clock = std::chrono::steady_clock;

inline void giveCounters(Tracker& tracker, const std::vector<Counter>& counters)
{
    for (int line = 0; line < tracker.lineCount(); ++line)
        tracker.setCounters(line, counters);
}

inline std::unique_ptr<Session> fullSession(const std::vector<std::string>& lines, const std::vector<Counter>& counters)
{
    auto session = std::make_unique<Session>(std::make_unique<SeededRandom>(7));
    session->start(std::nullopt);
    testing::mutableTracker(*session).addLines(lines);
    testing::mutableTracker(*session).recompute();
    giveCounters(testing::mutableTracker(*session), counters);
    return session;
}

inline std::unique_ptr<Tracker> fullTracker(const std::vector<std::string>& lines, const std::vector<Counter>& counters)
{
    auto tracker = std::make_unique<Tracker>(std::make_unique<SeededRandom>(7));
    tracker->addLines(lines);
    tracker->recompute();
    giveCounters(*tracker, counters);
    return tracker;
}

// So many rows spread over the roster, as a selection made by hand is.
inline std::vector<int> selected(int count)
{
    std::vector<int> lines;
    lines.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        lines.push_back(i * (Tracker::kMaxLines / count));
    return lines;
}

inline double seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

inline void report(benchmark::State& state, double step, double floor, int rounds)
{
    state.counters["step_ms"] = 1e3 * step / rounds;
    state.counters["floor_ms"] = 1e3 * floor / rounds;
    state.counters["ratio"] = floor > 0 ? step / floor : 0;
}

} // namespace orvanel::bench
