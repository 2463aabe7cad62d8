// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "session/store/Codec.h"

#include "core/RosterText.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace orvanel {

// Packs names, deeds, ids, pending queues and roster lines into bytes and reads them back, and
// reduces bytes to 32-bit sums. Lengths, runs of deeds and larger ids go through putNumber and
// come back through takeNumber. takeNumber and takeLine move the caller's view past what they
// read, so fields must be taken in the order they were put. A refusal may leave a view moved or an
// output partly filled, so neither is to be used after it.
std::int64_t textSum(std::string_view bytes)
{
    // Eight bytes at a time, each step a multiply that spreads every bit,
    // then the tail and the length; kept to 32 bits.
    constexpr std::uint64_t kSpread = 0x9E3779B97F4A7C15ull;
    std::uint64_t h = 0x6A09E667F3BCC909ull ^ bytes.size();
    std::size_t at = 0;
    for (; at + 8 <= bytes.size(); at += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes.data() + at, 8);
        h = (h ^ word) * kSpread;
        h ^= h >> 29;
    }
    // Up to seven bytes are left over, padded with zeros. A text and the same text with a zero
    // byte after it can give equal tails; the length in the start value tells them apart.
    std::uint64_t tail = 0;
    if (at < bytes.size())
        std::memcpy(&tail, bytes.data() + at, bytes.size() - at);
    h = (h ^ tail) * kSpread;
    h ^= h >> 32;
    h *= kSpread;
    h ^= h >> 29;
    return static_cast<std::int64_t>(h & 0xFFFFFFFFu);
}

// The block's number goes into the sum, so the same lines under another number should not match.
// One is added because block 0 would otherwise multiply to 0 and leave the plain textSum.
std::int64_t blockSum(std::int64_t block, std::string_view lines)
{
    // The bytes are hashed where they lie, not copied with the number.
    const std::uint64_t spread = static_cast<std::uint64_t>(block + 1) * 0x9E3779B97F4A7C15ull;
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(textSum(lines)) ^ (spread >> 32)) & 0xFFFFFFFFu);
}

std::string packNames(const Order& names)
{
    std::string out;
    out.reserve(names.byteCount() + 2 * names.size());
    for (const std::string_view name : names) {
        store::putNumber(out, name.size());
        out += name;
    }
    return out;
}

} // namespace orvanel

