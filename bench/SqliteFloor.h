// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

// What a plain program does to keep a combat in SQLite: every character one
// row (its roster line, its marks, its deeds and the rest of its state as
// bytes), written with one prepared statement in one transaction, at the
// page size a combat file has, into a new file that is synced and renamed
// over the old one, its folder synced; and the rows read back in their
// order. The floor the combat file and the journal's restore are held to.
#include <cstdint>
#include <string>
#include <vector>

namespace orvanel::bench {

struct PlainRow {
    std::string line;
    std::int64_t marks = 0;
    std::string deeds;
    std::string rest; // notes and counters, empty for none
    bool operator==(const PlainRow&) const = default;
};

// Writes the rows to path through path + ".new"; exits the bench on a failure.
void writePlainCombat(const std::string& path, const std::string& folder, const std::vector<PlainRow>& rows);
std::vector<PlainRow> readPlainCombat(const std::string& path);

} // namespace orvanel::bench
