// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "session/SessionStore.h"

#include "core/Failure.h"
#include "core/Roster.h"
#include "core/RosterLine.h"
#include "core/RosterText.h"
#include "files/LineSplitter.h"
#include "files/SmallFile.h"
#include "files/SystemCalls.h"

#include <QCoreApplication>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <map>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>

namespace orvanel {

namespace {

// 'ORVN': what marks a database as a session of ours.
constexpr std::int64_t kApplicationId = 0x4F52564E;

// The tables, as sqlite_master keeps their text: a database whose schema
// reads otherwise, or has anything more (a trigger, a view, an index), is
// none of ours. This version's: each row bears a sum of its values, and
// the session's row one of its own and of every table's rows.
constexpr const char* kSchema[] = {
    ("CREATE TABLE session(id INTEGER PRIMARY KEY CHECK(id = 1), written INTEGER NOT NULL, clean INTEGER NOT NULL, "
     "saved INTEGER NOT NULL, file BLOB NOT NULL, phase INTEGER NOT NULL, turn INTEGER NOT NULL, "
     "showing_previous INTEGER NOT NULL, order_id INTEGER NOT NULL, previous_id INTEGER NOT NULL, "
     "combat BLOB NOT NULL, sum INTEGER NOT NULL) STRICT"),
    ("CREATE TABLE line_block(block INTEGER PRIMARY KEY, lines BLOB NOT NULL, sum INTEGER NOT NULL) STRICT"),
    ("CREATE TABLE combatant(line INTEGER PRIMARY KEY, acted INTEGER NOT NULL, holding INTEGER NOT NULL, "
     "aborted INTEGER NOT NULL, recovering INTEGER NOT NULL, out INTEGER NOT NULL, hidden INTEGER NOT NULL, "
     "counters_shown INTEGER NOT NULL, notes_shown INTEGER NOT NULL, pending TEXT NOT NULL, "
     "sum INTEGER NOT NULL) STRICT"),
    ("CREATE TABLE note(line INTEGER NOT NULL, seq INTEGER NOT NULL, text BLOB NOT NULL, "
     "phases_left INTEGER NOT NULL, ended INTEGER NOT NULL, sum INTEGER NOT NULL, PRIMARY KEY(line, seq)) STRICT, "
     "WITHOUT ROWID"),
    ("CREATE TABLE counter(line INTEGER NOT NULL, seq INTEGER NOT NULL, name BLOB NOT NULL, "
     "value INTEGER NOT NULL, maximum INTEGER NOT NULL, recovery INTEGER NOT NULL, out_at_zero INTEGER NOT NULL, "
     "sum INTEGER NOT NULL, PRIMARY KEY(line, seq)) STRICT, WITHOUT ROWID"),
    ("CREATE TABLE turn_order(id INTEGER PRIMARY KEY, lines BLOB, names BLOB, sum INTEGER NOT NULL) STRICT"),
    ("CREATE TABLE phase_record(phase INTEGER PRIMARY KEY, order_id INTEGER, lines BLOB, deeds BLOB NOT NULL, "
     "sum INTEGER NOT NULL) STRICT"),
    ("CREATE TABLE log_entry(seq INTEGER PRIMARY KEY, turn INTEGER NOT NULL, phase INTEGER NOT NULL, "
     "time INTEGER NOT NULL, source INTEGER NOT NULL, hidden INTEGER NOT NULL, text BLOB NOT NULL, "
     "sum INTEGER NOT NULL) STRICT"),
};
// Version 4's, still read: only the blocks of lines bore sums, and what
// the players are shown was not kept.
constexpr const char* kSchemaBefore[] = {
    ("CREATE TABLE session(id INTEGER PRIMARY KEY CHECK(id = 1), written INTEGER NOT NULL, clean INTEGER NOT NULL, "
     "saved INTEGER NOT NULL, file BLOB NOT NULL, phase INTEGER NOT NULL, turn INTEGER NOT NULL, "
     "showing_previous INTEGER NOT NULL, order_id INTEGER NOT NULL, previous_id INTEGER NOT NULL) STRICT"),
    ("CREATE TABLE line_block(block INTEGER PRIMARY KEY, lines BLOB NOT NULL, sum INTEGER NOT NULL) STRICT"),
    ("CREATE TABLE combatant(line INTEGER PRIMARY KEY, acted INTEGER NOT NULL, holding INTEGER NOT NULL, "
     "aborted INTEGER NOT NULL, recovering INTEGER NOT NULL, out INTEGER NOT NULL, hidden INTEGER NOT NULL, "
     "pending TEXT NOT NULL) STRICT"),
    ("CREATE TABLE note(line INTEGER NOT NULL, seq INTEGER NOT NULL, text BLOB NOT NULL, "
     "phases_left INTEGER NOT NULL, ended INTEGER NOT NULL, PRIMARY KEY(line, seq)) STRICT, WITHOUT ROWID"),
    ("CREATE TABLE counter(line INTEGER NOT NULL, seq INTEGER NOT NULL, name BLOB NOT NULL, "
     "value INTEGER NOT NULL, maximum INTEGER NOT NULL, recovery INTEGER NOT NULL, out_at_zero INTEGER NOT NULL, "
     "PRIMARY KEY(line, seq)) STRICT, WITHOUT ROWID"),
    ("CREATE TABLE turn_order(id INTEGER PRIMARY KEY, lines BLOB, names BLOB) STRICT"),
    ("CREATE TABLE phase_record(phase INTEGER PRIMARY KEY, order_id INTEGER, lines BLOB, deeds BLOB NOT NULL) "
     "STRICT"),
};
// Blocks written by one statement where a roster comes whole.
constexpr std::size_t kBlocksPerInsert = 64;

// Every table a version made ("line", one line to a row, is version 2's),
// so that a database taken over keeps none of another's.
constexpr const char* kTables[]
    = {"session", "line", "line_block", "combatant", "note", "counter", "turn_order", "phase_record", "log_entry"};

// The tables whose rows the session's sum counts.
constexpr const char* kSummed[]
    = {"line_block", "combatant", "note", "counter", "turn_order", "phase_record", "log_entry"};
constexpr std::size_t kLogSummed = std::size(kSummed) - 1;

// Line ids as unsigned LEB128 numbers, names as such a length and the bytes.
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

// Deeds in runs, each an unsigned LEB128 number: the run's length times
// eight, plus the deed. A phase just left holds much the same deed for everyone in its
// order, so a full roster's are a few bytes, not one for every two.
constexpr unsigned kDeedBits = 3;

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

// Line ids: none, or a form byte and the ids, two bytes each (little
// endian) where every id fits, else each an unsigned LEB128 number. The ids
// start again at 1 with every whole record, so two bytes are the rule.
constexpr char kTwoBytes = 2;
constexpr char kLeb128 = 1;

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

// A pending queue as letters: A an abort, R a recovery.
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

// A block of lines: each line in id order as the offset of its id in the
// block, its place, its text's length and its bytes, each number an
// unsigned LEB128 one. The place is kept as its distance from the place a
// whole write gives the id (id * kPlaceGap), zigzagged: one byte for
// every line of a whole write. A line gone from the roster has place 0.
// The arithmetic wraps, so that every place and id reads back as written.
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

// A line of a block as it is read.
struct BlockLine {
    std::int64_t id;
    std::int64_t pos; // 0: gone from the roster
    std::string_view text;
};

// The next line of a block, checked as the program writes one: its id
// after the one before (after) and inside the block, its place a number a
// place may be, its text within its length, the block and a line's bound,
// and holding only what a roster line may. False for anything else.
bool takeLine(std::string_view& in, std::int64_t block, std::int64_t after, BlockLine& line)
{
    std::uint64_t offset = 0;
    std::uint64_t code = 0;
    std::uint64_t size = 0;
    if (!takeNumber(in, offset) || offset >= static_cast<std::uint64_t>(kLinesPerBlock) || !takeNumber(in, code)
        || !takeNumber(in, size) || size > kMaxTextLength || size > in.size())
        return false;
    line.id = block * kLinesPerBlock + static_cast<std::int64_t>(offset) + 1;
    const std::uint64_t pos = placeOfCode(line.id, code);
    if (line.id <= after || pos > static_cast<std::uint64_t>(INT64_MAX))
        return false;
    line.pos = static_cast<std::int64_t>(pos);
    line.text = in.substr(0, size);
    in.remove_prefix(size);
    return std::all_of(line.text.begin(), line.text.end(), lineByte);
}

// The most a block's bytes can be: each of its lines at its longest.
constexpr std::size_t kMaxBlockBytes = static_cast<std::size_t>(kLinesPerBlock) * (1 + 10 + 2 + kMaxTextLength);

// Each reason is marked where it is written, for the translation tool to
// find; it is translated here, when the user is told.

QString refusal(const char* reason)
{
    return QCoreApplication::translate("SessionStore", reason);
}

// The reasons a database is refused, as the user reads them.
struct Refused {
    const char* reason;
};

} // namespace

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
    std::uint64_t tail = 0;
    if (at < bytes.size())
        std::memcpy(&tail, bytes.data() + at, bytes.size() - at);
    h = (h ^ tail) * kSpread;
    h ^= h >> 32;
    h *= kSpread;
    h ^= h >> 29;
    return static_cast<std::int64_t>(h & 0xFFFFFFFFu);
}

