// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "core/Limits.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace orvanel {

// What a roster line may hold: every byte a roster file gives back as it
// was written. A file ends a line at CR and its data at Ctrl-Z, so those
// two are the only bytes a line cannot carry; an LF, a NUL or any other
// control byte is an ordinary byte of the line. The roster reader, the
// session, the journal and the combat file all keep to this one rule.
bool lineByte(char byte);
// At most kMaxTextLength bytes, each a line byte.
bool lineHolds(std::string_view text);

// What typing lets into a name, a note or a counter's name: any byte of
// Windows-1252 but the control characters (C0, DEL, and the five bytes the
// code page leaves open, which stand for C1 controls).
bool typedByte(char byte);
// Where the first byte typing refuses is, or npos.
std::size_t firstUntyped(std::string_view text);

// Whether a name given for a character may stand: each byte one typing
// lets in, or one its name held already (held: the name as it was, empty
// for a new character), so that what a roster file gave stays.
bool nameKeeps(std::string_view name, std::string_view held);

// What a Load left out of a file, each a bit: a line cut at 255 bytes,
// bytes after a Ctrl-Z, lines run together by LF line ends (a file with
// LFs and no CR at all).
enum ShortRead : std::uint8_t {
    ReadWhole = 0,
    CutLine = 1,
    EndOfData = 2,
    MergedLines = 4,
};

} // namespace orvanel
