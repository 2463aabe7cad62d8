// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "core/Roster.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <stdexcept>

namespace orvanel {

namespace {

constexpr std::size_t kBlockLines = 512;

constexpr std::array<unsigned char, 256> makeFold()
{
    std::array<unsigned char, 256> fold{};
    for (int c = 0; c < 256; ++c)
        fold[static_cast<std::size_t>(c)] = static_cast<unsigned char>(c);
    for (int c = 'A'; c <= 'Z'; ++c)
        fold[static_cast<std::size_t>(c)] = static_cast<unsigned char>(c + 32);
    // Windows-1252 capitals: the Latin-1 range and the four in 0x80..0x9F.
    for (int c = 0xC0; c <= 0xDE; ++c) {
        if (c != 0xD7)
            fold[static_cast<std::size_t>(c)] = static_cast<unsigned char>(c + 32);
    }
    fold[0x8A] = 0x9A; // S caron
    fold[0x8C] = 0x9C; // OE
    fold[0x8E] = 0x9E; // Z caron
    fold[0x9F] = 0xFF; // Y diaeresis
    return fold;
}

constexpr std::array<unsigned char, 256> kFold = makeFold();

bool lessLine(std::string_view a, std::string_view b)
{
    return compareLines(a, b) < 0;
}

} // namespace

int compareLines(std::string_view a, std::string_view b)
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char x = kFold[static_cast<unsigned char>(a[i])];
        const unsigned char y = kFold[static_cast<unsigned char>(b[i])];
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

void sortRosterLines(std::vector<std::string>& lines, std::vector<LineReading>* readings)
{
    // Each line is folded once, all into one buffer, and the sort compares
    // those keys byte by byte, their first eight bytes as one number; equal
    // lines by their places before the sort, which keeps them in order
    // without the merging of a stable sort. The lines themselves move once,
    // into their sorted places.
    struct Key {
        std::uint64_t head; // the first eight folded bytes, the first highest
        std::uint32_t at; // where the folded line starts in the buffer
        std::uint32_t size;
        std::uint32_t index; // the line's place before the sort
    };
    std::size_t total = 0;
    for (const auto& line : lines)
        total += line.size();
    // No roster comes near: its lines are at most 255 bytes, 32,767 of them.
    if (total > UINT32_MAX || lines.size() > UINT32_MAX)
        throw std::length_error("roster lines");
    std::string folded(total, '\0');
    std::vector<Key> keys;
    keys.reserve(lines.size());
    std::vector<LineReading> read;
    if (readings)
        read.reserve(lines.size());
    std::size_t at = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (readings)
            read.push_back(readLine(line));
        std::uint64_t head = 0;
        for (std::size_t k = 0; k < line.size(); ++k) {
            const unsigned char c = kFold[static_cast<unsigned char>(line[k])];
            folded[at + k] = static_cast<char>(c);
            if (k < 8)
                head |= std::uint64_t{c} << (8 * (7 - k));
        }
        keys.push_back({head, static_cast<std::uint32_t>(at), static_cast<std::uint32_t>(line.size()),
            static_cast<std::uint32_t>(i)});
        at += line.size();
    }
    const char* base = folded.data();
    const auto less = [base](const Key& a, const Key& b) {
        if (a.head != b.head)
            return a.head < b.head;
        // The heads are equal: so are the first eight bytes, or both lines
        // end within them, padded with zeros, and the shorter goes first.
        const std::uint32_t n = std::min(a.size, b.size);
        if (n > 8) {
            const int byBytes = std::memcmp(base + a.at + 8, base + b.at + 8, n - 8);
            if (byBytes != 0)
                return byBytes < 0;
        }
        if (a.size != b.size)
            return a.size < b.size;
        return a.index < b.index;
    };
    // A file that Save wrote is in order already.
    if (std::is_sorted(keys.begin(), keys.end(), less)) {
        if (readings)
            *readings = std::move(read);
        return;
    }
    std::sort(keys.begin(), keys.end(), less);
    std::vector<std::string> sorted;
    sorted.reserve(lines.size());
    for (const Key& key : keys)
        sorted.push_back(std::move(lines[key.index]));
    lines.swap(sorted);
    if (readings) {
        readings->clear();
        readings->reserve(keys.size());
        for (const Key& key : keys)
            readings->push_back(read[key.index]);
    }
}

Roster::Roster(std::initializer_list<std::string> lines)
{
    assign(std::vector<std::string>(lines));
}

Roster::Place Roster::locate(int index) const
{
    assert(index >= 0 && index <= count_);
    // One past the end: the end of the last block.
    if (blocks_.empty())
        return {0, 0};
    if (index == count_)
        return {blocks_.size() - 1, blocks_.back().size()};
    if (starts_.size() != blocks_.size()) {
        starts_.clear();
        starts_.reserve(blocks_.size());
        int start = 0;
        for (const auto& block : blocks_) {
            starts_.push_back(start);
            start += static_cast<int>(block.size());
        }
    }
    // The last block that starts at or before the index holds it.
    const auto after = std::upper_bound(starts_.begin(), starts_.end(), index);
    const auto block = static_cast<std::size_t>(after - starts_.begin()) - 1;
    return {block, static_cast<std::size_t>(index - starts_[block])};
}

