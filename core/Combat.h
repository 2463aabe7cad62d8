// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "core/BlockList.h"
#include "core/Limits.h"
#include "core/SpeedChart.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orvanel {

// What a character does, or did, in a phase of the turn.
enum class Deed : std::uint8_t {
    None, // it has no action there
    Acts, // it acts there: due, or to come
    Acted,
    Holds, // it holds its action for later
    Aborted, // it gave this action up to defend
    Recovers, // it spends this action recovering from a stun
    Out, // it takes no actions
    Aborts, // a pending abort will give this action up
};

// A short note on a character ("Entangled"), counting down the phases it
// lasts; one without a duration lasts until it is taken off.
struct Note {
    std::string text;
    int phasesLeft = 0; // 0: no duration
    bool ended = false; // ran out at the last Next Phase
    bool operator==(const Note&) const = default;
};

// A number the game master keeps on a character ("STUN", "BODY", "END"):
// its value now, its maximum, and what it gains back after phase 12. One
// out at zero takes the character out when it falls to zero or below, and
// brings it back in when it climbs above zero again.
struct Counter {
    std::string name; // Windows-1252, 1 to kMaxCounterName characters
    int value = 0;
    int maximum = 0;
    int recovery = 0; // 0: none
    bool outAtZero = false;
    bool operator==(const Counter&) const = default;
    // At or below zero.
    bool down() const { return value <= 0; }
};

// Whether a counter may bear this name: 1 to 12 Windows-1252 characters,
// none of them a control character.
bool counterNameReads(std::string_view name);

// Throws Failure for a set of counters a character cannot carry: more than
// kMaxCounters, a name that does not read, or one given twice.
void checkCounters(const std::vector<Counter>& counters);

// What an amount is taken off (a negative one heals), by counter name.
struct CounterAmount {
    std::string name;
    int amount = 0;
    bool operator==(const CounterAmount&) const = default;
};

// What a damage or a recovery did to one character, to be told.
struct CounterChange {
    int line = -1;
    std::vector<std::string> changed; // the counters whose value moved
    bool wentOut = false; // an out-at-zero counter fell to zero or below
    bool cameBack = false; // and climbed above it again
};

// What the players are shown of a character's counters: nothing, the
// numbers ("22/30"), or a word for how it stands ("hurt").
enum class CountersShown : std::uint8_t {
    None,
    Exact,
    Words,
};

// One character's part in the combat, beside its roster line.
struct Combatant {
    bool acted = false; // in the current phase
    bool holding = false;
    bool aborted = false; // gave up the current phase's action
    bool recovering = false; // in the current phase
    bool out = false;
    bool hidden = false; // from the players' view
    // What the players see of it besides its name; a choice of the game
    // master's that, like hiding it, is kept with the combat and through a
    // new one.
    CountersShown countersShown = CountersShown::None;
    bool notesShown = false;
    // What its next actions are given to, in the order given: Aborted or
    // Recovers, each taking one action; None past the last.
    std::array<Deed, 2> pending{};
    std::array<Deed, kPhases> past{}; // the phases of this turn already left
    std::vector<Note> notes;
    std::vector<Counter> counters;

    bool operator==(const Combatant&) const = default;
    // Whether it has any state at all (a fresh character has none).
    bool marked() const;
    // The same but for the phases of this turn already left: what a store
    // keeps of a character beside the turn's record of those phases.
    bool markedBesidesPast() const;
    // Whether one of its next actions is given to this deed.
    bool isPending(Deed deed) const;
    int pendingCount() const;
    // Its counter of this name, or nullptr.
    const Counter* counterNamed(std::string_view name) const;
    // Whether a counter that puts it out at zero is at or below zero.
    bool downAtZero() const;
    // Whether the rules can give a character these marks together: at
    // most one of acted, holding, aborted and recovering; no hold while
    // out; no deed pending twice, none after a free action, and no
    // recovery pending while it recovers. A state read from a file is
    // checked by it.
    bool possible() const;
};

// A note that ran out at a Next Phase, to be told.
struct RanOut {
    int line;
    std::string note;
};

// What a Next Phase did that is to be told: the notes that ran out, and,
// after phase 12, each character whose counters recovered.
struct PhaseStep {
    std::vector<RanOut> ranOut;
    std::vector<CounterChange> recovered;
};

// The combat beside the roster: the turn, and each line's combatant, kept
// in step with the roster's lines by the tracker. What it knows of the
// phase is who acts in it, which the tracker tells after every recompute.
class Combat {
public:
    // What a combat is at one moment, for a step back.
    struct State {
        // One for each roster line, in roster order.
        BlockList<Combatant> combatants;
        int turn = 1;
        bool operator==(const State&) const = default;
        // Whether any character has any state, or the turn is past 1.
        bool inProgress() const;
    };

