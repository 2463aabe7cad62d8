// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "core/Combat.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace orvanel {

class Tracker;

// How many of the phase's actors, and of the holders, the players are shown
// by name, as many as a screen's columns take; the rest are counted.
constexpr std::size_t kPlayersNamesShown = 60;

// How a counter stands, told to the players in a word.
enum class CounterStanding { Unhurt, Hurt, BadlyHurt, Down };

// What the players may see of the turn: no Speed, no Dexterity, no notes,
// and nothing at all of a character hidden from them, not even in counts.
struct PlayersBoard {
    struct Actor {
        std::string name;
        bool done = false; // acted
        bool next = false; // the first still due
        bool late = false; // acted here on an action held from before
        // Acts or Acted, or why the action here is not taken: Aborted,
        // Recovers or Out. A holder is on the holders' line instead.
        Deed deed = Deed::Acts;
    };
    int turn = 1;
    int phase = 12;
    // This phase's actors in the order shown, with those whose action here
    // was given up, goes to a recovery or who are out: as many as there is
    // room for around the one due next, with those before and after them
    // counted.
    std::vector<Actor> actors;
    std::size_t before = 0; // all acted
    std::size_t after = 0;
    std::vector<std::string> holders; // as many as there is room for
    std::size_t moreHolders = 0;
    int nextPhase = 0; // the next phase in which anyone acts; 0: none
    int nextTurn = 0; // the turn it falls in
    std::string nextFirst; // and who acts first there
    // What the game master lets the players see of a character besides its
    // name: its counters ("STUN 22/30", or "STUN hurt") and its notes.
    struct Detail {
        // A counter as the players may see it: its value and maximum, or
        // only how it stands; the session words it.
        struct Shown {
            std::string name;
            bool exact = false;
            int value = 0;
            int maximum = 0;
            CounterStanding standing = CounterStanding::Unhurt;
        };
        std::string name;
        std::vector<Shown> counters;
        std::vector<std::string> notes;
    };
    std::vector<Detail> details; // in roster order, as many as there is room for
    std::size_t moreDetails = 0;
};

// How a counter stands: unhurt at its maximum, hurt above half of it,
// badly hurt above zero, down at or below.
CounterStanding counterStanding(const Counter& counter);

// At most `room` actors, `room` holders and `room` details by name; the one due next always
// among them, after the one done just before it.
PlayersBoard boardForPlayers(const Tracker& tracker, std::size_t room = SIZE_MAX);

} // namespace orvanel
