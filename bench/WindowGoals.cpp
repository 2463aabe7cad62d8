// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

// The window bench's figures, each beside its floor and its goal.
#include "bench/Verdict.h"
#include "bench/WindowHarness.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace orvanel::bench {

namespace {

// A step against its floor; with another window open, against its floor
// and a repaint of the visible cells the step changed, whose own cost is
// printed beside it.
struct Goal {
    std::string what;
    std::string benchmark;
    std::string repaint; // the BM_Repaint of the cells it changed; empty: none
    // The same step with no other window open: what the main window's own
    // part costs over its floor stands in the way of the figure beside it.
    std::string alone = {};
    double goal = 1.5;
};

const char* const kBeside[] = {"", ", Turn Chart open", ", Players' View open (1920 x 1080)"};

std::string repaintOf(int beside, int board = KWithChart)
{
    if (beside == Chart)
        return "BM_Repaint/" + std::to_string(board);
    if (beside == PlayersShown)
        return "BM_Repaint/" + std::to_string(KWithPlayersView);
    return "";
}

std::string aloneOf(const std::string& name, int beside)
{
    return beside == Alone ? "" : name + "/" + std::to_string(Alone);
}

// The phase steps, the toggle and the roster commands, each alone and with
// each other window open.
void addSteps(std::vector<Goal>& goals)
{
    const char* const floor = " vs the tracker's step + a plain list";
    for (int beside = Alone; beside <= PlayersShown; ++beside) {
        const std::string at = "/" + std::to_string(beside);
        goals.push_back({std::string("Next Phase") + floor + kBeside[beside], "BM_NextPhase" + at, repaintOf(beside),
            aloneOf("BM_NextPhase", beside)});
        goals.push_back({std::string("Reset") + floor + kBeside[beside], "BM_Reset" + at, repaintOf(beside),
            aloneOf("BM_Reset", beside)});
        // The board shows no order: the toggle changes nothing on it.
        goals.push_back({std::string("the toggle (a click)") + floor + kBeside[beside], "BM_Toggle" + at, "",
            aloneOf("BM_Toggle", beside)});
    }
    const char* commands[] = {"Add", "Delete", "Make Edit"};
    const char* stages[] = {"", "Undo of ", "Redo of "};
    for (int beside = Alone; beside <= PlayersShown; ++beside)
        for (int c = 0; c < 3; ++c)
            for (int s = 0; s < 3; ++s) {
                const std::string name = "BM_RosterCommand/" + std::to_string(c) + "/" + std::to_string(s);
                goals.push_back(
                    {std::string(stages[s]) + commands[c] + " vs the change + a plain list" + kBeside[beside],
                        name + "/" + std::to_string(beside), repaintOf(beside), aloneOf(name, beside)});
            }
}

// Load, a mark and a hold: on the board a mark changes two rows, a hold
// every row in view.
void addRules(std::vector<Goal>& goals)
{
    goals.push_back({"Load through the button vs read + split + sort", "BM_Load/0", ""});
    goals.push_back({"Load, Turn Chart open", "BM_Load/1", repaintOf(Chart), "BM_Load/0"});
    const char* rules[] = {"Acted", "Hold"};
    for (int beside = Alone; beside <= PlayersShown; ++beside)
        for (int rule = 0; rule < 2; ++rule) {
            const std::string name = "BM_CombatRule/" + std::to_string(rule);
            goals.push_back({std::string(rules[rule]) + " vs the rule + a plain list's row" + kBeside[beside],
                name + "/" + std::to_string(beside), repaintOf(beside, rule == 0 ? KBoardRows : KBoardWhole),
                aloneOf(name, beside)});
        }
}

void printGoal(const RatioReporter& reporter, const Goal& g)
{
    const double step = reporter.counter(g.benchmark, "step_ms");
    const double floor = reporter.counter(g.benchmark, "floor_ms");
    if (step == 0)
        return; // not run (a filter left it out)
    const double repaint = g.repaint.empty() ? 0.0 : 1e3 * reporter.seconds(g.repaint);
    const double value = step / (floor + repaint);
    std::printf("  %-70s %6.2f  goal <= %.1f  %-6s  (%.2f ms against %.2f ms", g.what.c_str(), value, g.goal,
        verdict(value <= g.goal), step, floor);
    if (!g.repaint.empty())
        std::printf(" + repaint %.2f ms", repaint);
    if (!g.alone.empty())
        std::printf("; alone %.2f ms over its floor",
            reporter.counter(g.alone, "step_ms") - reporter.counter(g.alone, "floor_ms"));
    std::printf(")\n");
}

// A start restoring a journal and one naming its file, against an empty
// start and a Load of that file.
void printStarts(const RatioReporter& reporter)
{
    const double load = 1e3 * reporter.seconds("BM_Start/0");
    const double restore = 1e3 * reporter.seconds("BM_Start/1");
    const double floor = 1e3 * reporter.seconds("BM_Start/2");
    std::printf("  %-70s %6.2f  goal <= 1.3  %s  (%.1f ms against %.1f ms)\n",
        "Start restoring a full roster's journal vs start loading its file", restore / load,
        verdict(restore <= 1.3 * load), restore, load);
    std::printf("  %-70s %6.2f  goal <= 1.0  %s  (%.1f ms against %.1f ms)\n",
        "Start restoring it vs an empty start and a Load of its file", restore / floor, verdict(restore <= floor),
        restore, floor);
    std::printf("  %-70s %6.2f  goal <= 1.3  %s  (%.1f ms against %.1f ms)\n",
        "Start with its file named vs an empty start and a Load of it", load / floor, verdict(load <= 1.3 * floor),
        load, floor);
}

void printJournal(const RatioReporter& reporter)
{
    std::printf("\nThe session's journal:\n");
    const char* kinds[] = {"Journal of a mark, 10 lines, on the window's thread",
        "Journal of a mark, full roster, on the window's thread", "Journal of Next Phase, full roster",
        "Journal of an Add, full roster", "Journal of a Delete, full roster", "Journal of the toggle, full roster",
        "Journal of Reset, full roster", "Journal of Make Edit, full roster",
        "Journal of a Load, full roster (the whole record)"};
    for (int kind = 0; kind < 9; ++kind) {
        const std::string name = "BM_JournalRecord/" + std::to_string(kind);
        const double ms = reporter.counter(name, "record_ms");
        const double change = reporter.counter(name, "change_ms");
        std::printf("  %-70s %6.2f ms  goal <= 0.5 ms  %-6s  (%.0f %% of the step's %.2f ms)\n", kinds[kind], ms,
            verdict(ms <= 0.5), 100.0 * ms / std::max(ms + change, 1e-9), ms + change);
    }
    const double write = 1e3 * reporter.seconds("BM_JournalWrite");
    std::printf("  %-70s %6.2f ms  off the window's thread; + 100 ms gathering <= 500 ms  %s\n",
        "Writing a full roster's record, synced", write, verdict(write + 100 <= 500));
    printStarts(reporter);
}

} // namespace

void printRatios(const RatioReporter& reporter)
{
    std::vector<Goal> goals;
    addSteps(goals);
    addRules(goals);
    std::printf("\nA full roster (%d lines, shuffled), each step timed until the application is idle again,\n"
                "against its floor in the same loop: the same change on a bare tracker and a plain Qt list\n"
                "of the order it shows, refilled, laid out and painted in a window of the same size; with\n"
                "another window open, also a repaint of the cells in view that the step changed:\n",
        kFull);
    for (const Goal& g : goals)
        printGoal(reporter, g);
    std::printf("  %-70s %6.2f ms  (a figure with no floor and no goal)\n", "Opening Edit Characters, settled",
        1e3 * reporter.seconds("BM_OpenEditCharacters"));
    printJournal(reporter);
    const double rss = reporter.counter("BM_HistoryMemory/iterations:1", "rss_mb");
    std::printf("  %-70s %6.1f MB  goal <= 80  %s  (grew %.1f MB)\n",
        "The bench's own memory after 100 Loads (the program's: bench-keys)", rss, verdict(rss <= 80),
        reporter.counter("BM_HistoryMemory/iterations:1", "grown_mb"));
}

} // namespace orvanel::bench
