// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "core/PlayersBoard.h"

#include "core/CombatAccount.h"
#include "core/RosterLine.h"
#include "core/SpeedChart.h"
#include "core/Tracker.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

namespace orvanel {

CounterStanding counterStanding(const Counter& counter)
{
    if (counter.down())
        return CounterStanding::Down;
    if (counter.value >= counter.maximum)
        return CounterStanding::Unhurt;
    // Above half: the value's double past the maximum, without a division
    // that rounds.
    if (std::int64_t{counter.value} * 2 > counter.maximum)
        return CounterStanding::Hurt;
    return CounterStanding::BadlyHurt;
}

namespace {

// What the players may see of the tracker's combat: nothing of a hidden
// character.
struct Shown {
    const Tracker& tracker;
    const CombatAccount account;
    const Combat& combat;
    explicit Shown(const Tracker& t)
        : tracker(t)
        , account(t)
        , combat(t.combat())
    { }
    bool operator()(int line) const { return line < combat.count() && !combat.at(line).hidden; }
    std::string name(int line) const { return std::string(nameOf(tracker.lineAt(line))); }
};

// The phase's actors shown, in the order shown; next: the place of the
// first still due among them (SIZE_MAX: none is).
struct Acting {
    std::vector<int> lines;
    std::size_t next = SIZE_MAX;
};

Acting actingShown(const Shown& shown)
{
    // Lines first, names only of those shown: a full phase has thousands.
    // The phase's actors are those who act or acted in it, and beside them,
    // marked, who gave the action up, spends it recovering or is out; who
    // holds is told apart.
    Acting acting;
    for (const int line : shown.tracker.phaseOrderLines()) {
        const Deed deed = shown.account.now(line);
        const bool listed = deed == Deed::Acts || deed == Deed::Acted || deed == Deed::Aborted || deed == Deed::Recovers
            || deed == Deed::Out;
        if (!shown(line) || !listed)
            continue;
        if (acting.next == SIZE_MAX && deed == Deed::Acts)
            acting.next = acting.lines.size();
        acting.lines.push_back(line);
    }
    // One who held from an earlier phase and took the action here acted in
    // this phase too: among those done, before the one due next.
    std::vector<int> late;
    for (int line = 0; line < shown.combat.count(); ++line)
        if (shown(line) && shown.account.now(line) == Deed::Acted && !shown.combat.actsNow(line))
            late.push_back(line);
    if (!late.empty()) {
        const std::size_t at = acting.next == SIZE_MAX ? acting.lines.size() : acting.next;
        acting.lines.insert(acting.lines.begin() + static_cast<std::ptrdiff_t>(at), late.begin(), late.end());
        if (acting.next != SIZE_MAX)
            acting.next += late.size();
    }
    return acting;
}

void putActors(PlayersBoard& board, const Shown& shown, const Acting& acting, std::size_t room)
{
    const std::vector<int>& lines = acting.lines;
    const std::size_t next = acting.next;
    std::size_t first = 0;
    if (lines.size() > room) {
        const std::size_t wanted = next == SIZE_MAX ? lines.size() - room : (next == 0 ? 0 : next - 1);
        first = std::min(wanted, lines.size() - room);
    }
    const std::size_t last = std::min(lines.size(), first + room);
    board.before = first;
    board.after = lines.size() - last;
    for (std::size_t i = first; i < last; ++i) {
        const int line = lines[i];
        const Deed deed = shown.account.now(line);
        board.actors.push_back({shown.name(line), deed == Deed::Acted, i == next, !shown.combat.actsNow(line), deed});
    }
}

void putHolders(PlayersBoard& board, const Shown& shown, std::size_t room)
{
    for (const int line : shown.account.holders()) {
        if (!shown(line))
            continue;
        if (board.holders.size() < room)
            board.holders.push_back(shown.name(line));
        else
            ++board.moreHolders;
    }
}

void putNextPhase(PlayersBoard& board, const Shown& shown)
{
    const auto [phase, firstActor] = shown.account.nextActing(shown);
    board.nextPhase = phase;
    // A phase ahead at or before this one is in the next turn.
    board.nextTurn = phase == 0 ? 0 : phase <= board.phase ? board.turn + 1 : board.turn;
    if (firstActor >= 0)
        board.nextFirst = shown.name(firstActor);
}

// What a character lets the players see besides its name.
PlayersBoard::Detail detailOf(const Combatant& c)
{
    PlayersBoard::Detail detail;
    if (c.countersShown != CountersShown::None)
        for (const Counter& counter : c.counters)
            detail.counters.push_back({counter.name, c.countersShown == CountersShown::Exact, counter.value,
                counter.maximum, counterStanding(counter)});
    if (c.notesShown)
        for (const Note& note : c.notes)
            if (!note.ended)
                detail.notes.push_back(note.text);
    return detail;
}

void putDetails(PlayersBoard& board, const Shown& shown, std::size_t room)
{
    for (int line = 0; line < shown.combat.count(); ++line) {
        const Combatant& c = shown.combat.at(line);
        // Most let nothing through: passed by before anything is read.
        if (c.hidden || (c.countersShown == CountersShown::None && !c.notesShown) || !shown.account.takesPart(line))
            continue;
        PlayersBoard::Detail detail = detailOf(c);
        if (detail.counters.empty() && detail.notes.empty())
            continue;
        if (board.details.size() < room) {
            detail.name = shown.name(line);
            board.details.push_back(std::move(detail));
        } else {
            ++board.moreDetails;
        }
    }
}

} // namespace

PlayersBoard boardForPlayers(const Tracker& tracker, std::size_t room)
{
    const Shown shown(tracker);
    PlayersBoard board;
    board.turn = shown.combat.turn();
    board.phase = tracker.phase();
    putActors(board, shown, actingShown(shown), room);
    putHolders(board, shown, room);
    putNextPhase(board, shown);
    putDetails(board, shown, room);
    return board;
}

} // namespace orvanel
