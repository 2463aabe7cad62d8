// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "core/Combat.h"

#include <QString>

namespace orvanel {

// The words of a deed and a note, one for the board, the sentences and
// the exports alike.

// The one word a deed is shown and read as ("acted"); empty for none.
QString deedWord(Deed deed);
// The glyph shown before it.
QString deedGlyph(Deed deed);
// A note as a screen reader says it: "Entangled, 2 phases left".
QString noteSpoken(const Note& note);

} // namespace orvanel