std::int64_t blockSum(std::int64_t block, std::string_view lines)
{
    // The bytes are hashed where they lie, not copied with the number.
    const std::uint64_t spread = static_cast<std::uint64_t>(block + 1) * 0x9E3779B97F4A7C15ull;
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(textSum(lines)) ^ (spread >> 32)) & 0xFFFFFFFFu);
}

namespace {

// The sum a row is kept with: its values, each marked by its kind, in
// the order of its columns, under its table's tag; 32 bits of textSum.
class RowSum {
public:
    explicit RowSum(char table) { bytes_.push_back(table); }
    RowSum& add(std::int64_t value)
    {
        bytes_.push_back('i');
        const auto bits = static_cast<std::uint64_t>(value);
        for (int k = 0; k < 8; ++k)
            bytes_.push_back(static_cast<char>((bits >> (8 * k)) & 0xFF));
        return *this;
    }
    RowSum& add(std::string_view text)
    {
        bytes_.push_back('b');
        add(static_cast<std::int64_t>(text.size()));
        bytes_ += text;
        return *this;
    }
    RowSum& add(const std::optional<std::string_view>& text)
    {
        if (text)
            return add(*text);
        bytes_.push_back('n');
        return *this;
    }
    std::int64_t value() const { return textSum(bytes_); }

private:
    std::string bytes_;
};

// What each summed table holds: its rows and the total of their sums.
struct TableSums {
    std::array<std::int64_t, std::size(kSummed)> rows{};
    std::array<std::int64_t, std::size(kSummed)> total{};
    void count(std::size_t table, std::int64_t sum)
    {
        ++rows[table];
        total[table] += sum;
    }
};

// The session row's sum: its values and what every table holds, so that a
// row gone, or one more, is known as damage as a byte changed is.
std::int64_t headSum(const StoreChange::Head& h, const TableSums& tables)
{
    RowSum sum('s');
    sum.add(h.written)
        .add(std::int64_t{h.clean})
        .add(std::int64_t{h.saved})
        .add(std::string_view(h.file))
        .add(std::int64_t{h.phase})
        .add(std::int64_t{h.turn})
        .add(std::int64_t{h.showingPrevious})
        .add(h.orderId)
        .add(h.previousId)
        .add(std::string_view(h.combat));
    for (std::size_t k = 0; k < std::size(kSummed); ++k)
        sum.add(tables.rows[k]).add(tables.total[k]);
    return sum.value();
}

std::int64_t combatantSum(std::int64_t line, const Combatant& c, std::string_view pending)
{
    return RowSum('c')
        .add(line)
        .add(std::int64_t{c.acted})
        .add(std::int64_t{c.holding})
        .add(std::int64_t{c.aborted})
        .add(std::int64_t{c.recovering})
        .add(std::int64_t{c.out})
        .add(std::int64_t{c.hidden})
        .add(static_cast<std::int64_t>(c.countersShown))
        .add(std::int64_t{c.notesShown})
        .add(pending)
        .value();
}

std::int64_t noteSum(std::int64_t line, std::int64_t seq, const Note& n)
{
    return RowSum('n')
        .add(line)
        .add(seq)
        .add(std::string_view(n.text))
        .add(std::int64_t{n.phasesLeft})
        .add(std::int64_t{n.ended})
        .value();
}

std::int64_t counterSum(std::int64_t line, std::int64_t seq, const Counter& k)
{
    return RowSum('k')
        .add(line)
        .add(seq)
        .add(std::string_view(k.name))
        .add(std::int64_t{k.value})
        .add(std::int64_t{k.maximum})
        .add(std::int64_t{k.recovery})
        .add(std::int64_t{k.outAtZero})
        .value();
}

std::int64_t orderSum(
    std::int64_t id, const std::optional<std::string_view>& lines, const std::optional<std::string_view>& names)
{
    return RowSum('o').add(id).add(lines).add(names).value();
}

std::int64_t phaseSum(std::int64_t phase, const std::optional<std::int64_t>& order,
    const std::optional<std::string_view>& lines, std::string_view deeds)
{
    RowSum sum('p');
    sum.add(phase);
    if (order)
        sum.add(*order);
    else
        sum.add(std::optional<std::string_view>());
    return sum.add(lines).add(deeds).value();
}

} // namespace

// --- Writing ---

std::string packNames(const Order& names)
{
    std::string out;
    out.reserve(names.byteCount() + 2 * names.size());
    for (const std::string_view name : names) {
        putNumber(out, name.size());
        out += name;
    }
    return out;
}

void StoreChange::packLine(std::int64_t id, std::int64_t pos, std::string_view text)
{
    const std::int64_t block = (id - 1) / kLinesPerBlock;
    if (packed.empty() || packed.back().block != block) {
        packed.push_back({block, {}});
        packed.back().lines.reserve(static_cast<std::size_t>(kLinesPerBlock) * 32);
    }
    putLine(packed.back().lines, id, id - 1 - block * kLinesPerBlock, pos, text);
}

bool hasMarks(const Combatant& c)
{
    return c.acted || c.holding || c.aborted || c.recovering || c.out || c.hidden
        || c.countersShown != CountersShown::None || c.notesShown || !c.notes.empty() || !c.counters.empty()
        || c.pending[0] != Deed::None;
}

SessionStore::SessionStore(const FileName& path, Kind kind)
{
    // Made the user's alone before the database sees it; the log and its
    // index take the database's mode.
    const int fd = calls().open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        throw FileError(QString::fromLocal8Bit(std::strerror(errno)));
    struct stat info { };
    const bool regular = calls().fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    // Nothing in it yet, and no log beside it that a database could take.
    struct stat log { };
    fresh_ = regular && info.st_size == 0 && calls().lstat((path + "-wal").c_str(), &log) != 0;
    (void)calls().fchmod(fd, 0600);
    calls().close(fd);
    if (!regular)
        throw FileError(QString::fromLocal8Bit(std::strerror(EINVAL)));
    db_ = std::make_unique<Database>(path, Database::Mode::ReadWrite);
    // A commit is on the disk once it returns: the log is synced at every
    // commit (FULL), the database at every checkpoint, so a power loss
    // costs at most the commit under way and never tears one.
    if (kind == Kind::Journal) {
        db_->exec("PRAGMA journal_mode=WAL");
        db_->exec("PRAGMA synchronous=FULL");
    } else {
        // A combat file is written once, as a new file that takes the old
        // one's place only when whole: a failure leaves nothing to roll
        // back but the new file, which goes. So no journal file of its own, and
        // one sync at its commit (the defensive mode keeps the journal,
        // but in memory). Pages of 16 KiB hold a full roster in a hundred
        // or so, and each table's first page, however empty, costs little.
        db_->exec("PRAGMA page_size=16384");
        db_->exec("PRAGMA cache_size=-65536");
        db_->exec("PRAGMA temp_store=MEMORY");
        db_->exec("PRAGMA journal_mode=MEMORY");
        db_->exec("PRAGMA synchronous=NORMAL");
    }
    db_->exec("PRAGMA wal_autocheckpoint=100");
    db_->exec("PRAGMA journal_size_limit=8388608");
    db_->exec("PRAGMA foreign_keys=OFF");
    // Freed pages are not zeroed where that costs writes of their own.
    db_->exec("PRAGMA secure_delete=FAST");
}

