// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "core/Combat.h"
#include "core/Tracker.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace orvanel {

// The rules the commands on characters follow, worked out here so that the
// session only makes the change and keeps its entry.

// The names of so many copies of a character: numbered on from its name
// ("Goblin" gives "Goblin 2" on, "Goblin 3" gives "Goblin 4" on), passing
// by the names taken already. At most kMaxCopies.
std::vector<std::string> copyNames(
    std::string_view name, int copies, const std::function<bool(const std::string&)>& taken);

// The characters a damage hits of those named, each once however often it
// is named: in the roster, carrying counters, and given amounts.
struct DamageTargets {
    std::vector<int> lines;
    // For each line kept, which of those named it was (its amounts).
    std::vector<std::size_t> given;
};
DamageTargets damageTargets(
    const Combat& combat, const std::vector<int>& lines, const std::function<bool(std::size_t)>& hasAmounts);

// The set of counters a character gets from Set Counters for All: the set
// given, each counter it carries already of the same name keeping its
// value.
std::vector<Counter> countersForCharacter(const std::vector<Counter>& given, const Combatant& character);

// An Abort or a Stunned given again while one is pending takes that one
// back rather than giving another action to it.
bool takesBackPending(const Combatant& character, Deed deed);
// Abort (Deed::Aborted) or Stunned (Deed::Recovers) on the line's
// character by that rule; false where it does not apply.
bool givePending(Tracker& tracker, int line, Deed deed);

// Whether a character takes this note: a text, lasting 0 (until taken off)
// to kMaxNotePhases phases, on a character with room for another.
bool takesNote(const Combatant& character, std::string_view text, int phases);

} // namespace orvanel
