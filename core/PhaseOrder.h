// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <string>
#include <vector>

namespace orvanel {

class RandomSource;
class Roster;

using Order = std::vector<std::string>;

// The names of the characters that act in the phase, highest Dexterity
// first, each run of equal Dexterity shuffled with one draw per member.
// Throws ConversionError for the first unreadable field, Speed fields of the
// whole roster before any Dexterity field.
Order BuildPhaseOrder(const Roster& roster, int phase, RandomSource& random);

} // namespace orvanel