    int turn() const { return state_.turn; }
    int count() const { return static_cast<int>(state_.combatants.size()); }
    const Combatant& at(int line) const { return state_.combatants.at(static_cast<std::size_t>(line)); }
    const State& current() const { return state_; }
    // Whether it is in the order of the current phase.
    bool actsNow(int line) const;
    // Whether it still has to act in the current phase.
    bool due(int line) const;
    // What it does in the current phase.
    Deed now(int line) const;
    bool inProgress() const { return state_.inProgress(); }
    // How many are due in the current phase, and how many hold (none out),
    // kept as the combat changes: what every window asks after a change,
    // with no pass over the combat for each asking.
    int dueCount() const { return tally().due; }
    int holdingCount() const { return tally().holding; }

    // The rules; each returns false, changing nothing, where it does not
    // apply. A due or holding character acts; a due one may hold.
    bool markActed(int line);
    bool hold(int line);
    // Gives up the current phase's action when due (or holding), else the
    // next phase's in which it acts; actsLater says whether there is one.
    bool abort(int line, bool actsLater);
    // The next action is spent recovering: the current phase's when due,
    // else the next; stunned again before that is still one recovery.
    bool stun(int line, bool actsLater);
    // Takes back a pending abort or recovery (deed Aborted or Recovers).
    bool takeBack(int line, Deed deed);
    bool setOut(int line, bool out);
    bool setHidden(int line, bool hidden);
    bool setCountersShown(int line, CountersShown shown);
    bool setNotesShown(int line, bool shown);
    void addNote(int line, Note note);
    bool removeNote(int line, int index);
    // Gives the character these counters, in this order, values and maxima
    // brought within kCounterLimit. Throws Failure, changing nothing, for a
    // name that does not read or is given twice. Returns whether anything
    // changed; out at zero takes the character out or brings it in, as
    // damage does.
    bool setCounters(int line, std::vector<Counter> counters);
    // Takes each amount off the counter of its name (negative: heals, never
    // past the maximum); names the character has no counter of are passed
    // by. Returns what changed (no line: nothing did).
    CounterChange damage(int line, const std::vector<CounterAmount>& amounts);
    // Puts one combatant's state in place, for undo and redo.
    void put(int line, Combatant combatant);
    // The same, giving back the state it replaced, moved rather than copied.
    Combatant exchange(int line, Combatant combatant);
    // A damage's undo and redo: the character's counter values (in its
    // counters' order), out and holding put in place, those there given
    // back in their stead.
    void exchangeValues(int line, std::span<int> values, bool& out, bool& holding);

    // Kept in step with the roster.
    void inserted(int line, Combatant combatant = {});
    Combatant erased(int line);
    // A new roster: a new combat of as many characters.
    void begin(int lines);
    State swap(State state);

    // Who acts in the current phase, after each recompute.
    void setActing(const std::vector<int>& lines);
    // Leaving the current phase: what each did stays with the turn, the
    // phase's marks are cleared, and notes count down. Returns the notes
    // that ran out.
    std::vector<RanOut> leavePhase(int phase);
    // Entering a phase whose order is built: a new turn forgets the one
    // before and each counter gains its recovery, none past its maximum
    // (those out at zero above zero again come back in); holds of those who
    // act here are lost, and the first pending abort or recovery takes this
    // action. Returns who recovered.
    std::vector<CounterChange> enterPhase(bool newTurn);
    // Reset: turn 1, every mark and note cleared.
    void restart();

private:
    // Which of these counters, out at zero, were down among those before
    // (by name): bit i for counter i.
    static std::uint32_t downMask(const std::vector<Counter>& counters, const std::vector<Counter>& before);
    // Out at zero, after the counters moved from those down before.
    void followOutAtZero(int line, std::uint32_t downBefore, CounterChange& change);
    // Every change of a character passes here, so that its counts are
    // taken again.
    Combatant& writable(int line)
    {
        untallied(line);
        return state_.combatants.at(static_cast<std::size_t>(line));
    }

    // The counts of those due and holding: each line's part in them as
    // last counted, the lines changed since, or, after a change of every
    // line, a count anew.
    struct Tally {
        int due = 0;
        int holding = 0;
    };
    const Tally& tally() const;
    std::uint8_t partOf(int line) const;
    void untallied(int line);
    void retally() { retallyAll_ = true; }

    State state_;
    // Beside each line: whether it is in the order of the current phase.
    BlockList<bool> actsNow_;
    mutable Tally tally_;
    mutable std::vector<std::uint8_t> parts_;
    mutable std::vector<int> untallied_;
    mutable bool retallyAll_ = true;
};

} // namespace orvanel