SessionStore::~SessionStore() = default;

namespace {

// The lines a change adds, moves or lets go, each in the block its id
// gives: only the blocks they touch are read and written again.
void editLines(Database& db, const StoreChange& change)
{
    struct Line {
        std::int64_t id;
        std::int64_t pos;
        std::string text;
    };
    std::map<std::int64_t, std::vector<Line>> blocks;
    Statement get(db, "SELECT lines FROM line_block WHERE block = ?");
    // A block's lines, read once, by the id of one of them.
    const auto blockOf = [&](std::int64_t id) -> std::vector<Line>& {
        const std::int64_t number = (id - 1) / kLinesPerBlock;
        const auto [at, fresh] = blocks.try_emplace(number);
        if (fresh) {
            get.bind(1, number);
            if (get.step()) {
                std::string_view in = get.view(0);
                BlockLine line{};
                std::int64_t after = number * kLinesPerBlock;
                while (!in.empty()) {
                    if (!takeLine(in, number, after, line))
                        throw DatabaseError(QStringLiteral("a block of lines is damaged"), SQLITE_CORRUPT);
                    at->second.push_back({line.id, line.pos, std::string(line.text)});
                    after = line.id;
                }
            }
            get.reset();
        }
        return at->second;
    };
    const auto find = [](std::vector<Line>& lines, std::int64_t id) {
        const auto at = std::lower_bound(
            lines.begin(), lines.end(), id, [](const Line& l, std::int64_t wanted) { return l.id < wanted; });
        return at != lines.end() && at->id == id ? at : lines.end();
    };
    for (const std::int64_t id : change.removed) {
        auto& lines = blockOf(id);
        if (const auto at = find(lines, id); at != lines.end())
            at->pos = 0;
    }
    for (const std::int64_t id : change.forgotten) {
        auto& lines = blockOf(id);
        if (const auto at = find(lines, id); at != lines.end() && at->pos == 0)
            lines.erase(at);
    }
    for (const auto& [id, pos] : change.moved) {
        auto& lines = blockOf(id);
        if (const auto at = find(lines, id); at != lines.end())
            at->pos = pos;
    }
    for (const auto& added : change.added) {
        auto& lines = blockOf(added.id);
        const auto at = std::lower_bound(
            lines.begin(), lines.end(), added.id, [](const Line& l, std::int64_t wanted) { return l.id < wanted; });
        if (at != lines.end() && at->id == added.id)
            throw DatabaseError(QStringLiteral("a line's id is taken"), SQLITE_CONSTRAINT);
        lines.insert(at, {added.id, added.pos, added.text});
    }
    Statement put(db, "INSERT OR REPLACE INTO line_block(block, lines, sum) VALUES(?, ?, ?)");
    Statement drop(db, "DELETE FROM line_block WHERE block = ?");
    std::string bytes;
    for (const auto& [number, lines] : blocks) {
        if (lines.empty()) {
            drop.bind(1, number).run();
            continue;
        }
        bytes.clear();
        for (const Line& line : lines)
            putLine(bytes, line.id, line.id - 1 - number * kLinesPerBlock, line.pos, line.text);
        put.bind(1, number).bindKept(2, bytes).bind(3, blockSum(number, bytes)).run();
    }
}

} // namespace

// --- The combat log: a table of its own, one row to an entry ---

namespace {

std::int64_t logSum(std::int64_t seq, const LogEntry& e)
{
    return RowSum('g')
        .add(seq)
        .add(std::int64_t{e.turn})
        .add(std::int64_t{e.phase})
        .add(e.time)
        .add(static_cast<std::int64_t>(e.source))
        .add(std::int64_t{e.hidden})
        .add(std::string_view(e.text))
        .value();
}

void writeLogRows(Database& db, const StoreChange::LogRows& rows)
{
    if (rows.whole) {
        db.exec("DELETE FROM log_entry");
    } else {
        if (rows.dropBefore > 0) {
            Statement drop(db, "DELETE FROM log_entry WHERE seq < ?");
            drop.bind(1, rows.dropBefore).run();
        }
        if (rows.dropFrom != INT64_MAX) {
            Statement drop(db, "DELETE FROM log_entry WHERE seq >= ?");
            drop.bind(1, rows.dropFrom).run();
        }
    }
    if (rows.added.empty())
        return;
    Statement put(db,
        "INSERT OR REPLACE INTO log_entry(seq, turn, phase, time, source, hidden, text, sum) "
        "VALUES(?, ?, ?, ?, ?, ?, ?, ?)");
    for (const auto& [seq, entry] : rows.added)
        put.bind(1, seq)
            .bind(2, std::int64_t{entry.turn})
            .bind(3, std::int64_t{entry.phase})
            .bind(4, entry.time)
            .bind(5, static_cast<std::int64_t>(entry.source))
            .bind(6, std::int64_t{entry.hidden})
            .bindKept(7, entry.text)
            .bind(8, logSum(seq, entry))
            .run();
}

} // namespace

