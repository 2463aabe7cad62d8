// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "core/SpeedChart.h"

#include <array>
#include <cstdint>
#include <string>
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

// One character's part in the combat, beside its roster line.
struct Combatant {
    bool acted = false; // in the current phase
    bool holding = false;
    bool aborted = false; // gave up the current phase's action
    bool recovering = false; // in the current phase
    bool out = false;
    bool hidden = false; // from the players' view
    // What its next actions are given to, in the order given: Aborted or
    // Recovers, each taking one action; None past the last.
    std::array<Deed, 2> pending{};
    std::array<Deed, kPhases> past{}; // the phases of this turn already left
    std::vector<Note> notes;

    bool operator==(const Combatant&) const = default;
    // Whether it has any state at all (a fresh character has none).
    bool Marked() const;
    // Whether one of its next actions is given to this deed.
    bool Pending(Deed deed) const;
    int PendingCount() const;
};

} // namespace orvanel

namespace orvanel {

// A note that ran out at a Next Phase, to be told.
struct RanOut {
    int line;
    std::string note;
};

// The combat beside the roster: the turn, and each line's combatant, kept
// in step with the roster's lines by the tracker. What it knows of the
// phase is who acts in it, which the tracker tells after every recompute.
class Combat {
public:
    // What a combat is at one moment, for a step back.
    struct State {
        std::vector<Combatant> combatants;
        int turn = 1;
        bool operator==(const State&) const = default;
        // Whether any character has any state, or the turn is past 1.
        bool InProgress() const;
    };

    int Turn() const { return state_.turn; }
    int Count() const { return static_cast<int>(state_.combatants.size()); }
    const Combatant& At(int line) const { return state_.combatants.at(static_cast<std::size_t>(line)); }
    const State& Current() const { return state_; }
    // Whether it is in the order of the current phase.
    bool ActsNow(int line) const;
    // Whether it still has to act in the current phase.
    bool Due(int line) const;
    // What it does in the current phase.
    Deed Now(int line) const;
    bool InProgress() const { return state_.InProgress(); }

    // The rules; each returns false, changing nothing, where it does not
    // apply. A due or holding character acts; a due one may hold.
    bool MarkActed(int line);
    bool Hold(int line);
    // Gives up the current phase's action when due (or holding), else the
    // next phase's in which it acts; actsLater says whether there is one.
    bool Abort(int line, bool actsLater);
    // The next action is spent recovering: the current phase's when due,
    // else the next; stunned again before that is still one recovery.
    bool Stun(int line, bool actsLater);
    // Takes back a pending abort or recovery (deed Aborted or Recovers).
    bool TakeBack(int line, Deed deed);
    bool SetOut(int line, bool out);
    bool SetHidden(int line, bool hidden);
    void AddNote(int line, Note note);
    bool RemoveNote(int line, int index);
    // Puts one combatant's state in place, for undo and redo.
    void Put(int line, Combatant combatant);

    // Kept in step with the roster.
    void Inserted(int line, Combatant combatant = {});
    Combatant Erased(int line);
    // A new roster: a new combat of as many characters.
    void Begin(int lines);
    State Swap(State state);

    // Who acts in the current phase, after each recompute.
    void SetActing(const std::vector<int>& lines);
    // Leaving the current phase: what each did stays with the turn, the
    // phase's marks are cleared, and notes count down. Returns the notes
    // that ran out.
    std::vector<RanOut> LeavePhase(int phase);
    // Entering a phase whose order is built: a new turn forgets the one
    // before; holds of those who act here are lost, and the first pending
    // abort or recovery takes this action.
    void EnterPhase(bool newTurn);
    // Reset: turn 1, every mark and note cleared.
    void Restart();

private:
    Combatant& Mutable(int line) { return state_.combatants.at(static_cast<std::size_t>(line)); }

    State state_;
    std::vector<bool> actsNow_;
};

} // namespace orvanel
