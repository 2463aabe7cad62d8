// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "core/Combat.h"
#include "core/PhaseOrder.h"
#include "core/Roster.h"
#include "core/RosterLine.h"
#include "core/SpeedChart.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace orvanel {

class RandomSource;

// Told of every change of the roster lines, before and after it, so that a
// list over them can keep its views in step. Indices are those of the
// roster at the time of the call.
class RosterObserver {
public:
    virtual ~RosterObserver() = default;
    virtual void onLinesAboutToBeInserted(int first, int last) = 0;
    virtual void onLinesInserted(int first, int last) = 0;
    virtual void onLinesAboutToBeRemoved(int first, int last) = 0;
    virtual void onLinesRemoved(int first, int last) = 0;
    virtual void onLineReplaced(int index) = 0;
    virtual void onRosterAboutToBeReset() = 0;
    virtual void onRosterReset() = 0;
};

// The state of the turn: the roster, the phase, the order built for it, the
// order built before, and which of the two the order list shows.
class Tracker {
public:
    static constexpr int kMaxLines = kMaxRosterLines;

    // Without a source the tracker draws from a clock-seeded generator. No
    // default argument: its temporary would need the whole RandomSource in
    // every file that makes a tracker.
    Tracker();
    explicit Tracker(std::unique_ptr<RandomSource> random);
    ~Tracker();
    Tracker(const Tracker&) = delete;
    Tracker& operator=(const Tracker&) = delete;

    // Roster operations; none of them recomputes.
    // Returns the index the line took.
    int addLine(std::string line);
    // A new line at index with this combatant (Undo of a Delete brings its
    // combat state back).
    void insertLine(int index, std::string line, Combatant combatant);
    // The same as AddLine for each line in turn, faster on an empty roster.
    void addLines(std::vector<std::string> lines);
    void insertLine(int index, std::string line);
    // Puts these lines in the roster's place, in this order, at once (Undo
    // and Redo of a Load). Throws InsertError, roster untouched, for more
    // than the roster takes.
    void assignLines(std::vector<std::string> lines);
    // The same, giving back the lines it replaced, moved rather than copied.
    std::vector<std::string> swapLines(std::vector<std::string> lines);
    // The same with each line's reading, as SortRosterLines gives them, so
    // that no line is read again (none, or not one for each line: each line
    // is read here).
    std::vector<std::string> swapLines(std::vector<std::string> lines, const std::vector<LineReading>& readings);
    // Puts line in the place of the line at index, keeping its index even
    // where it sorts elsewhere. Throws IndexError, roster untouched, for an
    // index outside the roster; it can never lose the old line.
    void replaceLine(int index, std::string line);
    // Returns the deleted line's combat state.
    Combatant deleteLine(int index);
    void clearLines();
    int lineCount() const { return roster_.count(); }
    const std::string& lineAt(int index) const;
    // Qualified: inside the class, Roster names this accessor.
    const Roster& roster() const { return roster_; }
    // What the line at index reads as.
    const LineReading& readingAt(int index) const;

    // What the roster alone says of the combat, worked out when first asked
    // after a change of the roster and kept until the next.
    struct RosterFacts {
        // The first line whose Speed does not read: no phase's order can be
        // built while there is one; -1: none.
        int unreadSpeed = -1;
        // For each phase, the first line acting there whose Dexterity does
        // not read; -1: none.
        std::array<int, kPhases> unreadDexterity{};
        // Every line: those on the chart whose Dexterity reads by Dexterity,
        // highest first, ties in roster order; then those on the chart that
        // do not read, those off the chart and those whose Speed does not
        // read, each in roster order.
        std::vector<int> byDexterity;
        std::size_t sorted = 0; // how many of byDexterity are sorted
        std::size_t onChart = 0; // and how many after them are on the chart
    };
    const RosterFacts& facts() const;

    // Turn operations.
    void startTracker();
    // Builds the order of the current phase; the order built before becomes
    // the previous one, and the list shows the new order.
    void recompute();
    // Leaves the phase as the combat's rules say (marks cleared, notes
    // counted down), steps on (from 12 to the next turn's 1, where counters
    // recover) and builds its order; returns the notes that ran out and who
    // recovered.
    // dropped, when given, gets the previous order the step replaces, moved.
    PhaseStep nextPhase(Order* dropped = nullptr);
    // Whether the turn stands at the last phase of the last turn, past
    // which Next Phase goes nowhere.
    bool atLastPhase() const { return combat_.turn() >= kMaxTurn && phase() == kPhases; }
    // A new combat: turn 1, phase 12, every mark and note cleared.
    void resetPhase(Order* dropped = nullptr);