void SessionStore::apply(const StoreChange& change)
{
    Database& db = *db_;
    Transaction transaction(db);
    if (change.whole) {
        // One script: a file new to us has no table to drop.
        static const std::string kMake = [] {
            std::string sql;
            for (const char* create : kSchema)
                sql += std::string(create) + ";\n";
            sql += "PRAGMA application_id=" + std::to_string(kApplicationId) + ";\n";
            sql += "PRAGMA user_version=" + std::to_string(kStoreVersion) + ";\n";
            return sql;
        }();
        static const std::string kDropAndMake = [] {
            std::string sql;
            for (const char* table : kTables)
                sql += std::string("DROP TABLE IF EXISTS ") + table + ";\n";
            return sql + kMake;
        }();
        db.exec((fresh_ ? kMake : kDropAndMake).c_str());
    }
    if (!change.packed.empty()) {
        // Many blocks to a statement: a full roster's are then a few steps.
        const auto& packed = change.packed;
        std::size_t at = 0;
        if (packed.size() >= kBlocksPerInsert) {
            std::string sql = "INSERT OR REPLACE INTO line_block(block, lines, sum) VALUES(?, ?, ?)";
            for (std::size_t k = 1; k < kBlocksPerInsert; ++k)
                sql += ", (?, ?, ?)";
            Statement batch(db, sql.c_str());
            for (; at + kBlocksPerInsert <= packed.size(); at += kBlocksPerInsert) {
                for (std::size_t k = 0; k < kBlocksPerInsert; ++k) {
                    const auto& block = packed[at + k];
                    const int first = static_cast<int>(3 * k + 1);
                    batch.bind(first, block.block)
                        .bindKept(first + 1, block.lines)
                        .bind(first + 2, blockSum(block.block, block.lines));
                }
                batch.run();
            }
        }
        Statement put(db, "INSERT OR REPLACE INTO line_block(block, lines, sum) VALUES(?, ?, ?)");
        for (; at < packed.size(); ++at)
            put.bind(1, packed[at].block)
                .bindKept(2, packed[at].lines)
                .bind(3, blockSum(packed[at].block, packed[at].lines))
                .run();
    }
    if (!change.removed.empty()) {
        Statement state(db, "DELETE FROM combatant WHERE line = ?");
        Statement notes(db, "DELETE FROM note WHERE line = ?");
        Statement counters(db, "DELETE FROM counter WHERE line = ?");
        for (const std::int64_t id : change.removed) {
            state.bind(1, id).run();
            notes.bind(1, id).run();
            counters.bind(1, id).run();
        }
    }
    if (!change.removed.empty() || !change.forgotten.empty() || !change.moved.empty() || !change.added.empty())
        editLines(db, change);
    if (!change.combatants.empty()) {
        Statement put(db,
            "INSERT OR REPLACE INTO combatant(line, acted, holding, aborted, recovering, out, hidden, "
            "counters_shown, notes_shown, pending, sum) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        // Each made when first wanted: a whole change clears nothing, and
        // most characters have no note or counter.
        std::optional<Statement> clear;
        std::optional<Statement> clearNotes;
        std::optional<Statement> note;
        std::optional<Statement> clearCounters;
        std::optional<Statement> counter;
        const auto made = [&db](std::optional<Statement>& statement, const char* sql) -> Statement& {
            if (!statement)
                statement.emplace(db, sql);
            return *statement;
        };
        for (const auto& [id, c] : change.combatants) {
            if (!change.whole) {
                made(clearNotes, "DELETE FROM note WHERE line = ?").bind(1, id).run();
                made(clearCounters, "DELETE FROM counter WHERE line = ?").bind(1, id).run();
                if (!hasMarks(c)) {
                    made(clear, "DELETE FROM combatant WHERE line = ?").bind(1, id).run();
                    continue;
                }
            } else if (!hasMarks(c)) {
                continue;
            }
            const std::string pending = encodePending(c.pending);
            put.bind(1, id)
                .bind(2, std::int64_t{c.acted})
                .bind(3, std::int64_t{c.holding})
                .bind(4, std::int64_t{c.aborted})
                .bind(5, std::int64_t{c.recovering})
                .bind(6, std::int64_t{c.out})
                .bind(7, std::int64_t{c.hidden})
                .bind(8, static_cast<std::int64_t>(c.countersShown))
                .bind(9, std::int64_t{c.notesShown})
                .bindText(10, pending)
                .bind(11, combatantSum(id, c, pending))
                .run();
            for (std::size_t i = 0; i < c.notes.size(); ++i) {
                const Note& n = c.notes[i];
                made(note, "INSERT INTO note(line, seq, text, phases_left, ended, sum) VALUES(?, ?, ?, ?, ?, ?)")
                    .bind(1, id)
                    .bind(2, static_cast<std::int64_t>(i))
                    .bind(3, std::string_view(n.text))
                    .bind(4, std::int64_t{n.phasesLeft})
                    .bind(5, std::int64_t{n.ended})
                    .bind(6, noteSum(id, static_cast<std::int64_t>(i), n))
                    .run();
            }
            for (std::size_t i = 0; i < c.counters.size(); ++i) {
                const Counter& k = c.counters[i];
                made(counter,
                    "INSERT INTO counter(line, seq, name, value, maximum, recovery, out_at_zero, sum) "
                    "VALUES(?, ?, ?, ?, ?, ?, ?, ?)")
                    .bind(1, id)
                    .bind(2, static_cast<std::int64_t>(i))
                    .bind(3, std::string_view(k.name))
                    .bind(4, std::int64_t{k.value})
                    .bind(5, std::int64_t{k.maximum})
                    .bind(6, std::int64_t{k.recovery})
                    .bind(7, std::int64_t{k.outAtZero})
                    .bind(8, counterSum(id, static_cast<std::int64_t>(i), k))
                    .run();
            }
        }
    }
    if (!change.orders.empty()) {
        Statement order(db, "INSERT OR REPLACE INTO turn_order(id, lines, names, sum) VALUES(?, ?, ?, ?)");
        for (const auto& row : change.orders) {
            order.bind(1, row.id);
            const std::optional<std::string> lines = row.lines ? std::optional(encodeIds(*row.lines)) : std::nullopt;
            if (lines)
                order.bind(2, std::string_view(*lines));
            else
                order.bindNull(2);
            if (row.names)
                order.bindKept(3, *row.names);
            else
                order.bindNull(3);
            order.bind(4,
                orderSum(row.id, lines ? std::optional<std::string_view>(*lines) : std::nullopt,
                    row.names ? std::optional<std::string_view>(*row.names) : std::nullopt));
            order.run();
        }
    }
    if (!change.phasesGone.empty()) {
        Statement gone(db, "DELETE FROM phase_record WHERE phase = ?");
        for (const int phase : change.phasesGone)
            gone.bind(1, std::int64_t{phase}).run();
    }
    if (!change.phases.empty()) {
        Statement put(
            db, "INSERT OR REPLACE INTO phase_record(phase, order_id, lines, deeds, sum) VALUES(?, ?, ?, ?, ?)");
        for (const auto& row : change.phases) {
            put.bind(1, std::int64_t{row.phase});
            const std::optional<std::string> lines = row.order ? std::nullopt : std::optional(encodeIds(row.lines));
            if (row.order) {
                put.bind(2, *row.order).bindNull(3);
            } else {
                put.bindNull(2).bind(3, std::string_view(*lines));
            }
            const std::string deeds = encodeDeeds(row.deeds);
            put.bind(4, std::string_view(deeds))
                .bind(5,
                    phaseSum(
                        row.phase, row.order, lines ? std::optional<std::string_view>(*lines) : std::nullopt, deeds))
                .run();
        }
    }
    if (!change.whole) {
        // Every order goes but the two of the head and those a phase's
        // record is kept by (a whole change writes no other).
        Statement drop(db,
            "DELETE FROM turn_order WHERE id <> ? AND id <> ? AND id NOT IN "
            "(SELECT order_id FROM phase_record WHERE order_id IS NOT NULL)");
        drop.bind(1, change.head.orderId).bind(2, change.head.previousId).run();
    }
    writeLogRows(db, change.log);
    {
        // Last, once every table holds what it will: the head's sum counts
        // their rows and sums.
        TableSums tables;
        for (std::size_t k = 0; k < std::size(kSummed); ++k) {
            Statement count(db, ("SELECT count(*), coalesce(sum(sum), 0) FROM " + std::string(kSummed[k])).c_str());
            count.step();
            tables.rows[k] = count.integer(0);
            tables.total[k] = count.integer(1);
        }
        Statement head(db,
            "INSERT OR REPLACE INTO session(id, written, clean, saved, file, phase, turn, showing_previous, "
            "order_id, previous_id, combat, sum) VALUES(1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        const auto& h = change.head;
        head.bind(1, h.written)
            .bind(2, std::int64_t{h.clean})
            .bind(3, std::int64_t{h.saved})
            .bind(4, std::string_view(h.file))
            .bind(5, std::int64_t{h.phase})
            .bind(6, std::int64_t{h.turn})
            .bind(7, std::int64_t{h.showingPrevious})
            .bind(8, h.orderId)
            .bind(9, h.previousId)
            .bind(10, std::string_view(h.combat))
            .bind(11, headSum(h, tables));
        head.run();
    }
    transaction.commit();
    if (change.whole)
        fresh_ = false;
}

// --- Reading ---

namespace {

class Reader {
public:
    explicit Reader(Database& db)
        : db_(db)
    { }

    JournalRecord read();

private:
    [[noreturn]] static void refuse(const char* reason = QT_TRANSLATE_NOOP("SessionStore", "it is damaged"))
    {
        throw Refused{reason};
    }
    static std::int64_t integer(const Statement& s, int column, std::int64_t low, std::int64_t high)
    {
        if (s.type(column) != SQLITE_INTEGER)
            refuse();
        const std::int64_t value = s.integer(column);
        if (value < low || value > high)
            refuse();
        return value;
    }
    static bool flag(const Statement& s, int column) { return integer(s, column, 0, 1) == 1; }
    // Refuses ids given twice: marked off one by one where they are as
    // small as a whole write makes them, else sorted.
    static void unique(const std::vector<std::int64_t>& ids)
    {
        if (ids.size() < 2)
            return;
        const std::int64_t most = *std::max_element(ids.begin(), ids.end());
        if (most <= std::int64_t{4} * Tracker::kMaxLines) {
            std::vector<bool> seen(static_cast<std::size_t>(most) + 1, false);
            for (const std::int64_t id : ids) {
                if (seen[static_cast<std::size_t>(id)])
                    refuse();
                seen[static_cast<std::size_t>(id)] = true;
            }
            return;
        }
        std::vector<std::int64_t> sorted = ids;
        std::sort(sorted.begin(), sorted.end());
        if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end())
            refuse();
    }
    // The column's bytes, valid until the next step.
    static std::string_view blobView(const Statement& s, int column, std::size_t most)
    {
        if (s.type(column) != SQLITE_BLOB && !(s.type(column) == SQLITE_TEXT && s.view(column).empty()))
            refuse();
        const std::string_view bytes = s.view(column);
        if (bytes.size() > most)
            refuse();
        return bytes;
    }
    static std::string blob(const Statement& s, int column, std::size_t most)
    {
        return std::string(blobView(s, column, most));
    }
    // Line ids, each an unsigned LEB128 number, no more than a roster holds.
    static std::vector<std::int64_t> ids(const Statement& s, int column)
    {
        std::vector<std::int64_t> out;
        std::string_view in = blobView(s, column, std::size_t{10} * Tracker::kMaxLines + 1);
        if (in.empty())
            return out;
        const char form = in.front();
        in.remove_prefix(1);
        if (form == kTwoBytes) {
            if (in.size() % 2 != 0 || in.size() / 2 > static_cast<std::size_t>(Tracker::kMaxLines))
                refuse();
            for (std::size_t k = 0; k < in.size(); k += 2) {
                const auto id = static_cast<std::int64_t>(static_cast<unsigned char>(in[k]))
                    | static_cast<std::int64_t>(static_cast<unsigned char>(in[k + 1])) << 8;
                if (id == 0)
                    refuse();
                out.push_back(id);
            }
            return out;
        }
        if (form != kLeb128 || in.empty())
            refuse();
        while (!in.empty()) {
            std::uint64_t value = 0;
            if (!takeNumber(in, value) || value == 0 || value > INT64_MAX
                || out.size() >= static_cast<std::size_t>(Tracker::kMaxLines))
                refuse();
            out.push_back(static_cast<std::int64_t>(value));
        }
        return out;
    }
    // The sum column of a row, checked against the sum of its values, and
    // counted for the head's sum; a version before sums passes.
    void checkSum(const Statement& s, int column, std::size_t table, const std::function<std::int64_t()>& sum)
    {
        if (!summed_)
            return;
        const std::int64_t stored = integer(s, column, 0, 0xFFFFFFFF);
        if (stored != sum())
            refuse();
        tables_.count(table, stored);
    }
    void checkSchema(int version);
    void readLog(JournalRecord& record);
    Database& db_;
    bool summed_ = true;
    TableSums tables_;
};

void Reader::checkSchema(int version)
{
    // The schema as this version, or the one before, makes it, compared
    // text for text; made once.
    const auto listing = [](Database& db) {
        std::vector<std::string> rows;
        Statement s(db, "SELECT type, name, tbl_name, coalesce(sql, '') FROM sqlite_master ORDER BY name, type");
        while (s.step())
            rows.push_back(s.bytes(0) + '\n' + s.bytes(1) + '\n' + s.bytes(2) + '\n' + s.bytes(3));
        return rows;
    };
    const auto made = [&](const auto& schema) {
        Database fresh(":memory:", Database::Mode::Create);
        for (const char* create : schema)
            fresh.exec(create);
        return listing(fresh);
    };
    static const std::vector<std::string> expected = made(kSchema);
    static const std::vector<std::string> before = made(kSchemaBefore);
    if (listing(db_) != (version == kStoreVersion ? expected : before))
        refuse();
}

// The combat log, entry by entry; the version before kept none.
void Reader::readLog(JournalRecord& record)
{
    if (!summed_)
        return;
    // Counted before it is read: a log past its bound is refused whole.
    if (db_.number("SELECT count(*) FROM log_entry") > static_cast<std::int64_t>(kMaxLogEntries))
        refuse(QT_TRANSLATE_NOOP("SessionStore", "its combat log is damaged"));
    Statement s(db_, "SELECT seq, turn, phase, time, source, hidden, text, sum FROM log_entry ORDER BY seq");
    std::deque<LogEntry> entries;
    std::int64_t first = -1;
    std::int64_t next = -1;
    while (s.step()) {
        const std::int64_t seq = integer(s, 0, 0, static_cast<std::int64_t>(kMaxEarlierEntries) + kMaxLogEntries);
        if (first < 0) {
            if (static_cast<std::uint64_t>(seq) > kMaxEarlierEntries)
                refuse(QT_TRANSLATE_NOOP("SessionStore", "its combat log is damaged"));
            first = seq;
        } else if (seq != next) {
            refuse(QT_TRANSLATE_NOOP("SessionStore", "its combat log is damaged")); // the entries run on without a gap
        }
        next = seq + 1;
        LogEntry entry;
        entry.turn = static_cast<int>(integer(s, 1, 1, kMaxTurn));
        entry.phase = static_cast<int>(integer(s, 2, 1, kPhases));
        entry.time = integer(s, 3, INT64_MIN, INT64_MAX);
        integer(s, 4, 0, 0);
        entry.source = LogSource::GameMaster;
        entry.hidden = flag(s, 5);
        entry.text = std::string(blobView(s, 6, kMaxLogText));
        const std::int64_t sum = integer(s, 7, 0, 0xFFFFFFFF);
        if (sum != logSum(seq, entry))
            refuse();
        tables_.count(kLogSummed, sum);
        try {
            checkLogEntry(entry);
        } catch (const Failure&) {
            refuse(QT_TRANSLATE_NOOP("SessionStore", "its combat log is damaged"));
        }
        entries.push_back(std::move(entry));
    }
    record.log = std::move(entries);
    record.logEarlier = first < 0 ? 0 : static_cast<std::uint64_t>(first);
}

JournalRecord Reader::read()
{
    if (db_.number("PRAGMA application_id") != kApplicationId)
        refuse(QT_TRANSLATE_NOOP("SessionStore", "it is not a session journal"));
    // The version before wrote no sums but that of each block's bytes; it
    // is read as it was written.
    const std::int64_t version = db_.number("PRAGMA user_version");
    if (version != kStoreVersion && version != kStoreVersion - 1)
        refuse(QT_TRANSLATE_NOOP("SessionStore", "it was written by another version of Orvanel"));
    summed_ = version == kStoreVersion;
    {
        Statement check(db_, "PRAGMA quick_check");
        if (!check.step() || check.bytes(0) != "ok" || check.step())
            refuse(QT_TRANSLATE_NOOP("SessionStore", "it is cut short or damaged"));
    }
    checkSchema(static_cast<int>(version));

    JournalRecord record;
    std::int64_t headStored = 0;
    std::int64_t orderId = 0;
    std::int64_t previousId = 0;
    {
        Statement s(db_,
            summed_ ? "SELECT written, clean, saved, file, phase, turn, showing_previous, order_id, previous_id, "
                      "combat, sum FROM session"
                    // Version 4 kept no combat file.
                    : "SELECT written, clean, saved, file, phase, turn, showing_previous, order_id, previous_id, "
                      "x'', 0 FROM session");
        if (!s.step())
            refuse(QT_TRANSLATE_NOOP("SessionStore", "it is cut short or damaged"));
        record.written = integer(s, 0, 0, INT64_MAX);
        record.clean = flag(s, 1);
        record.saved = flag(s, 2);
        record.file = blob(s, 3, kMaxFileNameBytes);
        // None or a whole name, as the program gives a roster one.
        if (record.file.find('\0') != std::string::npos || (!record.file.empty() && record.file.front() != '/'))
            refuse();
        record.turn.phase = static_cast<int>(integer(s, 4, 1, kPhases));
        record.turn.combat.turn = static_cast<int>(integer(s, 5, 1, kMaxTurn));
        record.turn.showingPrevious = flag(s, 6);
        orderId = integer(s, 7, 0, INT64_MAX);
        previousId = integer(s, 8, 0, INT64_MAX);
        record.combat = blob(s, 9, kMaxFileNameBytes);
        if (record.combat.find('\0') != std::string::npos || (!record.combat.empty() && record.combat.front() != '/'))
            refuse();
        if (summed_)
            headStored = integer(s, 10, 0, 0xFFFFFFFF);
        if (s.step())
            refuse();
    }

    // The lines, by their place; those gone from the roster, by id, for
    // the names an order kept. The blocks are read in the order of their
    // numbers, and so the lines in the order of their ids: a line is found
    // by its id with a binary search, not a map of its own.
    struct Entry {
        std::int64_t id;
        std::int64_t pos;
        int line; // in the roster, or -1
        std::uint32_t text; // in texts, or in gone for a line gone
    };
    std::vector<Entry> entries;
    entries.reserve(static_cast<std::size_t>(Tracker::kMaxLines));
    // The texts, each made once where it is read: those of the roster in
    // the order of their ids, which is the roster's own when the places
    // rise with them; and those of lines gone.
    std::vector<std::string> texts;
    texts.reserve(static_cast<std::size_t>(Tracker::kMaxLines));
    std::vector<std::string> gone;
    // The reading of each of texts, made while its bytes are at hand.
    std::vector<LineReading> readings;
    readings.reserve(static_cast<std::size_t>(Tracker::kMaxLines));
    std::size_t placed = 0;
    // Whether the places rise with the ids, as a whole record writes them:
    // the roster's order is then the blocks' own, and nothing is sorted.
    bool inOrder = true;
    std::int64_t lastPos = 0;
    {
        Statement s(db_, "SELECT block, lines, sum FROM line_block");
        std::int64_t lastBlock = -1;
        while (s.step()) {
            const std::int64_t block = integer(s, 0, 0, (INT64_MAX - 1) / kLinesPerBlock - 1);
            if (block <= lastBlock)
                refuse();
            lastBlock = block;
            if (s.type(1) != SQLITE_BLOB)
                refuse();
            std::string_view in = s.view(1);
            // A byte of it changed since it was written.
            if (in.empty() || in.size() > kMaxBlockBytes
                || integer(s, 2, 0, 0xFFFFFFFF) != (summed_ ? blockSum(block, in) : textSum(in)))
                refuse();
            if (summed_)
                tables_.count(0, s.integer(2));
            BlockLine line{};
            std::int64_t after = block * kLinesPerBlock;
            while (!in.empty()) {
                // No more lines than a roster holds, and as many again gone
                // from it that the order before names.
                if (!takeLine(in, block, after, line) || entries.size() >= 2 * std::size_t{Tracker::kMaxLines})
                    refuse();
                after = line.id;
                if (line.pos != 0) {
                    if (++placed > static_cast<std::size_t>(Tracker::kMaxLines))
                        refuse();
                    inOrder = inOrder && line.pos > lastPos;
                    lastPos = line.pos;
                }
                auto& into = line.pos != 0 ? texts : gone;
                entries.push_back({line.id, line.pos, -1, static_cast<std::uint32_t>(into.size())});
                into.emplace_back(line.text);
                if (line.pos != 0)
                    readings.push_back(readLine(line.text));
            }
        }
    }
    std::vector<std::size_t> rows;
    rows.reserve(placed);
    for (std::size_t k = 0; k < entries.size(); ++k)
        if (entries[k].pos != 0)
            rows.push_back(k);
    if (!inOrder)
        std::sort(
            rows.begin(), rows.end(), [&](std::size_t a, std::size_t b) { return entries[a].pos < entries[b].pos; });
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i > 0 && entries[rows[i]].pos == entries[rows[i - 1]].pos)
            refuse();
        entries[rows[i]].line = static_cast<int>(i);
    }
    if (inOrder) {
        record.lines = std::move(texts);
        record.readings = std::move(readings);
    } else {
        record.lines.reserve(rows.size());
        record.readings.reserve(rows.size());
        for (const std::size_t k : rows) {
            record.lines.push_back(std::move(texts[entries[k].text]));
            record.readings.push_back(readings[entries[k].text]);
        }
    }
    // A line's name by its place in the roster, where its reading has it.
    const auto nameAt = [&](std::size_t line) { return nameOf(record.lines[line], record.readings[line]); };
    const auto entryOf = [&](std::int64_t id) -> const Entry* {
        // A whole write gives the ids 1, 2, 3...: the entry is then at its
        // id's place, found without a search.
        if (id >= 1 && static_cast<std::uint64_t>(id) <= entries.size()
            && entries[static_cast<std::size_t>(id - 1)].id == id)
            return &entries[static_cast<std::size_t>(id - 1)];
        const auto at = std::lower_bound(
            entries.begin(), entries.end(), id, [](const Entry& e, std::int64_t wanted) { return e.id < wanted; });
        return at != entries.end() && at->id == id ? &*at : nullptr;
    };
    // The line of the roster an id names, or -1.
    const auto placeOf = [&](std::int64_t id) {
        const Entry* entry = entryOf(id);
        return entry ? entry->line : -1;
    };
    record.turn.combat.combatants.resize(rows.size());
    const auto lineOf = [&](std::int64_t id) {
        const int line = placeOf(id);
        if (line < 0)
            refuse();
        return line;
    };
    std::vector<bool> marked(rows.size(), false);
    {
        Statement s(db_,
            summed_ ? "SELECT line, acted, holding, aborted, recovering, out, hidden, counters_shown, notes_shown, "
                      "pending, sum FROM combatant"
                    : "SELECT line, acted, holding, aborted, recovering, out, hidden, 0, 0, pending, 0 FROM combatant");
        while (s.step()) {
            const std::int64_t id = integer(s, 0, 1, INT64_MAX);
            const int line = lineOf(id);
            Combatant& c = record.turn.combat.combatants[static_cast<std::size_t>(line)];
            c.acted = flag(s, 1);
            c.holding = flag(s, 2);
            c.aborted = flag(s, 3);
            c.recovering = flag(s, 4);
            c.out = flag(s, 5);
            c.hidden = flag(s, 6);
            // One of the three choices the Combat menu gives.
            c.countersShown = static_cast<CountersShown>(integer(
                s, 7, static_cast<std::int64_t>(CountersShown::None), static_cast<std::int64_t>(CountersShown::Words)));
            c.notesShown = flag(s, 8);
            if (s.type(9) != SQLITE_TEXT)
                refuse();
            const std::string pending = s.bytes(9);
            if (pending.size() > c.pending.size())
                refuse();
            for (std::size_t i = 0; i < pending.size(); ++i) {
                if (pending[i] != 'A' && pending[i] != 'R')
                    refuse();
                c.pending[i] = pending[i] == 'A' ? Deed::Aborted : Deed::Recovers;
            }
            // Marks as the rules give them, no deed pending twice.
            if (!c.possible())
                refuse();
            checkSum(s, 10, 1, [&] { return combatantSum(id, c, pending); });
            marked[static_cast<std::size_t>(line)] = true;
        }
    }
    {
        Statement s(db_,
            summed_ ? "SELECT line, seq, text, phases_left, ended, sum FROM note ORDER BY line, seq"
                    : "SELECT line, seq, text, phases_left, ended, 0 FROM note ORDER BY line, seq");
        while (s.step()) {
            const std::int64_t id = integer(s, 0, 1, INT64_MAX);
            const int line = lineOf(id);
            if (!marked[static_cast<std::size_t>(line)])
                refuse();
            auto& notes = record.turn.combat.combatants[static_cast<std::size_t>(line)].notes;
            // In order, none left out, no more than a character may have.
            if (integer(s, 1, 0, kMaxNotes - 1) != static_cast<std::int64_t>(notes.size()))
                refuse();
            Note note;
            note.text = blob(s, 2, kMaxNoteBytes);
            // As typing lets a note in; one that ran out has no phase left.
            if (note.text.empty() || firstUntyped(note.text) != std::string::npos)
                refuse();
            note.phasesLeft = static_cast<int>(integer(s, 3, 0, kMaxNotePhases));
            note.ended = flag(s, 4);
            if (note.ended && note.phasesLeft != 0)
                refuse();
            checkSum(s, 5, 2, [&] { return noteSum(id, static_cast<std::int64_t>(notes.size()), note); });
            notes.push_back(std::move(note));
        }
    }
    {
        Statement s(db_,
            summed_
                ? "SELECT line, seq, name, value, maximum, recovery, out_at_zero, sum FROM counter ORDER BY line, seq"
                : "SELECT line, seq, name, value, maximum, recovery, out_at_zero, 0 FROM counter ORDER BY line, seq");
        while (s.step()) {
            const std::int64_t id = integer(s, 0, 1, INT64_MAX);
            const int line = lineOf(id);
            if (!marked[static_cast<std::size_t>(line)])
                refuse();
            auto& counters = record.turn.combat.combatants[static_cast<std::size_t>(line)].counters;
            // In order, none left out, no more than a character may carry.
            if (integer(s, 1, 0, static_cast<std::int64_t>(kMaxCounters) - 1)
                != static_cast<std::int64_t>(counters.size()))
                refuse();
            Counter counter;
            counter.name = blob(s, 2, kMaxCounterName);
            counter.value = static_cast<int>(integer(s, 3, -kCounterLimit, kCounterLimit));
            counter.maximum = static_cast<int>(integer(s, 4, -kCounterLimit, kCounterLimit));
            counter.recovery = static_cast<int>(integer(s, 5, -kCounterLimit, kCounterLimit));
            counter.outAtZero = flag(s, 6);
            checkSum(s, 7, 3, [&] { return counterSum(id, static_cast<std::int64_t>(counters.size()), counter); });
            counters.push_back(std::move(counter));
        }
    }
    for (std::size_t i = 0; i < marked.size(); ++i) {
        const Combatant& c = record.turn.combat.combatants[i];
        if (marked[i] && !hasMarks(c))
            refuse();
        // Names that read, none twice: as a character can carry them.
        try {
            checkCounters(c.counters);
        } catch (const Failure&) {
            refuse();
        }
    }

    // What each did in the phases already left, each phase by an order
    // of its own or by its own lines.
    struct PhaseRecord {
        int phase;
        std::optional<std::int64_t> order;
        std::vector<std::int64_t> lines;
        std::string deeds;
    };
    std::vector<PhaseRecord> phases;
    std::unordered_map<std::int64_t, std::optional<std::vector<std::int64_t>>> phaseOrders;
    {
        Statement s(db_,
            summed_ ? "SELECT phase, order_id, lines, deeds, sum FROM phase_record"
                    : "SELECT phase, order_id, lines, deeds, 0 FROM phase_record");
        while (s.step()) {
            PhaseRecord r;
            r.phase = static_cast<int>(integer(s, 0, 1, kPhases));
            if (s.isNull(1) == s.isNull(2))
                refuse();
            if (!s.isNull(1)) {
                r.order = integer(s, 1, 0, INT64_MAX);
                phaseOrders.emplace(*r.order, std::nullopt);
            } else {
                r.lines = ids(s, 2);
                unique(r.lines);
            }
            r.deeds = blob(s, 3, Tracker::kMaxLines);
            checkSum(s, 4, 5, [&] {
                return phaseSum(r.phase, r.order, s.isNull(2) ? std::nullopt : std::optional(s.view(2)), r.deeds);
            });
            phases.push_back(std::move(r));
        }
    }
    // The two orders: the current one by its lines, which the roster must
    // hold; the one before by its lines, gone or not, or by its names.
    bool sawOrder = false;
    bool sawPrevious = previousId == orderId;
    {
        Statement s(db_,
            summed_ ? "SELECT id, lines, names, sum FROM turn_order" : "SELECT id, lines, names, 0 FROM turn_order");
        while (s.step()) {
            const std::int64_t id = integer(s, 0, 0, INT64_MAX);
            checkSum(s, 3, 4, [&] {
                return orderSum(id, s.isNull(1) ? std::nullopt : std::optional(s.view(1)),
                    s.isNull(2) ? std::nullopt : std::optional(s.view(2)));
            });
            const auto phaseOrder = phaseOrders.find(id);
            if (id != orderId && id != previousId && phaseOrder == phaseOrders.end())
                refuse();
            std::vector<std::int64_t> ids;
            if (!s.isNull(1))
                ids = this->ids(s, 1);
            // Each line in an order once, as an order is built.
            unique(ids);
            if (phaseOrder != phaseOrders.end()) {
                if (s.isNull(1))
                    refuse();
                phaseOrder->second = ids;
            }
            std::optional<Order> names;
            if (!s.isNull(2)) {
                names.emplace();
                std::string_view in = blobView(s, 2, std::size_t{Tracker::kMaxLines} * (kMaxTextLength + 2));
                names->reserve(in.size() / 8, in.size());
                while (!in.empty()) {
                    std::uint64_t size = 0;
                    if (!takeNumber(in, size) || size > kMaxTextLength || size > in.size()
                        || names->size() >= static_cast<std::size_t>(Tracker::kMaxLines))
                        refuse();
                    names->push_back(in.substr(0, size));
                    in.remove_prefix(size);
                }
            }
            if (id == orderId) {
                if (s.isNull(1) || (names && names->size() != ids.size()))
                    refuse();
                record.turn.phaseLines.reserve(ids.size());
                record.turn.phaseOrder.reserve(ids.size());
                for (std::size_t i = 0; i < ids.size(); ++i) {
                    const int line = lineOf(ids[i]);
                    // Only those that act in the phase are in its order.
                    const LineReading& reading = record.readings[static_cast<std::size_t>(line)];
                    if (!reading.reads() || !reading.actsIn(record.turn.phase))
                        refuse();
                    record.turn.phaseLines.push_back(line);
                    record.turn.phaseOrder.push_back(names ? (*names)[i] : nameAt(static_cast<std::size_t>(line)));
                }
                sawOrder = true;
            }
            if (id == previousId) {
                if (names) {
                    if (!s.isNull(1) && names->size() != ids.size())
                        refuse();
                    record.turn.previousOrder = std::move(*names);
                } else {
                    if (s.isNull(1))
                        refuse();
                    record.turn.previousOrder.reserve(ids.size());
                    // Its lines, while each is still in the roster.
                    bool inRoster = true;
                    record.turn.previousLines.reserve(ids.size());
                    // The order is read in its own order, not the roster's:
                    // each entry, then its text, asked for ahead.
                    const auto ahead = [&](std::size_t k) -> const Entry* {
                        const std::int64_t wanted = k < ids.size() ? ids[k] : 0;
                        return wanted >= 1 && static_cast<std::uint64_t>(wanted) <= entries.size()
                            ? &entries[static_cast<std::size_t>(wanted - 1)]
                            : nullptr;
                    };
                    for (std::size_t k = 0; k < ids.size(); ++k) {
                        if (const Entry* soon = ahead(k + 16))
                            __builtin_prefetch(soon);
                        if (const Entry* next = ahead(k + 8);
                            next && next->line >= 0 && static_cast<std::size_t>(next->line) < record.lines.size())
                            __builtin_prefetch(&record.lines[static_cast<std::size_t>(next->line)]);
                        const Entry* entry = entryOf(ids[k]);
                        if (!entry)
                            refuse();
                        record.turn.previousOrder.push_back(entry->line >= 0
                                ? nameAt(static_cast<std::size_t>(entry->line))
                                : nameOf(gone[entry->text]));
                        inRoster = inRoster && entry->line >= 0;
                        if (inRoster)
                            record.turn.previousLines.push_back(entry->line);
                    }
                    if (!inRoster)
                        record.turn.previousLines.clear();
                }
                sawPrevious = true;
            }
        }
    }
    // Deeds of lines gone from the roster went with them.
    for (const PhaseRecord& r : phases) {
        const auto* kept = r.order ? &phaseOrders.at(*r.order) : nullptr;
        if (kept && !*kept)
            refuse();
        const std::vector<std::int64_t>& lines = kept ? **kept : r.lines;
        std::string_view in(r.deeds);
        std::size_t k = 0;
        unsigned last = ~0u;
        while (!in.empty()) {
            std::uint64_t value = 0;
            if (!takeNumber(in, value))
                refuse();
            const auto deed = static_cast<unsigned>(value & ((1u << kDeedBits) - 1));
            const std::uint64_t run = value >> kDeedBits;
            // Runs as the program writes them: none empty, none past the
            // lines, no two of one deed side by side.
            if (deed > static_cast<unsigned>(Deed::Out) || run == 0 || run > lines.size() - k || deed == last)
                refuse();
            last = deed;
            for (const std::size_t end = k + run; k < end; ++k)
                if (const int at = placeOf(lines[k]); at >= 0)
                    record.turn.combat.combatants[static_cast<std::size_t>(at)]
                        .past[static_cast<std::size_t>(r.phase - 1)]
                        = static_cast<Deed>(deed);
        }
        if (k != lines.size())
            refuse();
    }
    if (!sawOrder || !sawPrevious)
        refuse();
    readLog(record);
    // Every table's rows as many, and as summed, as the head counted.
    if (summed_) {
        const StoreChange::Head head{record.written, record.clean, record.saved, record.file, record.turn.phase,
            record.turn.combat.turn, record.turn.showingPrevious, orderId, previousId, record.combat};
        if (headSum(head, tables_) != headStored)
            refuse();
    }
    return record;
}

