// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "core/Roster.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <iterator>

namespace orvanel {

namespace {

constexpr std::size_t kBlockLines = 512;

constexpr std::array<unsigned char, 256> MakeFold()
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

constexpr std::array<unsigned char, 256> kFold = MakeFold();

bool LessLine(std::string_view a, std::string_view b)
{
    return CompareLines(a, b) < 0;
}

} // namespace

int CompareLines(std::string_view a, std::string_view b)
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

void SortRosterLines(std::vector<std::string>& lines)
{
    const auto less = [](const std::string& a, const std::string& b) { return LessLine(a, b); };
    // A file that Save wrote is mostly in order already.
    if (!std::is_sorted(lines.begin(), lines.end(), less))
        std::stable_sort(lines.begin(), lines.end(), less);
}

Roster::Roster(std::initializer_list<std::string> lines)
{
    Assign(std::vector<std::string>(lines));
}

Roster::Place Roster::Locate(int index) const
{
    assert(index >= 0 && index <= count_);
    auto rest = static_cast<std::size_t>(index);
    for (std::size_t b = 0; b < blocks_.size(); ++b) {
        if (rest < blocks_[b].size())
            return {b, rest};
        rest -= blocks_[b].size();
    }
    // One past the end: the end of the last block.
    if (blocks_.empty())
        return {0, 0};
    return {blocks_.size() - 1, blocks_.back().size()};
}

const std::string& Roster::At(int index) const
{
    assert(index >= 0 && index < count_);
    const Place p = Locate(index);
    return blocks_[p.block][p.offset];
}

void Roster::SplitIfFull(std::size_t block)
{
    auto& full = blocks_[block];
    if (full.size() < 2 * kBlockLines)
        return;
    std::vector<std::string> tail(
        std::make_move_iterator(full.begin() + kBlockLines), std::make_move_iterator(full.end()));
    full.resize(kBlockLines);
    blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(block) + 1, std::move(tail));
}

void Roster::Insert(int index, std::string line)
{
    if (blocks_.empty())
        blocks_.emplace_back();
    const Place p = Locate(index);
    auto& block = blocks_[p.block];
    block.insert(block.begin() + static_cast<std::ptrdiff_t>(p.offset), std::move(line));
    ++count_;
    SplitIfFull(p.block);
}

int Roster::SortedPlace(std::string_view line) const
{
    if (blocks_.empty())
        return 0;
    std::size_t b = 0;
    int before = 0;
    while (b + 1 < blocks_.size() && !LessLine(line, blocks_[b].back())) {
        before += static_cast<int>(blocks_[b].size());
        ++b;
    }
    const auto& block = blocks_[b];
    const auto at = std::upper_bound(
        block.begin(), block.end(), line, [](std::string_view x, const std::string& y) { return LessLine(x, y); });
    return before + static_cast<int>(at - block.begin());
}

int Roster::InsertSorted(std::string line)
{
    if (blocks_.empty())
        blocks_.emplace_back();
    // The first block whose last line sorts after the new one takes it; on a
    // sorted roster that is the same place as a search over all lines.
    std::size_t b = 0;
    int before = 0;
    while (b + 1 < blocks_.size() && !LessLine(line, blocks_[b].back())) {
        before += static_cast<int>(blocks_[b].size());
        ++b;
    }
    auto& block = blocks_[b];
    const auto at = std::upper_bound(
        block.begin(), block.end(), line, [](const std::string& x, const std::string& y) { return LessLine(x, y); });
    const int index = before + static_cast<int>(at - block.begin());
    block.insert(at, std::move(line));
    ++count_;
    SplitIfFull(b);
    return index;
}

void Roster::Replace(int index, std::string line)
{
    assert(index >= 0 && index < count_);
    const Place p = Locate(index);
    blocks_[p.block][p.offset] = std::move(line);
}

void Roster::Erase(int index)
{
    assert(index >= 0 && index < count_);
    const Place p = Locate(index);
    auto& block = blocks_[p.block];
    block.erase(block.begin() + static_cast<std::ptrdiff_t>(p.offset));
    --count_;
    if (block.empty())
        blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(p.block));
}

void Roster::Clear()
{
    blocks_.clear();
    count_ = 0;
}

void Roster::Assign(std::vector<std::string> lines)
{
    Clear();
    for (std::size_t i = 0; i < lines.size(); i += kBlockLines) {
        const std::size_t end = std::min(lines.size(), i + kBlockLines);
        blocks_.emplace_back(std::make_move_iterator(lines.begin() + static_cast<std::ptrdiff_t>(i)),
            std::make_move_iterator(lines.begin() + static_cast<std::ptrdiff_t>(end)));
    }
    count_ = static_cast<int>(lines.size());
}

std::vector<std::string> Roster::Take()
{
    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(count_));
    for (auto& block : blocks_)
        for (auto& line : block)
            lines.push_back(std::move(line));
    Clear();
    return lines;
}

std::vector<std::string> Roster::Lines() const
{
    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(count_));
    ForEach([&](const std::string& line) { lines.push_back(line); });
    return lines;
}

} // namespace orvanel
