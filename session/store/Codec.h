// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

// How the store packs what it keeps into bytes, and reads them back: pure
// functions, each reader refusing whatever the writer never makes.

#include "core/Combat.h"
#include "core/Order.h"
#include "core/TextLength.h"
#include "session/SessionStore.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvanel::store {

// An unsigned LEB128 number: seven bits to a byte, the low ones first.
void putNumber(std::string& out, std::uint64_t value);
// False for bytes that end before the number does or run past 63 bits.
bool takeNumber(std::string_view& in, std::uint64_t& value);

// Deeds in runs, each an unsigned LEB128 number: the run's length times
// eight, plus the deed. A phase just left holds much the same deed for
// everyone in its order, so a full roster's are a few bytes.
inline constexpr unsigned kDeedBits = 3;
std::string encodeDeeds(const std::vector<Deed>& deeds);
// The deeds of `count` lines, or nothing for runs the program never
// writes: one empty, past the lines, two of one deed side by side, or
// fewer deeds than lines.
std::optional<std::vector<Deed>> decodeDeeds(std::string_view in, std::size_t count);

// Line ids: none, or a form byte and the ids, two bytes each (little
// endian) where every id fits, else each an unsigned LEB128 number. The ids
// start again at 1 with every whole record, so two bytes are the rule.
inline constexpr char kTwoBytes = 2;
inline constexpr char kLeb128 = 1;
std::string encodeIds(const std::vector<std::int64_t>& ids);
// Nothing for a form not ours, an id 0 or past int64, or more ids than
// `most`.
std::optional<std::vector<std::int64_t>> decodeIds(std::string_view in, std::size_t most);

// A pending queue as letters: A an abort, R a recovery.
std::string encodePending(const std::array<Deed, 2>& pending);
// Nothing for more letters than the queue holds, or another letter.
std::optional<std::array<Deed, 2>> decodePending(std::string_view letters);

// An order's names as packNames packs them, each a length and its bytes;
// false for a name cut short, past a line's length, or more than `most`.
bool unpackNames(std::string_view in, std::size_t most, Order& names);

// A line's place is kept as its distance from the place a whole write
// gives its id (id * kPlaceGap), zigzagged. The arithmetic wraps, so that
// every place and id reads back as written.
std::uint64_t placeCode(std::int64_t id, std::int64_t pos);
std::uint64_t placeOfCode(std::int64_t id, std::uint64_t code);

// A block of lines: each line in id order as the offset of its id in the
// block, its place's code, its text's length and its bytes, each number an
// unsigned LEB128 one: three bytes and the text for every line of a whole
// write. A line gone from the roster has place 0.
void putLine(std::string& block, std::int64_t id, std::int64_t offset, std::int64_t pos, std::string_view text);

// A line of a block as it is read.
struct BlockLine {
    std::int64_t id;
    std::int64_t pos; // 0: gone from the roster
    std::string_view text;
};

// The next line of a block, checked as the program writes one: its id
// after the one before (after) and inside the block, its place a number a
// place may be, its text within its length, the block and a line's bound,
// and holding only what a roster line may. False for anything else.
bool takeLine(std::string_view& in, std::int64_t block, std::int64_t after, BlockLine& line);

// The most a block's bytes can be: each of its lines at its longest.
inline constexpr std::size_t kMaxBlockBytes = static_cast<std::size_t>(kLinesPerBlock) * (1 + 10 + 2 + kMaxTextLength);

} // namespace orvanel::store