// What a path holds before any of it is opened as a database: a regular
// file within the bound, reached without following a link and without
// waiting on a device or a pipe. 0, or the reason as an errno.
int checkFile(const FileName& path, bool mayBeMissing)
{
    struct stat named { };
    if (calls().lstat(path.c_str(), &named) != 0)
        return mayBeMissing && errno == ENOENT ? 0 : errno;
    if (!S_ISREG(named.st_mode))
        return S_ISDIR(named.st_mode) ? EISDIR : S_ISLNK(named.st_mode) ? ELOOP : EINVAL;
    if (named.st_size > kMaxStoreBytes)
        return EFBIG;
    const int fd = calls().open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC, 0);
    if (fd < 0)
        return errno;
    struct stat opened { };
    int reason = 0;
    if (calls().fstat(fd, &opened) != 0)
        reason = errno;
    else if (!S_ISREG(opened.st_mode) || opened.st_ino != named.st_ino || opened.st_dev != named.st_dev)
        reason = EINVAL;
    else if (opened.st_size > kMaxStoreBytes)
        reason = EFBIG;
    calls().close(fd);
    return reason;
}

} // namespace

namespace {

// A database is read from its bytes in memory, never opened as a file:
// read so, nothing can be written in it or beside it (no index of its log
// made, no rollback journal beside it played back into it, no lock taken,
// nothing left behind), and no name beside it that SQLite would look at (a
// pipe named as its rollback journal) can hold the program. A journal's
// log is checked as the journal is and its commits put in; a combat file
// keeps no log, so one beside it is another database's and is not read.
// 0 and the bytes, or the system's reason; -1 for a log of another
// database.
int readImage(const FileName& path, SessionStore::Kind kind, std::string& image)
{
    const bool logged = kind == SessionStore::Kind::Journal;
    const FileName logName = path + "-wal";
    if (const int reason = checkFile(path, false); reason != 0)
        return reason;
    if (logged)
        if (const int reason = checkFile(logName, true); reason != 0)
            return reason;
    if (const int reason = readSmallFile(path, static_cast<std::size_t>(kMaxStoreBytes), image); reason != 0)
        return reason;
    if (!logged)
        return 0;
    std::string log;
    const int reason = readSmallFile(logName, static_cast<std::size_t>(kMaxStoreBytes), log);
    if (reason == ENOENT)
        return 0;
    if (reason != 0)
        return reason;
    return replayLog(image, log, static_cast<std::size_t>(kMaxStoreBytes)) ? 0 : -1;
}

// Read only, its pages' cells checked as they are read.
std::unique_ptr<Database> openImage(std::string image)
{
    auto db = std::make_unique<Database>(std::move(image));
    db->exec("PRAGMA query_only=1");
    db->exec("PRAGMA cell_size_check=ON");
    return db;
}

} // namespace