    // The combat beside the roster. It changes only here, through its rules,
    // each on the character of a line as Combat's rule of the same name
    // says; none recomputes or tells the change listener.
    const Combat& combat() const { return combat_; }
    bool markActed(int line) { return combat_.markActed(line); }
    bool hold(int line) { return combat_.hold(line); }
    // Abort and Stun give up a later action where the line's Speed gives it
    // one in the turn.
    bool abort(int line);
    bool stun(int line);
    bool takeBack(int line, Deed deed) { return combat_.takeBack(line, deed); }
    bool setOut(int line, bool out) { return combat_.setOut(line, out); }
    bool setHidden(int line, bool hidden) { return combat_.setHidden(line, hidden); }
    bool setCountersShown(int line, CountersShown shown) { return combat_.setCountersShown(line, shown); }
    bool setNotesShown(int line, bool shown) { return combat_.setNotesShown(line, shown); }
    void addNote(int line, Note note) { combat_.addNote(line, std::move(note)); }
    bool removeNote(int line, int index) { return combat_.removeNote(line, index); }
    bool setCounters(int line, std::vector<Counter> counters);
    CounterChange damage(int line, const std::vector<CounterAmount>& amounts);
    // Undo and redo of the rules: a character's state, or just its counter
    // values, out and holding, put in place, as Combat's Put, Exchange and
    // ExchangeValues.
    void putCombatant(int line, Combatant combatant) { combat_.put(line, std::move(combatant)); }
    Combatant exchangeCombatant(int line, Combatant combatant);
    void exchangeValues(int line, std::span<int> values, bool& out, bool& holding);

    // Where the turn stands beside the combat: the phase, the order built
    // for it with the roster line of each entry, the order built before,
    // and which of the two the order list shows.
    struct TurnOrders {
        int phase = kPhases;
        bool showingPrevious = false;
        Order phaseOrder;
        std::vector<int> phaseLines;
        Order previousOrder;
        // The roster index of each entry of the previous order, while no
        // roster change has come since it was built; else empty.
        std::vector<int> previousLines;
        // Which build each order is (0: not known, a new one is given).
        std::uint64_t phaseOrderId = 0;
        std::uint64_t previousOrderId = 0;
        // Each entry of the phase order is its line's name, as a build from
        // this roster makes it (false: not known).
        bool phaseLinesNamed = false;
    };
    // Everything a step of the turn changes, so that undoing it brings back
    // the very orders shown then, without a new draw: the tracker's orders
    // and its combat's state.
    struct TurnState : TurnOrders {
        Combat::State combat;
    };
    // Whether the line's Speed gives it any action in a turn.
    bool actsInTurn(int line) const;
    // The turn's state goes out (the tracker's orders are empty after) and
    // comes in, moved rather than copied.
    TurnState takeTurn();
    void putTurn(TurnState state);
    // A kept session in place of this one: these lines as the roster, in
    // this order, and this turn with them, the combat made once and the
    // observers told once. Throws InsertError, nothing changed, for more
    // lines than the roster takes.
    void restore(std::vector<std::string> lines, TurnState state);
    // The same with each line's reading, as ReadLine makes it, where the
    // lines were read on their way in (none: each line is read here).
    void restore(std::vector<std::string> lines, const std::vector<LineReading>& readings, TurnState state);
    // A Load's combat: the new roster's new one in, the one before out.
    Combat::State swapCombat(Combat::State state);
    // Returns whether the order list switched.
    bool togglePrevious();

    const Order& shownOrder() const;
    // The phase whose order the list shows: the one before, while it shows
    // the previous order.
    int shownPhase() const;
    int phase() const { return turn_.phase; }
    bool showingPrevious() const { return turn_.showingPrevious; }
    const Order& phaseOrder() const { return turn_.phaseOrder; }
    const Order& previousOrder() const { return turn_.previousOrder; }
    // The roster index of each entry of the phase order.
    const std::vector<int>& phaseOrderLines() const { return turn_.phaseLines; }
    // Whether each entry of the phase order is known to be its line's name:
    // built from the roster as it is, so nothing need compare them.
    bool phaseLinesNamed() const { return turn_.phaseLinesNamed; }
    // The roster index of each entry of the previous order, or nothing
    // where the roster changed since.
    const std::vector<int>& previousOrderLines() const { return turn_.previousLines; }
    // Each order built has an id of its own, which it keeps as it becomes
    // the previous order or goes out and comes back with a step: equal ids,
    // equal orders. A journal records an order once.
    std::uint64_t phaseOrderId() const { return turn_.phaseOrderId; }
    std::uint64_t previousOrderId() const { return turn_.previousOrderId; }

    // Called whenever the caption or the shown order may have changed, also
    // when a recompute failed part way.
    void setChangeListener(std::function<void()> listener) { listener_ = std::move(listener); }
    // Told of every change of the roster lines; nullptr: nobody.
    void setRosterObserver(RosterObserver* observer) { observer_ = observer; }

private:
    void changed() const;
    void rosterChanged()
    {
        facts_.reset();
        turn_.previousLines.clear();
        turn_.phaseLinesNamed = false;
        linesStale_ = true;
    }
    void buildOrder(Order* dropped = nullptr);
    // The turn's orders and combat in place of these, without telling.
    void takeTurnIn(TurnState&& state);

    std::unique_ptr<RandomSource> random_;
    Roster roster_;
    TurnOrders turn_;
    std::uint64_t orderIds_ = 0; // the last order id given
    std::function<void()> listener_;
    RosterObserver* observer_ = nullptr;
    Combat combat_;
    mutable std::optional<RosterFacts> facts_;
    // A roster change came after the phase order's lines were found.
    bool linesStale_ = false;
};

} // namespace orvanel
