// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "core/PlayersBoard.h"

#include "core/RosterLine.h"
#include "core/SpeedChart.h"
#include "core/Tracker.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

namespace orvanel {

PlayersBoard BoardForPlayers(const Tracker& tracker, std::size_t room)
{
    const Combat& combat = tracker.Combat();
    const auto shown = [&](int line) { return line < combat.Count() && !combat.At(line).hidden; };
    PlayersBoard board;
    board.turn = combat.Turn();
    board.phase = tracker.Phase();
    // Lines first, names only of those shown: a full phase has thousands.
    std::vector<int> acting;
    std::size_t next = SIZE_MAX;
    for (const int line : tracker.PhaseOrderLines()) {
        if (!shown(line))
            continue;
        if (next == SIZE_MAX && combat.Due(line))
            next = acting.size();
        acting.push_back(line);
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
        board.actors.push_back({std::string(NameOf(tracker.LineAt(line))), !combat.Due(line), i == next});
    }
    for (int line = 0; line < combat.Count(); ++line)
        if (shown(line) && combat.At(line).holding && !combat.At(line).out) {
            if (board.holders.size() < room)
                board.holders.emplace_back(NameOf(tracker.LineAt(line)));
            else
                ++board.moreHolders;
        }
    // The next phase in which anyone the players see acts, and who of them
    // has the highest Dexterity there (ties as the roster lists them: the
    // draw is made when the phase comes).
    for (int step = 1; step <= kPhases && board.nextPhase == 0; ++step) {
        const int phase = (board.phase + step - 1) % kPhases + 1;
        std::int32_t best = INT32_MIN;
        for (int line = 0; line < tracker.LineCount(); ++line) {
            std::int32_t speed = 0;
            std::int32_t dexterity = 0;
            const std::string& text = tracker.LineAt(line);
            if (!shown(line) || combat.At(line).out || !TryToInteger(DigitsOf(FirstField(text)), speed)
                || !ActsInPhase(speed, phase) || !TryToInteger(FirstField(AfterFirstSpace(text)), dexterity))
                continue;
            if (board.nextPhase == 0 || dexterity > best) {
                board.nextPhase = phase;
                board.nextFirst = std::string(NameOf(text));
                best = dexterity;
            }
        }
    }
    return board;
}

} // namespace orvanel
