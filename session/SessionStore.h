// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "core/CombatLog.h"
#include "core/Tracker.h"
#include "files/Database.h"
#include "files/RosterFile.h"

#include <QString>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orvanel {

namespace store {
class Writer;
}

// The limits of a session, kept where a change is made and checked again
// when a session is read back: whatever the program can make, it can read.
inline constexpr std::size_t kMaxNotes = 6; // per character
inline constexpr std::size_t kMaxNoteBytes = 255;
inline constexpr int kMaxNotePhases = 99;
inline constexpr std::size_t kMaxFileNameBytes = 4096;
// A database past this is none of ours: a full roster with every note and
// both orders is well below it.
inline constexpr std::int64_t kMaxStoreBytes = std::int64_t{256} * 1024 * 1024;

// What a journal holds: the whole session at one moment, so that a crash
// loses nothing the user saw more than a moment before it.
struct JournalRecord {
    std::int64_t written = 0; // seconds since the epoch
    bool clean = false; // the program ended by Exit, its combat to resume
    FileName file; // the roster's file, empty for a new roster
    bool saved = true;
    // The combat file the session was last saved to or opened from, empty
    // for none; a combat file itself leaves it empty.
    FileName combat;
    std::vector<std::string> lines;
    // Each line's reading, made as the line was read; empty where a
    // record was made otherwise.
    std::vector<LineReading> readings;
    Tracker::TurnState turn;
    // The combat log, and how many entries went before it.
    std::deque<LogEntry> log;
    std::uint64_t logEarlier = 0;
};

// One transaction's worth of the session: what changed since the last, or,
// whole, all of it anew. Lines are known by ids that stay theirs while
// they live; a line's text never changes under its id (an edit gives the
// line a new id), so an order recorded by ids keeps its names.
struct StoreChange {
    bool whole = false;
    struct Head {
        std::int64_t written = 0;
        bool clean = false;
        bool saved = true;
        FileName file;
        int phase = kPhases;
        int turn = 1;
        bool showingPrevious = false;
        std::int64_t orderId = 0;
        std::int64_t previousId = 0;
        FileName combat;
    } head;
    struct NewLine {
        std::int64_t id;
        std::int64_t pos;
        std::string text;
    };
    // Lines put one by one, each into the block its id gives.
    std::vector<NewLine> added;
    // Lines already packed as the store keeps them, each block written
    // over the block of its number: what a whole change carries, a full
    // roster in a few hundred blocks and no copy of each line. Put by
    // packLine, in rising id order.
    struct LineBlock {
        std::int64_t block;
        std::string lines;
    };
    std::vector<LineBlock> packed;
    // pos 0: a line gone from the roster, kept for an order's names.
    void packLine(std::int64_t id, std::int64_t pos, std::string_view text);
    // Lines whose place number changed (id, pos).
    std::vector<std::pair<std::int64_t, std::int64_t>> moved;
    // Lines gone from the roster, kept while an order recorded names them.
    std::vector<std::int64_t> removed;
    // Those of them no order names any longer.
    std::vector<std::int64_t> forgotten;
    // A character's marks and notes anew, by its line's id; one with none
    // has no row. What it did in the phases already left is in the phases'
    // records.
    std::vector<std::pair<std::int64_t, Combatant>> combatants;
    // What each did in a phase of this turn already left: by the lines of
    // an order the journal holds (the order of that phase), or by lines of
    // its own; a deed for each.
    struct PhaseRow {
        int phase;
        std::optional<std::int64_t> order;
        std::vector<std::int64_t> lines;
        std::vector<Deed> deeds;
    };
    std::vector<PhaseRow> phases;
    std::vector<int> phasesGone;
    struct OrderRow {
        std::int64_t id;
        std::optional<std::vector<std::int64_t>> lines; // by line id
        // Where the lines do not give them: the names as packNames packs them.
        std::optional<std::string> names;
    };
    std::vector<OrderRow> orders;
    // The combat log's rows, each entry one row by its place among all the
    // log ever held: those before `dropBefore` and from `dropFrom` on go,
    // then these come; whole, every row goes first.
    struct LogRows {
        bool whole = false;
        std::int64_t dropBefore = 0;
        std::int64_t dropFrom = INT64_MAX;
        std::vector<std::pair<std::int64_t, LogEntry>> added;
    } log;
};

// A session kept in an SQLite database (the schema is in docs/formats.md):
// one per running program as its journal, or a combat file.
class SessionStore {
public:
    // A journal keeps a write-ahead log beside it; a combat file is one
    // file of its own.
    enum class Kind { Journal, CombatFile };
    // Opens the database at path for writing, made the user's alone (mode
    // 0600); one that exists is taken over and rewritten at the first whole
    // change. Throws FileError.
    explicit SessionStore(const FileName& path, Kind kind = Kind::Journal);
    ~SessionStore();
    SessionStore(const SessionStore&) = delete;
    SessionStore& operator=(const SessionStore&) = delete;

    // One transaction; a failure leaves the database as it was before it.
    void apply(const StoreChange& change);

private:
    std::unique_ptr<Database> db_;
    // Its statements, kept from one change to the next; goes before db_.
    std::unique_ptr<store::Writer> writer_;
    // The file was empty when opened: a whole change has nothing to drop.
    bool fresh_ = false;
};

// Reads a session database, checked through as outside input: a file that
// is no regular file, past the bound, damaged, of another version, or with
// any value the program never writes gives nothing and the reason; nothing
// of it, or beside it, is changed or made. A journal's log is read with
// it; a combat file has none.
std::optional<JournalRecord> readStore(
    const FileName& path, QString* why, SessionStore::Kind kind = SessionStore::Kind::Journal);

// Whether the record's roster file still gives its lines (another program
// may have written it since), as a Save of them writes it or as a Load
// reads it.
bool rosterFileHolds(const JournalRecord& record);
// Whether a database holds nothing yet: made by a program that ended before
// its first commit.
bool nothingStored(const FileName& path);

// The sum a line's text is kept with, so that a byte of it changed on the
// disk is known as damage: 32 bits of a hash, not a guard against a file
// made to deceive (whose values are checked as they are).
std::int64_t textSum(std::string_view bytes);
// A block of lines' sum: that of its bytes, with its number spread over it,
// so that a block read under another number is damage too.
std::int64_t blockSum(std::int64_t block, std::string_view lines);

// An order's names as the store keeps them: packed once, so that a change
// carries no copy of each.
std::string packNames(const Order& names);

// Whether a character has marks, notes, counters or a choice of what the
// players see of it, besides its deeds: what gives it a row.
bool hasMarks(const Combatant& c);

// The schema's version, in PRAGMA user_version.
inline constexpr int kStoreVersion = 5;

// Lines are kept in blocks, a block to a row: the line with id `id` in
// block (id - 1) / kLinesPerBlock, so that a change finds its line's block
// without a search and rewrites that block alone.
inline constexpr std::int64_t kLinesPerBlock = 64;

// Place numbers leave this much room between neighbours, so that a line
// put in between takes a number of its own without moving the others: a
// whole write puts the line with id `id` at id * kPlaceGap, and a block
// keeps each place by its distance from that.
inline constexpr std::int64_t kPlaceGap = std::int64_t{1} << 24;

} // namespace orvanel
