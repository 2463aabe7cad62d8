// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "core/Limits.h"
#include "core/SpeedChart.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace orvanel {

// "Speed Dexterity name", cut to kMaxTextLength characters.
std::string makeRosterLine(std::int32_t speed, std::int32_t dexterity, std::string_view name);

// The text before the first space; all of it when there is no space.
std::string_view firstField(std::string_view text);

// The text after the first space; empty when there is no space.
std::string_view afterFirstSpace(std::string_view text);

// The characters '0' to '9' of text, in order.
std::string digitsOf(std::string_view text);

// Whole-number reading shared by every part of the program: leading spaces,
// an optional sign, then decimal digits or '$' and hex digits. Throws
// ConversionError naming the whole text when it is anything else.
std::int32_t toInteger(std::string_view text);

// The same reading, without the exception: false when text does not convert.
bool tryToInteger(std::string_view text, std::int32_t& value);

// Decimal text of a value: "-" for negatives, no leading zeros.
std::string decimalText(std::int32_t value);

// The fields of a roster line as written: the Speed before the first space,
// the Dexterity after it up to the next.
std::string_view speedField(std::string_view line);
std::string_view dexterityField(std::string_view line);

// The readings of a roster line.
std::int32_t speedOf(std::string_view line); // digit reading of the Speed field
std::int32_t dexterityOf(std::string_view line); // plain reading of the Dexterity field, after the first space
std::string_view nameOf(std::string_view line); // after the second space

// A line's Speed and Dexterity, read once when the line changes, as every
// part of the program reads them: the order builder, the account of the
// combat and the board. The Speed is read by its digit reading, the
// Dexterity by its plain reading. A field that does not convert is marked
// so; its failure is raised where a reader needs the value, with the
// message ToInteger gives.
struct LineReading {
    std::int32_t speed = 0;
    std::int32_t dexterity = 0;
    bool speedReads = false;
    bool dexterityReads = false;
    // Where the name starts: after the second space; the line's end when
    // there is no second space.
    std::uint32_t nameAt = 0;

    // Whether the Speed reads and is on the speed chart: the line acts in
    // some phase of every turn.
    bool onChart() const { return speedReads && speed >= 1 && speed <= kPhases; }
    // Whether the Speed reads and acts in this phase.
    bool actsIn(int phase) const { return speedReads && actsInPhase(speed, phase); }
    // Whether both read: the line takes part in the combat.
    bool reads() const { return speedReads && dexterityReads; }
};
LineReading readLine(std::string_view line);
// The name of a line as its reading places it, without looking for the
// spaces again: the same as NameOf.
std::string_view nameOf(std::string_view line, const LineReading& reading);

// The Speed or Dexterity of a reading; throws ConversionError naming the
// field's text, as ToInteger would, when the field does not convert.
std::int32_t speedOf(std::string_view line, const LineReading& reading);
std::int32_t dexterityOf(std::string_view line, const LineReading& reading);

} // namespace orvanel
