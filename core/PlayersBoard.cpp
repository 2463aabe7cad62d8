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

std::string counterWord(const Counter& counter)
{
    if (counter.down())
        return "down";
    if (counter.value >= counter.maximum)
        return "unhurt";
    // Above half: the value's double past the maximum, without a division
    // that rounds.
    if (std::int64_t{counter.value} * 2 > counter.maximum)
        return "hurt";
    return "badly hurt";
}

PlayersBoard boardForPlayers(const Tracker& tracker, std::size_t room)
{
    const CombatAccount account(tracker);
    const Combat& combat = tracker.combat();
    const auto shown = [&](int line) { return line < combat.count() && !combat.at(line).hidden; };
    PlayersBoard board;
    board.turn = combat.turn();
    board.phase = tracker.phase();
    // Lines first, names only of those shown: a full phase has thousands.
    // The phase's actors are those who act or acted in it, and beside them,
    // marked, who gave the action up, spends it recovering or is out; who
    // holds is told apart.
    std::vector<int> acting;
    std::size_t next = SIZE_MAX;
    for (const int line : tracker.phaseOrderLines()) {
        const Deed deed = account.now(line);
        const bool listed = deed == Deed::Acts || deed == Deed::Acted || deed == Deed::Aborted || deed == Deed::Recovers
            || deed == Deed::Out;
        if (!shown(line) || !listed)
            continue;
        if (next == SIZE_MAX && deed == Deed::Acts)
            next = acting.size();
        acting.push_back(line);
    }
    // One who held from an earlier phase and took the action here acted in
    // this phase too: among those done, before the one due next.
    std::vector<int> late;
    for (int line = 0; line < combat.count(); ++line)
        if (shown(line) && account.now(line) == Deed::Acted && !combat.actsNow(line))
            late.push_back(line);
    if (!late.empty()) {
        const std::size_t at = next == SIZE_MAX ? acting.size() : next;
        acting.insert(acting.begin() + static_cast<std::ptrdiff_t>(at), late.begin(), late.end());
        if (next != SIZE_MAX)
            next += late.size();
    }
    std::size_t first = 0;
    if (acting.size() > room) {
        const std::size_t wanted = next == SIZE_MAX ? acting.size() - room : (next == 0 ? 0 : next - 1);
        first = std::min(wanted, acting.size() - room);
    }
    const std::size_t last = std::min(acting.size(), first + room);
    board.before = first;
    board.after = acting.size() - last;
    for (std::size_t i = first; i < last; ++i) {
        const int line = acting[i];
        const Deed deed = account.now(line);
        board.actors.push_back(
            {std::string(nameOf(tracker.lineAt(line))), deed == Deed::Acted, i == next, !combat.actsNow(line), deed});
    }
    for (const int line : account.holders()) {
        if (!shown(line))
            continue;
        if (board.holders.size() < room)
            board.holders.emplace_back(nameOf(tracker.lineAt(line)));
        else
            ++board.moreHolders;
    }
    const auto [phase, firstActor] = account.nextActing(shown);
    board.nextPhase = phase;
    // A phase ahead at or before this one is in the next turn.
    board.nextTurn = phase == 0 ? 0 : phase <= board.phase ? board.turn + 1 : board.turn;
    if (firstActor >= 0)
        board.nextFirst = std::string(nameOf(tracker.lineAt(firstActor)));
    for (int line = 0; line < combat.count(); ++line) {
        const Combatant& c = combat.at(line);
        // Most let nothing through: passed by before anything is read.
        if (c.hidden || (c.countersShown == CountersShown::None && !c.notesShown) || !account.takesPart(line))
            continue;
        PlayersBoard::Detail detail;
        if (c.countersShown != CountersShown::None)
            for (const Counter& counter : c.counters)
                detail.counters.push_back(counter.name + ' '
                    + (c.countersShown == CountersShown::Exact
                            ? std::to_string(counter.value) + '/' + std::to_string(counter.maximum)
                            : counterWord(counter)));
        if (c.notesShown)
            for (const Note& note : c.notes)
                if (!note.ended)
                    detail.notes.push_back(note.text);
        if (detail.counters.empty() && detail.notes.empty())
            continue;
        if (board.details.size() < room) {
            detail.name = std::string(nameOf(tracker.lineAt(line)));
            board.details.push_back(std::move(detail));
        } else {
            ++board.moreDetails;
        }
    }
    return board;
}

} // namespace orvanel
