// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "core/Combat.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace orvanel {

// A character as it is carried from one fight into the next: what its
// roster line holds, and the counters and notes it had there.
struct Carried {
    std::string name; // Windows-1252
    std::int32_t speed = 0;
    std::int32_t dexterity = 0;
    std::vector<Counter> counters;
    std::vector<Note> notes;
    bool operator==(const Carried&) const = default;
};

// Why a character cannot come into the roster as it is, where its roster
// line could not carry it unchanged.
enum class CarryRefusal : std::uint8_t {
    None,
    SpeedRange, // outside kMinSpeed..kMaxSpeed
    DexterityRange, // outside kMinDexterity..kMaxDexterity
    NameTooLong, // the line would be cut
};
CarryRefusal carryRefusal(const Carried& character);

// How copies of a character are numbered: "Goblin" gives "Goblin 2" on,
// "Goblin 3" gives "Goblin 4" on. A last word of at most five digits is
// the number; anything else is part of the name.
struct CopyNumbering {
    std::string base;
    int next = 2;
};
CopyNumbering copyNumbering(std::string_view name);

// The name itself when it is free, else the first of its copies' numbers
// that is.
std::string freeName(std::string_view name, const std::function<bool(const std::string&)>& taken);

} // namespace orvanel
