// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <string>
#include <vector>

namespace orvanel {

class Tracker;

// What the players may see of the turn: no Speed, no Dexterity, no notes,
// and nothing at all of a character hidden from them, not even in counts.
struct PlayersBoard {
    struct Actor {
        std::string name;
        bool done = false; // acted, or otherwise not due any more
        bool next = false; // the first still due
    };
    int turn = 1;
    int phase = 12;
    std::vector<Actor> actors; // this phase's, in the order shown
    std::vector<std::string> holders;
    int nextPhase = 0; // the next phase in which anyone acts; 0: none
    std::string nextFirst; // and who acts first there
};

PlayersBoard BoardForPlayers(const Tracker& tracker);

} // namespace orvanel
