// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "core/RosterLine.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orvanel {

// Compares roster lines the way the roster keeps them: letter case does not
// count (A-Z and the Windows-1252 capitals fold to small letters), then byte
// values decide, so a space sorts before digits and digits before letters.
int compareLines(std::string_view a, std::string_view b);

// Puts lines in roster order, equal lines keeping theirs: what adding them
// one by one, each after the lines equal to it, gives. readings, when
// given, gets each sorted line's reading, in the same order: made while the
// sort reads the line anyway, so that a roster taking them need not read
// every line again.
void sortRosterLines(std::vector<std::string>& lines, std::vector<LineReading>* readings = nullptr);

// The ordered list of roster lines. Lines live in blocks of bounded size so
// that inserting and removing anywhere stays cheap on a full roster. Beside
// each line the roster keeps its reading, made when the line comes in.
class Roster {
public:
    Roster() = default;
    Roster(std::initializer_list<std::string> lines);

    int count() const { return count_; }
    bool empty() const { return count_ == 0; }
    const std::string& at(int index) const; // index must be in 0..count()-1
    const LineReading& readingAt(int index) const; // the same

    void insert(int index, std::string line); // index in 0..count()
    // Where InsertSorted puts the line: after every line equal to it.
    int sortedPlace(std::string_view line) const;
    // Inserts after every line that compares equal to it; returns the index.
    int insertSorted(std::string line);
    void replace(int index, std::string line); // index in 0..count()-1
    void erase(int index); // index in 0..count()-1
    void clear();
    // Replaces the contents by these lines, in this order.
    void assign(std::vector<std::string> lines);
    // The same, with the reading of each line, as ReadLine makes it.
    void assign(std::vector<std::string> lines, const std::vector<LineReading>& readings);

    std::vector<std::string> lines() const;
    // The lines, moved out; the roster is empty after.
    std::vector<std::string> take();

    template <class F> void forEach(F&& visit) const
    {
        for (const auto& block : blocks_)
            for (const auto& entry : block)
                visit(entry.line);
    }

    // Each line with its reading, in roster order.
    template <class F> void forEachRead(F&& visit) const
    {
        for (const auto& block : blocks_)
            for (const auto& entry : block)
                visit(entry.line, entry.reading);
    }

private:
    struct Entry {
        explicit Entry(std::string text)
            : line(std::move(text))
            , reading(readLine(line))
        { }
        Entry(std::string text, const LineReading& read)
            : line(std::move(text))
            , reading(read)
        { }
        std::string line;
        LineReading reading;
    };
    struct Place {
        std::size_t block;
        std::size_t offset;
    };
    Place locate(int index) const;
    // The block that takes a line by its sorted place.
    std::size_t sortedBlock(std::string_view line) const;
    void findStarts() const;
    void splitIfFull(std::size_t block);
    // The blocks changed in size or number: their starts are found anew
    // when next needed.
    void blocksChanged() { starts_.clear(); }

    std::vector<std::vector<Entry>> blocks_;
    int count_ = 0;
    // The index of each block's first line, so that a line is found by its
    // index without walking the blocks before it; empty while unknown.
    mutable std::vector<int> starts_;
};

} // namespace orvanel
