// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "core/CombatAccount.h"

#include <QString>
#include <cstdint>

namespace orvanel {

struct Combatant;
struct Note;

// The one word a deed is shown and read as ("acted"); empty for none.
QString DeedWord(Deed deed);
// The glyph shown before it.
QString DeedGlyph(Deed deed);
// A character's notes as the board shows them: "Entangled (2), Flash (ended)".
QString NotesText(const Combatant& combatant);
// A note as a screen reader says it: "Entangled, 2 phases left".
QString NoteSpoken(const Note& note);
// Where a pending deed falls: "aborts in phase 6".
QString PendingText(const CombatAccount::Upcoming& upcoming);

} // namespace orvanel