namespace orvanel::store {

// The low seven bits go out first, with the high bit set while more follow: 300 becomes 0xAC 0x02.
// The test comes after the byte, so 0 still takes one.
void putNumber(std::string& out, std::uint64_t value)
{
    do {
        auto byte = static_cast<unsigned char>(value & 0x7Fu);
        value >>= 7;
        if (value != 0)
            byte |= 0x80u;
        out.push_back(static_cast<char>(byte));
    } while (value != 0);
}

bool takeNumber(std::string_view& in, std::uint64_t& value)
{
    value = 0;
    // Nine bytes of seven bits make the 63; a ninth byte that still announces another ends in the
    // refusal below.
    for (int shift = 0; shift < 63; shift += 7) {
        if (in.empty())
            return false;
        const auto byte = static_cast<unsigned char>(in.front());
        in.remove_prefix(1);
        value |= static_cast<std::uint64_t>(byte & 0x7Fu) << shift;
        if ((byte & 0x80u) == 0)
            return true;
    }
    return false;
}

// Equal neighbours merge, so two runs side by side never hold one deed, which decodeDeeds relies
// on. Three of the deed numbered 2 become 3 * 8 + 2 = 26, and a run of up to 15 fits one byte.
std::string encodeDeeds(const std::vector<Deed>& deeds)
{
    std::string out;
    for (std::size_t i = 0; i < deeds.size();) {
        std::size_t run = 1;
        while (i + run < deeds.size() && deeds[i + run] == deeds[i])
            ++run;
        putNumber(out, (std::uint64_t{run} << kDeedBits) | static_cast<unsigned>(deeds[i]));
        i += run;
    }
    return out;
}

std::optional<std::vector<Deed>> decodeDeeds(std::string_view in, std::size_t count)
{
    std::vector<Deed> deeds;
    deeds.reserve(count);
    // No three-bit deed equals this, so the first run passes the check against the one before.
    unsigned last = ~0u;
    while (!in.empty()) {
        std::uint64_t value = 0;
        if (!takeNumber(in, value))
            return std::nullopt;
        const auto deed = static_cast<unsigned>(value & ((1u << kDeedBits) - 1));
        const std::uint64_t run = value >> kDeedBits;
        // The run is held against the room left, not added to the size, as a huge run could
        // overflow the sum. The subtraction cannot wrap, since no run is let past count.
        if (deed > static_cast<unsigned>(Deed::Out) || run == 0 || run > count - deeds.size() || deed == last)
            return std::nullopt;
        last = deed;
        deeds.insert(deeds.end(), static_cast<std::size_t>(run), static_cast<Deed>(deed));
    }
    if (deeds.size() != count)
        return std::nullopt;
    return deeds;
}

std::string encodeIds(const std::vector<std::int64_t>& ids)
{
    std::string out;
    if (ids.empty())
        return out;
    const bool small = std::all_of(ids.begin(), ids.end(), [](std::int64_t id) { return id > 0 && id < 65536; });
    out.reserve(1 + ids.size() * (small ? 2 : 3));
    out.push_back(small ? kTwoBytes : kLeb128);
    for (const std::int64_t id : ids) {
        if (small) {
            out.push_back(static_cast<char>(id & 0xFF));
            out.push_back(static_cast<char>((id >> 8) & 0xFF));
        } else {
            putNumber(out, static_cast<std::uint64_t>(id));
        }
    }
    return out;
}

std::optional<std::vector<std::int64_t>> decodeIds(std::string_view in, std::size_t most)
{
    std::vector<std::int64_t> out;
    if (in.empty())
        return out;
    const char form = in.front();
    in.remove_prefix(1);
    if (form == kTwoBytes) {
        if (in.size() % 2 != 0 || in.size() / 2 > most)
            return std::nullopt;
        out.reserve(in.size() / 2);
        for (std::size_t k = 0; k < in.size(); k += 2) {
            // Through unsigned char, or a byte of 0x80 and up could widen to a negative number and
            // spoil the bits above it. 0x2C 0x01 gives 44 + 256 = 300.
            const auto id = static_cast<std::int64_t>(static_cast<unsigned char>(in[k]))
                | static_cast<std::int64_t>(static_cast<unsigned char>(in[k + 1])) << 8;
            if (id == 0)
                return std::nullopt;
            out.push_back(id);
        }
        return out;
    }
    if (form != kLeb128 || in.empty())
        return std::nullopt;
    while (!in.empty()) {
        std::uint64_t value = 0;
        if (!takeNumber(in, value) || value == 0 || value > INT64_MAX || out.size() >= most)
            return std::nullopt;
        out.push_back(static_cast<std::int64_t>(value));
    }
    return out;
}

std::string encodePending(const std::array<Deed, 2>& pending)
{
    std::string out;
    for (const Deed deed : pending)
        if (deed == Deed::Aborted)
            out += 'A';
        else if (deed == Deed::Recovers)
            out += 'R';
    return out;
}

std::optional<std::array<Deed, 2>> decodePending(std::string_view letters)
{
    std::array<Deed, 2> pending{Deed::None, Deed::None};
    if (letters.size() > pending.size())
        return std::nullopt;
    for (std::size_t i = 0; i < letters.size(); ++i) {
        if (letters[i] != 'A' && letters[i] != 'R')
            return std::nullopt;
        pending[i] = letters[i] == 'A' ? Deed::Aborted : Deed::Recovers;
    }
    return pending;
}

// Names are added to what the order holds, and those already there count towards most. The size is
// checked against the bytes left before the view is cut, as remove_prefix must not pass the end.
bool unpackNames(std::string_view in, std::size_t most, Order& names)
{
    names.reserve(in.size() / 8, in.size());
    while (!in.empty()) {
        std::uint64_t size = 0;
        if (!takeNumber(in, size) || size > kMaxTextLength || size > in.size() || names.size() >= most)
            return false;
        names.push_back(in.substr(0, size));
        in.remove_prefix(size);
    }
    return true;
}

// Zigzag keeps small distances small on both sides: the whole write's own place gives 0, one below
// it 1, one above it 2.
std::uint64_t placeCode(std::int64_t id, std::int64_t pos)
{
    const auto distance
        = static_cast<std::uint64_t>(pos) - static_cast<std::uint64_t>(id) * static_cast<std::uint64_t>(kPlaceGap);
    return (distance << 1) ^ (0 - (distance >> 63));
}

std::uint64_t placeOfCode(std::int64_t id, std::uint64_t code)
{
    const std::uint64_t distance = (code >> 1) ^ (0 - (code & 1));
    return static_cast<std::uint64_t>(id) * static_cast<std::uint64_t>(kPlaceGap) + distance;
}

void putLine(std::string& block, std::int64_t id, std::int64_t offset, std::int64_t pos, std::string_view text)
{
    const std::uint64_t code = placeCode(id, pos);
    // The offset is not tested: it has to be below 0x80, or its single byte would read as the
    // start of a longer number. Codes below 0x80 are distances from -64 to 63.
    if (code < 0x80 && text.size() < 0x80) {
        // A whole write's line: each number one byte, the three at once.
        const char head[3] = {static_cast<char>(offset), static_cast<char>(code), static_cast<char>(text.size())};
        block.append(head, 3);
    } else {
        putNumber(block, static_cast<std::uint64_t>(offset));
        putNumber(block, code);
        putNumber(block, text.size());
    }
    block += text;
}

bool takeLine(std::string_view& in, std::int64_t block, std::int64_t after, BlockLine& line)
{
    std::uint64_t offset = 0;
    std::uint64_t code = 0;
    std::uint64_t size = 0;
    if (!takeNumber(in, offset) || offset >= static_cast<std::uint64_t>(kLinesPerBlock) || !takeNumber(in, code)
        || !takeNumber(in, size) || size > kMaxTextLength || size > in.size())
        return false;
    // Ids start at 1, so block 0 holds 1 to kLinesPerBlock.
    line.id = block * kLinesPerBlock + static_cast<std::int64_t>(offset) + 1;
    const std::uint64_t pos = placeOfCode(line.id, code);
    if (line.id <= after || pos > static_cast<std::uint64_t>(INT64_MAX))
        return false;
    line.pos = static_cast<std::int64_t>(pos);
    // A view into the block's own bytes, valid only while they are.
    line.text = in.substr(0, size);
    in.remove_prefix(size);
    return std::all_of(line.text.begin(), line.text.end(), lineByte);
}

} // namespace orvanel::store
