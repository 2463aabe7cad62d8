// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "files/CharacterCsv.h"
#include "files/RosterFile.h"

#include <vector>

namespace orvanel {

class Tracker;

// The characters of a roster file, or of a combat file (by its suffix)
// with the counters and notes they had there, for Add from File; a line
// that cannot be carried is said, not taken. Throws FileError where the
// file cannot be read.
CharacterOffer readCharacterSource(const FileName& path);

// The characters of the roster with their counters and notes, in roster
// order, for Export Characters; lines that do not read are left out and
// counted in skipped.
std::vector<Carried> carriedCharacters(const Tracker& tracker, int* skipped = nullptr);

// Leaves in the offer as many characters as the roster has room for, the
// rest said in one sentence.
void keepRoom(CharacterOffer& offer, int room);

} // namespace orvanel
