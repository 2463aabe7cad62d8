// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>

namespace orvanel::store {

// 'ORVN': what marks a database as a session of ours.
inline constexpr std::int64_t kApplicationId = 0x4F52564E;

// The tables, as sqlite_master keeps their text: a database whose schema
// reads otherwise, or has anything more (a trigger, a view, an index), is
// none of ours. This version's: each row bears a sum of its values, and
// the session's row one of its own and of every table's rows.
extern const char* const kSchema[8];
// Version 4's, still read: only the blocks of lines bore sums, and what
// the players are shown was not kept.
extern const char* const kSchemaBefore[7];

// Every table a version made ("line", one line to a row, is version 2's),
// so that a database taken over keeps none of another's.
inline constexpr const char* kTables[]
    = {"session", "line", "line_block", "combatant", "note", "counter", "turn_order", "phase_record", "log_entry"};

// The tables whose rows the session's sum counts, by their place here.
inline constexpr const char* kSummed[]
    = {"line_block", "combatant", "note", "counter", "turn_order", "phase_record", "log_entry"};
enum SummedTable : std::size_t { BlockRows, CombatantRows, NoteRows, CounterRows, OrderRows, PhaseRows, LogRows };
inline constexpr std::size_t kSummedTables = std::size(kSummed);

// Blocks written by one statement where a roster comes whole.
inline constexpr std::size_t kBlocksPerInsert = 64;

// The script that makes this version's tables in a file new to us, and
// the one that first drops every table any version made.
const std::string& makeScript();
const std::string& dropAndMakeScript();

} // namespace orvanel::store
