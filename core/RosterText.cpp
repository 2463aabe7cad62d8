// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "core/RosterText.h"

#include <algorithm>

namespace orvanel {

// Byte tests that decide which text may enter a roster line. lineByte sets the wide rule for
// stored lines, typedByte the narrower one for typed names, and nameKeeps joins them so that bytes
// already held survive an edit.
bool lineByte(char byte)
{
    return byte != '\r' && byte != '\x1A';
}

bool lineHolds(std::string_view text)
{
    return text.size() <= kMaxTextLength && std::all_of(text.begin(), text.end(), lineByte);
}

bool typedByte(char byte)
{
    const auto b = static_cast<unsigned char>(byte);
    return b >= 0x20 && b != 0x7F && b != 0x81 && b != 0x8D && b != 0x8F && b != 0x90 && b != 0x9D;
}

std::size_t firstUntyped(std::string_view text)
{
    const auto at = std::find_if_not(text.begin(), text.end(), typedByte);
    return at == text.end() ? std::string_view::npos : static_cast<std::size_t>(at - text.begin());
}

bool nameKeeps(std::string_view name, std::string_view held)
{
    // A tab in held may stay in the name, but a CR fails even when held has one.
    return std::all_of(name.begin(), name.end(),
        [held](char byte) { return typedByte(byte) || (lineByte(byte) && held.find(byte) != std::string_view::npos); });
}

} // namespace orvanel
