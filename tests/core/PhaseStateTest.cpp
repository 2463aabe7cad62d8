// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "core/CombatAccount.h"
#include "core/Failure.h"
#include "core/RosterLine.h"
#include "core/Tracker.h"
#include "tests/support/ScriptedRandom.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace orvanel {
namespace {

using PhaseState = CombatAccount::PhaseState;

// The steps: "next", or a rule and a name ("acted Bea", "hold Cy", "out Dov").
void play(Tracker& tracker, const std::vector<std::string>& steps)
{
    const auto lineNamed = [&](const std::string& name) {
        for (int i = 0; i < tracker.lineCount(); ++i)
            if (nameOf(tracker.lineAt(i)) == name)
                return i;
        ADD_FAILURE() << "no " << name;
        return 0;
    };
    for (const std::string& step : steps) {
        std::istringstream words(step);
        std::string rule;
        std::string name;
        words >> rule >> name;
        bool applied = true;
        if (rule == "next")
            (void)tracker.nextPhase();
        else if (rule == "acted")
            applied = tracker.markActed(lineNamed(name));
        else if (rule == "hold")
            applied = tracker.hold(lineNamed(name));
        else if (rule == "out")
            applied = tracker.setOut(lineNamed(name), true);
        else if (rule == "abort")
            applied = tracker.abort(lineNamed(name));
        else
            ADD_FAILURE() << "no rule " << rule;
        EXPECT_TRUE(applied) << step;
    }
}

TEST(PhaseState, IsDecidedOnceForEverySentenceOfThePhase)
{
    // Bea acts every phase, Cy (Speed 7) in 2, 4, 6, 7, 9, 11 and 12, Ash
    // (Speed 5) in 3, 5, 8, 10 and 12. The turn stands at phase 12.
    const std::vector<std::string> three = {"12 14 Bea", "7 10 Cy", "5 8 Ash"};
    struct Case {
        const char* what;
        std::vector<std::string> roster;
        std::vector<std::string> steps;
        PhaseState state;
    };
    const Case cases[] = {
        {"all due", three, {}, PhaseState::Due},
        {"one left due", three, {"acted Bea", "acted Cy"}, PhaseState::Due},
        {"all acted", three, {"acted Bea", "acted Cy", "acted Ash"}, PhaseState::AllActed},
        {"the last holds", three, {"acted Bea", "acted Cy", "hold Ash"}, PhaseState::NobodyDue},
        {"the last is out", three, {"acted Bea", "acted Cy", "out Ash"}, PhaseState::NobodyDue},
        {"the last gave it up", three, {"acted Bea", "acted Cy", "abort Ash"}, PhaseState::NobodyDue},
        // Cy holds from phase 2; in phase 3 Bea and Ash act and are done.
        {"one holds from before", three, {"next", "next", "acted Bea", "hold Cy", "next", "acted Bea", "acted Ash"},
            PhaseState::NobodyDue},
        {"the holder took it", three,
            {"next", "next", "acted Bea", "hold Cy", "next", "acted Bea", "acted Ash", "acted Cy"},
            PhaseState::AllActed},
        {"none acts in the phase", {"2 10 Dov"}, {"next"}, PhaseState::NobodyActs},
        {"no roster", {}, {}, PhaseState::NobodyActs},
        {"a line that does not read", {"12 14 Bea", "7 1x Lost"}, {}, PhaseState::NobodyActs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Tracker tracker(std::make_unique<testing::ScriptedRandom>());
        for (const std::string& line : c.roster)
            tracker.addLine(line);
        try {
            tracker.recompute();
        } catch (const Failure&) {
            // A line that does not read leaves the phase without an order.
        }
        play(tracker, c.steps);
        EXPECT_EQ(CombatAccount(tracker).phaseState(), c.state);
    }
}

} // namespace
} // namespace orvanel
