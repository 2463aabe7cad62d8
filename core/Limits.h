// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <cstdint>

namespace orvanel {

// Every limit of what the program keeps and what the user may enter, in one
// place: the dialogs and boxes bound their input by these, the commands
// refuse past them, and a journal or combat file read back is checked
// against them, so that whatever the program can make, it can read.

// Longest text the program keeps anywhere: a roster line, a name, a caption,
// a message.
inline constexpr std::size_t kMaxTextLength = 255;

// The lines a roster holds.
inline constexpr int kMaxRosterLines = 32767;

// What the character dialogs let a Speed and a Dexterity be. A roster line
// may hold anything; these bound only what the user enters.
inline constexpr std::int32_t kMinSpeed = 1;
inline constexpr std::int32_t kMaxSpeed = 12;
inline constexpr std::int32_t kMinDexterity = 1;
inline constexpr std::int32_t kMaxDexterity = 255;

// The last turn of a combat: a Next Phase at its phase 12 is refused, so
// that every turn the program shows is one a journal takes back.
inline constexpr int kMaxTurn = 1'000'000;

// A character's notes: how many, how long, and for how many phases.
inline constexpr std::size_t kMaxNotes = 6;
inline constexpr std::size_t kMaxNoteBytes = 255;
inline constexpr int kMaxNotePhases = 99;

// A character's counters: how many, a name's length, and the values,
// maxima and amounts, which stay within kCounterLimit either side of zero.
inline constexpr std::size_t kMaxCounters = 16;
inline constexpr std::size_t kMaxCounterName = 12;
inline constexpr int kCounterLimit = 99999;
// What may be typed into a counter's cell: "-99999" with room to spare.
inline constexpr int kMaxTypedDamage = 16;

// The copies of a character one Add Copies makes.
inline constexpr int kMaxCopies = 99;

} // namespace orvanel
