// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "files/Database.h"
#include "session/SessionStore.h"
#include "session/store/RowSums.h"
#include "session/store/StoreError.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace orvanel::store {

// Reads a session database, checked through as outside input, table by
// table: anything the program never writes is refused (throws StoreError).
class Reader {
public:
    using Reason = StoreError::Reason;

    explicit Reader(Database& db)
        : db_(db)
    { }

    JournalRecord read();

private:
    // A line as the blocks hold it, in the order of the ids.
    struct Entry {
        std::int64_t id;
        std::int64_t pos;
        int line; // in the roster, or -1
        std::uint32_t text; // in texts_, or in gone_ for a line gone
    };
    // What a phase already left recorded, by an order or by lines.
    struct PhaseRecord {
        int phase;
        std::optional<std::int64_t> order;
        std::vector<std::int64_t> lines;
        std::string deeds;
    };

    [[noreturn]] static void refuse(Reason reason = Reason::Damaged) { throw StoreError(reason); }
    void checkHeader();
    void checkSchema(int version);
    void readHead();
    void readBlocks();
    void takeBlock(std::int64_t block, std::string_view in);
    void placeLines();
    void readCombatants();
    void readNotes();
    void readCounters();
    void checkMarked();
    void readPhases();
    void readOrders();
    void takeCurrentOrder(const std::vector<std::int64_t>& ids, const std::optional<Order>& names);
    void takePreviousOrder(const Statement& s, const std::vector<std::int64_t>& ids, std::optional<Order>& names);
    void takeDeeds();
    void readLog();
    void checkTotals();

    static std::int64_t integer(const Statement& s, int column, std::int64_t low, std::int64_t high);
    static bool flag(const Statement& s, int column) { return integer(s, column, 0, 1) == 1; }
    static void unique(const std::vector<std::int64_t>& ids);
    static std::string_view blobView(const Statement& s, int column, std::size_t most);
    static std::string blob(const Statement& s, int column, std::size_t most)
    {
        return std::string(blobView(s, column, most));
    }
    static std::vector<std::int64_t> ids(const Statement& s, int column);
    void checkSum(const Statement& s, int column, std::size_t table, const std::function<std::int64_t()>& sum);
    const Entry* entryOf(std::int64_t id) const;
    int placeOf(std::int64_t id) const;
    int lineOf(std::int64_t id) const;
    Combatant& combatantOf(std::int64_t id, bool mustBeMarked);
    std::string_view nameAt(std::size_t line) const;

    Database& db_;
    bool summed_ = true;
    TableSums tables_;
    JournalRecord record_;
    std::int64_t headStored_ = 0;
    std::int64_t orderId_ = 0;
    std::int64_t previousId_ = 0;
    // The lines, by their place; those gone from the roster, by id, for
    // the names an order kept. The blocks are read in the order of their
    // numbers, and so the lines in the order of their ids: a line is found
    // by its id with a binary search, not a map of its own.
    std::vector<Entry> entries_;
    // The texts, each made once where it is read: those of the roster in
    // the order of their ids, which is the roster's own when the places
    // rise with them; and those of lines gone.
    std::vector<std::string> texts_;
    std::vector<std::string> gone_;
    // The reading of each of texts_, made while its bytes are at hand.
    std::vector<LineReading> readings_;
    std::size_t placed_ = 0;
    // Whether the places rise with the ids, as a whole record writes them:
    // the roster's order is then the blocks' own, and nothing is sorted.
    bool inOrder_ = true;
    std::int64_t lastPos_ = 0;
    std::vector<bool> marked_;
    std::vector<PhaseRecord> phases_;
    std::unordered_map<std::int64_t, std::optional<std::vector<std::int64_t>>> phaseOrders_;
    bool sawOrder_ = false;
    bool sawPrevious_ = false;
};

} // namespace orvanel::store