const std::string& Roster::at(int index) const
{
    assert(index >= 0 && index < count_);
    const Place p = locate(index);
    return blocks_[p.block][p.offset].line;
}

const LineReading& Roster::readingAt(int index) const
{
    assert(index >= 0 && index < count_);
    const Place p = locate(index);
    return blocks_[p.block][p.offset].reading;
}

void Roster::splitIfFull(std::size_t block)
{
    auto& full = blocks_[block];
    if (full.size() < 2 * kBlockLines)
        return;
    std::vector<Entry> tail(std::make_move_iterator(full.begin() + kBlockLines), std::make_move_iterator(full.end()));
    full.erase(full.begin() + static_cast<std::ptrdiff_t>(kBlockLines), full.end());
    blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(block) + 1, std::move(tail));
}

void Roster::insert(int index, std::string line)
{
    if (blocks_.empty())
        blocks_.emplace_back();
    const Place p = locate(index);
    auto& block = blocks_[p.block];
    block.emplace(block.begin() + static_cast<std::ptrdiff_t>(p.offset), std::move(line));
    ++count_;
    blocksChanged();
    splitIfFull(p.block);
}

int Roster::sortedPlace(std::string_view line) const
{
    if (blocks_.empty())
        return 0;
    std::size_t b = 0;
    int before = 0;
    while (b + 1 < blocks_.size() && !lessLine(line, blocks_[b].back().line)) {
        before += static_cast<int>(blocks_[b].size());
        ++b;
    }
    const auto& block = blocks_[b];
    const auto at = std::upper_bound(
        block.begin(), block.end(), line, [](std::string_view x, const Entry& y) { return lessLine(x, y.line); });
    return before + static_cast<int>(at - block.begin());
}

int Roster::insertSorted(std::string line)
{
    if (blocks_.empty())
        blocks_.emplace_back();
    // The first block whose last line sorts after the new one takes it; on a
    // sorted roster that is the same place as a search over all lines.
    std::size_t b = 0;
    int before = 0;
    while (b + 1 < blocks_.size() && !lessLine(line, blocks_[b].back().line)) {
        before += static_cast<int>(blocks_[b].size());
        ++b;
    }
    auto& block = blocks_[b];
    const auto at = std::upper_bound(
        block.begin(), block.end(), line, [](const std::string& x, const Entry& y) { return lessLine(x, y.line); });
    const int index = before + static_cast<int>(at - block.begin());
    block.emplace(at, std::move(line));
    ++count_;
    blocksChanged();
    splitIfFull(b);
    return index;
}

void Roster::replace(int index, std::string line)
{
    assert(index >= 0 && index < count_);
    const Place p = locate(index);
    blocks_[p.block][p.offset] = Entry(std::move(line));
}

void Roster::erase(int index)
{
    assert(index >= 0 && index < count_);
    const Place p = locate(index);
    auto& block = blocks_[p.block];
    block.erase(block.begin() + static_cast<std::ptrdiff_t>(p.offset));
    --count_;
    blocksChanged();
    if (block.empty())
        blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(p.block));
}

void Roster::clear()
{
    blocks_.clear();
    count_ = 0;
    blocksChanged();
}

namespace {

// Lines 0 to count in full blocks of perBlock, each made by put(block, k).
template <typename Blocks, typename Put>
void fillBlocks(Blocks& blocks, std::size_t count, std::size_t perBlock, Put put)
{
    for (std::size_t i = 0; i < count; i += perBlock) {
        const std::size_t end = std::min(count, i + perBlock);
        auto& block = blocks.emplace_back();
        block.reserve(end - i);
        for (std::size_t k = i; k < end; ++k)
            put(block, k);
    }
}

} // namespace

void Roster::assign(std::vector<std::string> lines)
{
    clear();
    fillBlocks(blocks_, lines.size(), kBlockLines,
        [&](auto& block, std::size_t k) { block.emplace_back(std::move(lines[k])); });
    count_ = static_cast<int>(lines.size());
}

void Roster::assign(std::vector<std::string> lines, const std::vector<LineReading>& readings)
{
    assert(readings.size() == lines.size());
    clear();
    fillBlocks(blocks_, lines.size(), kBlockLines,
        [&](auto& block, std::size_t k) { block.emplace_back(std::move(lines[k]), readings[k]); });
    count_ = static_cast<int>(lines.size());
}

std::vector<std::string> Roster::take()
{
    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(count_));
    for (auto& block : blocks_)
        for (auto& entry : block)
            lines.push_back(std::move(entry.line));
    clear();
    return lines;
}

std::vector<std::string> Roster::lines() const
{
    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(count_));
    forEach([&](const std::string& line) { lines.push_back(line); });
    return lines;
}

} // namespace orvanel
