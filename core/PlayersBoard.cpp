// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "core/PlayersBoard.h"

#include "core/RosterLine.h"
#include "core/SpeedChart.h"
#include "core/Tracker.h"

#include <climits>

namespace orvanel {

PlayersBoard BoardForPlayers(const Tracker& tracker)
{
    const Combat& combat = tracker.Combat();
    const auto shown = [&](int line) { return line < combat.Count() && !combat.At(line).hidden; };
    PlayersBoard board;
    board.turn = combat.Turn();
    board.phase = tracker.Phase();
    bool nextFound = false;
    for (const int line : tracker.PhaseOrderLines()) {
        if (!shown(line))
            continue;
        PlayersBoard::Actor actor{std::string(NameOf(tracker.LineAt(line))), !combat.Due(line), false};
        if (!actor.done && !nextFound)
            actor.next = nextFound = true;
        board.actors.push_back(std::move(actor));
    }
    for (int line = 0; line < combat.Count(); ++line)
        if (shown(line) && combat.At(line).holding && !combat.At(line).out)
            board.holders.emplace_back(NameOf(tracker.LineAt(line)));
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
