// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "core/Order.h"

#include <vector>

namespace orvanel {

class RandomSource;
class Roster;

// The names of the characters that act in the phase, highest Dexterity
// first, each run of equal Dexterity shuffled with one draw per member, so
// that every order of a tie is equally likely. lines, when given, gets the
// roster index of each entry. Throws ConversionError for the first
// unreadable field, Speed fields of the whole roster before any Dexterity
// field.
Order buildPhaseOrder(const Roster& roster, int phase, RandomSource& random, std::vector<int>* lines = nullptr);

} // namespace orvanel
