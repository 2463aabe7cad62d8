// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "core/Combat.h"
#include "core/Failure.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orvanel {

class Tracker;

// The one account of the combat: what each character does or will do in
// each phase, who is due now and in what order, who is next, who holds, and
// whether a phase's order can be built. The board, the order list, the
// sentences, the players' view and the journal read it; none of them works
// out a rule of its own. A view over the tracker: cheap to make, asked
// anew after every change.
class CombatAccount {
public:
    explicit CombatAccount(const Tracker& tracker);

    // What the character of a line does or did in a phase of this turn
    // (1 to 12): the phases left as they went, the current one as it is,
    // those to come as they will be, pending deeds in the phases they take.
    Deed in(int line, int phase) const;
    // The same for the phase `steps` ahead of the current one (1 to 12),
    // into the next turn where it goes past phase 12.
    Deed ahead(int line, int steps) const;
    // What it does in the current phase.
    Deed now(int line) const;
    // How a phase of this turn (1 to 12) stands to the current one: before
    // the combat's first phase (never played), left, current, to come.
    enum class Standing : std::uint8_t { NotPlayed, Past, Current, ToCome };
    Standing standing(int phase) const;
    // Whether the character had an action in a phase left and did not take
    // it: neither acted, held, aborted, recovered nor was out there.
    bool missed(int line, int phase) const;
    // Whether it still has to act in the current phase.
    bool due(int line) const;
    // Those due in the current phase, in the order shown.
    std::vector<int> dueLines(std::size_t most = SIZE_MAX) const;
    // How many they are, and how many hold: kept counts, no pass.
    int dueCount() const { return combat_.dueCount(); }
    int holdingCount() const { return combat_.holdingCount(); }
    // The first of them, or -1.
    int next() const;
    // Whether every character of the phase's order has acted: one holding,
    // out or without its action is not done with it.
    bool allActed() const;
    // Those holding an action, in roster order.
    std::vector<int> holders(std::size_t most = SIZE_MAX) const;
    // How the current phase stands for a sentence of it, decided here for
    // every window and every sentence: someone is due; nobody acts (the
    // phase has no order, or its order cannot be built); all have acted
    // (everyone of the order acted, and nobody holds an action to take
    // here); or nobody is due though not all are done (one holds, gave the
    // action up, recovers or is out).
    enum class PhaseState : std::uint8_t { Due, NobodyActs, AllActed, NobodyDue };
    PhaseState phaseState() const;
    // Whether the line takes any part in the combat: its Speed and its
    // Dexterity read.
    bool takesPart(int line) const;

    // The line whose reading stops the order of a phase from being built,
    // or -1 when it can be; and why that line does not read.
    int blockingLine(int phase) const;
    std::string whyUnread(int line) const;
    // The same as the failure itself, for the session to word; none when
    // the line reads.
    std::optional<Failure> unreadFailure(int line) const;

    // The phase in which the line's first pending deed falls.
    struct Upcoming {
        Deed deed = Deed::None;
        int phase = 0;
        bool nextTurn = false;
    };
    std::optional<Upcoming> nextPending(int line) const;
    // Every pending deed of the line, in the order they fall.
    std::vector<Upcoming> pendingAhead(int line) const;

    // The board's rows as a phase begins (they stay put within it):
    // holders at the top while they hold, then those
    // that act by Dexterity (ties as the current phase drew them, else in
    // roster order), then those out, then those that never act or do not
    // read.
    std::vector<int> boardOrder() const { return boardOrder(tieOrder()); }
    // The same in two steps: the rows by Dexterity, ties as the phase drew
    // them, which changes only with the roster and the phase's order; then
    // the holders and those out moved from that order as they are now.
    std::vector<int> tieOrder() const;
    std::vector<int> boardOrder(std::vector<int> rows) const;

    // What a move of the turn (a Next Phase, its undo, a Reset) changes of
    // every line's deeds, between the turn and phase before it and those
    // now: the phases whose deed may be another on any line (bit p - 1 for
    // phase p), and whether the current phase moved, so that every line's
    // deed now is read in another phase. A step within a turn changes the
    // phase left and the phase entered alone: those left keep what was
    // done there, and each phase to come keeps its deed, since a step takes
    // a pending deed exactly where that phase was counting it.
    struct TurnMove {
        std::uint16_t phases = 0;
        bool current = false;
    };
    static TurnMove turnMoved(int turnBefore, int phaseBefore, int turnNow, int phaseNow);
    // Whether a move of the turn may change more of the line than its
    // deeds: its notes count down and its pending deeds are taken; into
    // another turn, its counters recover.
    bool notesMayMove(int line) const;
    bool countersMayMove(int line) const;

    // The next phase ahead in which anyone passing `shown` acts, and the one
    // of them with the highest Dexterity there (ties in roster order: the
    // draw is made when the phase comes); {0, -1} when none does.
    std::pair<int, int> nextActing(const std::function<bool(int)>& shown) const;

private:
    // nextActing by one pass in roster order, given the phases ahead whose
    // orders can be built.
    std::pair<int, int> nextActingInOrder(
        const std::function<bool(int)>& shown, const std::array<bool, kPhases + 1>& open) const;
    int phaseAhead(int steps) const;
    bool buildable(int phase) const;

    const Tracker& tracker_;
    const Combat& combat_;
};

} // namespace orvanel