bool nothingStored(const FileName& path)
{
    std::string image;
    if (readImage(path, SessionStore::Kind::Journal, image) != 0)
        return false;
    // The first commit goes to the log; the database itself may still be
    // empty.
    if (image.empty())
        return true;
    try {
        // A program ended before its first commit leaves a database with
        // no table and no mark of ours.
        auto db = openImage(std::move(image));
        return db->number("PRAGMA application_id") == 0 && db->number("PRAGMA user_version") == 0
            && db->number("SELECT count(*) FROM sqlite_master") == 0;
    } catch (const FileError&) {
        return false;
    }
}

namespace {

// Whether a file holds what a Save of these lines writes, in their order:
// each line's bytes and CR LF, compared a piece at a time as it is read.
// False for anything else, also for a file that does not read.
bool holdsAsSaved(const FileName& path, const std::vector<std::string>& lines)
{
    std::uint64_t expected = 0;
    for (const std::string& line : lines)
        expected += line.size() + 2;
    std::uint64_t got = 0;
    bool same = true;
    std::size_t line = 0;
    std::size_t at = 0; // in the line and its CR LF
    const int reason = readInPieces(path, expected, [&](std::string_view in) {
        got += in.size();
        while (same && !in.empty()) {
            if (line == lines.size()) {
                same = false;
                break;
            }
            const std::string_view text = lines[line];
            if (at < text.size()) {
                const std::size_t k = std::min(in.size(), text.size() - at);
                same = in.substr(0, k) == text.substr(at, k);
                at += k;
                in.remove_prefix(k);
            } else {
                same = in.front() == (at == text.size() ? '\r' : '\n');
                in.remove_prefix(1);
                if (++at == text.size() + 2) {
                    ++line;
                    at = 0;
                }
            }
        }
        return same;
    });
    return reason == 0 && same && got == expected;
}

} // namespace

