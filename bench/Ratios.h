// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "bench/Verdict.h"

#include <benchmark/benchmark.h>

#include <map>
#include <string>

namespace orvanel::bench {

// Keeps each benchmark's time per iteration, in seconds, for the ratios
// printed at the end of the run: the median where the run was repeated.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const auto& run : runs) {
            const double seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            if (run.run_type == Run::RT_Iteration || run.aggregate_name == "median") {
                seconds_[run.run_name.str()] = seconds;
                for (const auto& [name, counter] : run.counters)
                    counters_[run.run_name.str() + "." + name] = counter.value;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // The time of the named benchmark ("BM_Recompute/32767"); 0 if it did not run.
    double seconds(const std::string& name) const
    {
        const auto it = seconds_.find(name);
        return it == seconds_.end() ? 0.0 : it->second;
    }

    // A counter the named benchmark set; 0 if it did not run.
    double counter(const std::string& name, const std::string& counter) const
    {
        const auto it = counters_.find(name + "." + counter);
        return it == counters_.end() ? 0.0 : it->second;
    }

private:
    std::map<std::string, double> seconds_;
    std::map<std::string, double> counters_;
};

// Runs the benchmarks the command line names, then prints their figures
// beside their goals.
template <class Print> void runThenPrint(int& argc, char** argv, Print print)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    print(reporter);
    benchmark::Shutdown();
}

} // namespace orvanel::bench
