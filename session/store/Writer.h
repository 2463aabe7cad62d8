// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "files/Database.h"
#include "session/store/Schema.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace orvanel {
struct Combatant;
struct StoreChange;
} // namespace orvanel

namespace orvanel::store {

// Writes changes into a session database, each its own transaction. Each
// statement is prepared once, when first wanted (a new file has no table
// until its first whole change), and kept for every change after.
class Writer {
public:
    explicit Writer(Database& db);
    ~Writer();
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    // One transaction; a failure leaves the database as it was before it.
    // fresh: the file holds nothing yet, so a whole change drops nothing.
    void apply(const StoreChange& change, bool fresh);

    // The statements, by what they do.
    enum Sql : std::size_t {
        GetBlock,
        PutBlock,
        PutBlocks, // kBlocksPerInsert blocks at once
        DropBlock,
        DropCombatant,
        DropNotes,
        DropCounters,
        PutCombatant,
        PutNote,
        PutCounter,
        PutOrder,
        DropOtherOrders,
        DropPhase,
        PutPhase,
        DropLogBefore,
        DropLogFrom,
        PutLog,
        PutHead,
        CountRows, // one for each summed table, from here on
        SqlCount = CountRows + kSummedTables,
    };

private:
    Statement& statement(std::size_t which);
    void resetAll();
    void writeBody(const StoreChange& change);
    void putPacked(const StoreChange& change);
    void dropRemoved(const StoreChange& change);
    void editLines(const StoreChange& change);
    void putCombatants(const StoreChange& change);
    void putCombatant(std::int64_t id, const Combatant& c);
    void putOrders(const StoreChange& change);
    void putPhases(const StoreChange& change);
    void putLog(const StoreChange& change);
    void putHead(const StoreChange& change);

    Database& db_;
    std::array<std::unique_ptr<Statement>, SqlCount> statements_;
};

} // namespace orvanel::store
