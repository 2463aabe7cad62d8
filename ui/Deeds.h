// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>
#include <cstdint>

namespace orvanel {

struct Combatant;
enum class Deed : std::uint8_t;

// The one word a deed is shown and read as ("acted"); empty for none.
QString DeedWord(Deed deed);
// The glyph shown before it.
QString DeedGlyph(Deed deed);
// A character's notes as the board shows them: "Entangled (2), Flash (ended)".
QString NotesText(const Combatant& combatant);

} // namespace orvanel
