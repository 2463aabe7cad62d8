// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

// The sums each row is kept with, so that a byte changed, a row gone or
// one more is known as damage when the store is read back.

#include "core/Combat.h"
#include "core/CombatLog.h"
#include "session/SessionStore.h"
#include "session/store/Schema.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orvanel::store {

// The sum a row is kept with: its values, each marked by its kind, in
// the order of its columns, under its table's tag; 32 bits of textSum.
class RowSum {
public:
    explicit RowSum(char table) { bytes_.push_back(table); }
    RowSum& add(std::int64_t value);
    RowSum& add(std::string_view text);
    RowSum& add(const std::optional<std::string_view>& text);
    std::int64_t value() const { return textSum(bytes_); }

private:
    std::string bytes_;
};

// What each summed table holds: its rows and the total of their sums.
struct TableSums {
    std::array<std::int64_t, kSummedTables> rows{};
    std::array<std::int64_t, kSummedTables> total{};
    void count(std::size_t table, std::int64_t sum)
    {
        ++rows[table];
        total[table] += sum;
    }
};

// The session row's sum: its values and what every table holds.
std::int64_t headSum(const StoreChange::Head& h, const TableSums& tables);
std::int64_t combatantSum(std::int64_t line, const Combatant& c, std::string_view pending);
std::int64_t noteSum(std::int64_t line, std::int64_t seq, const Note& n);
std::int64_t counterSum(std::int64_t line, std::int64_t seq, const Counter& k);
std::int64_t orderSum(
    std::int64_t id, const std::optional<std::string_view>& lines, const std::optional<std::string_view>& names);
std::int64_t phaseSum(std::int64_t phase, const std::optional<std::int64_t>& order,
    const std::optional<std::string_view>& lines, std::string_view deeds);
std::int64_t logSum(std::int64_t seq, const LogEntry& e);

} // namespace orvanel::store