bool rosterFileHolds(const JournalRecord& record)
{
    if (record.file.empty())
        return false;
    // What a Save of the recorded lines writes, in their recorded order: a
    // Make Edit keeps its line's place, and a Save writes it there.
    if (holdsAsSaved(record.file, record.lines))
        return true;
    std::string bytes;
    if (readSmallFile(record.file, kMaxRosterFileBytes, bytes) != 0)
        return false;
    // Or the roster a Load of the file gives: one written by hand need not
    // be in the roster's order, nor end its lines with CR LF. Only one read
    // whole: a Save of a part would write less than the file holds.
    std::uint8_t shortRead = ReadWhole;
    std::vector<std::string> read = splitRosterBytes(bytes, &shortRead);
    if (shortRead != ReadWhole || read.size() != record.lines.size())
        return false;
    sortRosterLines(read);
    return read == record.lines;
}

std::optional<JournalRecord> readStore(const FileName& path, QString* why, SessionStore::Kind kind)
{
    const auto fail = [why](const QString& reason) {
        if (why)
            *why = reason;
        return std::nullopt;
    };
    std::string image;
    if (const int reason = readImage(path, kind, image); reason != 0)
        return fail(reason < 0     ? refusal(QT_TRANSLATE_NOOP("SessionStore", "it is damaged"))
                : reason == EINVAL ? QObject::tr("It is not a regular file")
                                   : QString::fromLocal8Bit(std::strerror(reason)));
    if (image.empty())
        return fail(refusal(QT_TRANSLATE_NOOP("SessionStore", "it is cut short")));
    try {
        auto db = openImage(std::move(image));
        Reader reader(*db);
        return reader.read();
    } catch (const Refused& refused) {
        return fail(refusal(refused.reason));
    } catch (const DatabaseError& error) {
        if ((error.code() & 0xFF) == SQLITE_NOTADB)
            return fail(refusal(QT_TRANSLATE_NOOP("SessionStore", "it is not a session journal")));
        if ((error.code() & 0xFF) == SQLITE_CORRUPT)
            return fail(refusal(QT_TRANSLATE_NOOP("SessionStore", "it is cut short or damaged")));
        return fail(error.text());
    } catch (const std::exception&) {
        return fail(refusal(QT_TRANSLATE_NOOP("SessionStore", "it is damaged")));
    }
}

} // namespace orvanel
