// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "session/store/Reader.h"

#include "core/Failure.h"
#include "core/RosterLine.h"
#include "core/RosterText.h"
#include "session/store/Codec.h"
#include "session/store/Schema.h"

#include <algorithm>
#include <climits>

namespace orvanel::store {

std::int64_t Reader::integer(const Statement& s, int column, std::int64_t low, std::int64_t high)
{
    if (s.type(column) != ValueType::Integer)
        refuse();
    const std::int64_t value = s.integer(column);
    if (value < low || value > high)
        refuse();
    return value;
}

// Refuses ids given twice: marked off one by one where they are as small
// as a whole write makes them, else sorted.
void Reader::unique(const std::vector<std::int64_t>& ids)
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
std::string_view Reader::blobView(const Statement& s, int column, std::size_t most)
{
    if (s.type(column) != ValueType::Blob && !(s.type(column) == ValueType::Text && s.view(column).empty()))
        refuse();
    const std::string_view bytes = s.view(column);
    if (bytes.size() > most)
        refuse();
    return bytes;
}

// Line ids, no more than a roster holds.
std::vector<std::int64_t> Reader::ids(const Statement& s, int column)
{
    const std::string_view in = blobView(s, column, std::size_t{10} * Tracker::kMaxLines + 1);
    auto ids = decodeIds(in, static_cast<std::size_t>(Tracker::kMaxLines));
    if (!ids)
        refuse();
    return std::move(*ids);
}

// The sum column of a row, checked against the sum of its values, and
// counted for the head's sum; a version before sums passes.
void Reader::checkSum(const Statement& s, int column, std::size_t table, const std::function<std::int64_t()>& sum)
{
    if (!summed_)
        return;
    const std::int64_t stored = integer(s, column, 0, 0xFFFFFFFF);
    if (stored != sum())
        refuse();
    tables_.count(table, stored);
}

JournalRecord Reader::read()
{
    checkHeader();
    readHead();
    readBlocks();
    placeLines();
    readCombatants();
    readNotes();
    readCounters();
    checkMarked();
    readPhases();
    readOrders();
    takeDeeds();
    if (!sawOrder_ || !sawPrevious_)
        refuse();
    readLog();
    checkTotals();
    return std::move(record_);
}

void Reader::checkHeader()
{
    if (db_.number("PRAGMA application_id") != kApplicationId)
        refuse(Reason::NotAJournal);
    // The version before wrote no sums but that of each block's bytes; it
    // is read as it was written.
    const std::int64_t version = db_.number("PRAGMA user_version");
    if (version != kStoreVersion && version != kStoreVersion - 1)
        refuse(Reason::OtherVersion);
    summed_ = version == kStoreVersion;
    {
        // Every row this version writes carries its sum, every table its
        // count and total in the head, and every table is read whole: a
        // damaged page of one is refused by those, with no pass over all
        // the pages first. The pages of the schema and the head, which
        // hold no sums of their own, are checked as a whole file is. The
        // version before summed only its lines: all of it is checked.
        Statement check(db_,
            summed_ ? "SELECT * FROM pragma_quick_check('sqlite_schema') "
                      "UNION ALL SELECT * FROM pragma_quick_check('session')"
                    : "PRAGMA quick_check");
        bool any = false;
        while (check.step()) {
            if (check.bytes(0) != "ok")
                refuse(Reason::CutShortOrDamaged);
            any = true;
        }
        if (!any)
            refuse(Reason::CutShortOrDamaged);
    }
    checkSchema(static_cast<int>(version));
}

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

void Reader::readHead()
{
    Statement s(db_,
        summed_ ? "SELECT written, clean, saved, file, phase, turn, showing_previous, order_id, previous_id, "
                  "combat, sum FROM session"
                // Version 4 kept no combat file.
                : "SELECT written, clean, saved, file, phase, turn, showing_previous, order_id, previous_id, "
                  "x'', 0 FROM session");
    if (!s.step())
        refuse(Reason::CutShortOrDamaged);
    // None or a whole name, as the program gives a roster one.
    const auto checkName = [](const FileName& name) {
        if (name.find('\0') != std::string::npos || (!name.empty() && name.front() != '/'))
            refuse();
    };
    record_.written = integer(s, 0, 0, INT64_MAX);
    record_.clean = flag(s, 1);
    record_.saved = flag(s, 2);
    record_.file = blob(s, 3, kMaxFileNameBytes);
    checkName(record_.file);
    record_.turn.phase = static_cast<int>(integer(s, 4, 1, kPhases));
    record_.turn.combat.turn = static_cast<int>(integer(s, 5, 1, kMaxTurn));
    record_.turn.showingPrevious = flag(s, 6);
    orderId_ = integer(s, 7, 0, INT64_MAX);
    previousId_ = integer(s, 8, 0, INT64_MAX);
    record_.combat = blob(s, 9, kMaxFileNameBytes);
    checkName(record_.combat);
    if (summed_)
        headStored_ = integer(s, 10, 0, 0xFFFFFFFF);
    if (s.step())
        refuse();
    sawPrevious_ = previousId_ == orderId_;
}

void Reader::readBlocks()
{
    entries_.reserve(static_cast<std::size_t>(Tracker::kMaxLines));
    texts_.reserve(static_cast<std::size_t>(Tracker::kMaxLines));
    readings_.reserve(static_cast<std::size_t>(Tracker::kMaxLines));
    Statement s(db_, "SELECT block, lines, sum FROM line_block");
    std::int64_t lastBlock = -1;
    while (s.step()) {
        const std::int64_t block = integer(s, 0, 0, (INT64_MAX - 1) / kLinesPerBlock - 1);
        if (block <= lastBlock)
            refuse();
        lastBlock = block;
        if (s.type(1) != ValueType::Blob)
            refuse();
        const std::string_view in = s.view(1);
        // A byte of it changed since it was written.
        if (in.empty() || in.size() > kMaxBlockBytes
            || integer(s, 2, 0, 0xFFFFFFFF) != (summed_ ? blockSum(block, in) : textSum(in)))
            refuse();
        if (summed_)
            tables_.count(BlockRows, s.integer(2));
        takeBlock(block, in);
    }
}

void Reader::takeBlock(std::int64_t block, std::string_view in)
{
    BlockLine line{};
    std::int64_t after = block * kLinesPerBlock;
    while (!in.empty()) {
        // No more lines than a roster holds, and as many again gone from
        // it that the order before names.
        if (!takeLine(in, block, after, line) || entries_.size() >= 2 * std::size_t{Tracker::kMaxLines})
            refuse();
        after = line.id;
        if (line.pos != 0) {
            if (++placed_ > static_cast<std::size_t>(Tracker::kMaxLines))
                refuse();
            inOrder_ = inOrder_ && line.pos > lastPos_;
            lastPos_ = line.pos;
        }
        auto& into = line.pos != 0 ? texts_ : gone_;
        entries_.push_back({line.id, line.pos, -1, static_cast<std::uint32_t>(into.size())});
        into.emplace_back(line.text);
        if (line.pos != 0)
            readings_.push_back(readLine(line.text));
    }
}

// The roster's lines in the order of their places, none two at one.
void Reader::placeLines()
{
    std::vector<std::size_t> rows;
    rows.reserve(placed_);
    for (std::size_t k = 0; k < entries_.size(); ++k)
        if (entries_[k].pos != 0)
            rows.push_back(k);
    if (!inOrder_)
        std::sort(
            rows.begin(), rows.end(), [&](std::size_t a, std::size_t b) { return entries_[a].pos < entries_[b].pos; });
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i > 0 && entries_[rows[i]].pos == entries_[rows[i - 1]].pos)
            refuse();
        entries_[rows[i]].line = static_cast<int>(i);
    }
    if (inOrder_) {
        record_.lines = std::move(texts_);
        record_.readings = std::move(readings_);
    } else {
        record_.lines.reserve(rows.size());
        record_.readings.reserve(rows.size());
        for (const std::size_t k : rows) {
            record_.lines.push_back(std::move(texts_[entries_[k].text]));
            record_.readings.push_back(readings_[entries_[k].text]);
        }
    }
    record_.turn.combat.combatants.resize(rows.size());
    marked_.assign(rows.size(), false);
}

const Reader::Entry* Reader::entryOf(std::int64_t id) const
{
    // A whole write gives the ids 1, 2, 3...: the entry is then at its
    // id's place, found without a search.
    if (id >= 1 && static_cast<std::uint64_t>(id) <= entries_.size()
        && entries_[static_cast<std::size_t>(id - 1)].id == id)
        return &entries_[static_cast<std::size_t>(id - 1)];
    const auto at = std::lower_bound(
        entries_.begin(), entries_.end(), id, [](const Entry& e, std::int64_t wanted) { return e.id < wanted; });
    return at != entries_.end() && at->id == id ? &*at : nullptr;
}

// The line of the roster an id names, or -1.
int Reader::placeOf(std::int64_t id) const
{
    const Entry* entry = entryOf(id);
    return entry ? entry->line : -1;
}

int Reader::lineOf(std::int64_t id) const
{
    const int line = placeOf(id);
    if (line < 0)
        refuse();
    return line;
}

// A line's name by its place in the roster, where its reading has it.
std::string_view Reader::nameAt(std::size_t line) const
{
    return nameOf(record_.lines[line], record_.readings[line]);
}

// The combat log, entry by entry; the version before kept none.
void Reader::readLog()
{
    if (!summed_)
        return;
    // Counted before it is read: a log past its bound is refused whole.
    if (db_.number("SELECT count(*) FROM log_entry") > static_cast<std::int64_t>(kMaxLogEntries))
        refuse(Reason::LogDamaged);
    Statement s(db_, "SELECT seq, turn, phase, time, source, hidden, text, sum FROM log_entry ORDER BY seq");
    std::deque<LogEntry> entries;
    std::int64_t first = -1;
    std::int64_t next = -1;
    while (s.step()) {
        const std::int64_t seq = integer(s, 0, 0, static_cast<std::int64_t>(kMaxEarlierEntries) + kMaxLogEntries);
        if (first < 0) {
            if (static_cast<std::uint64_t>(seq) > kMaxEarlierEntries)
                refuse(Reason::LogDamaged);
            first = seq;
        } else if (seq != next) {
            refuse(Reason::LogDamaged); // the entries run on without a gap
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
        tables_.count(LogRows, sum);
        try {
            checkLogEntry(entry);
        } catch (const Failure&) {
            refuse(Reason::LogDamaged);
        }
        entries.push_back(std::move(entry));
    }
    record_.log = std::move(entries);
    record_.logEarlier = first < 0 ? 0 : static_cast<std::uint64_t>(first);
}

// Every table's rows as many, and as summed, as the head counted.
void Reader::checkTotals()
{
    if (!summed_)
        return;
    const StoreChange::Head head{record_.written, record_.clean, record_.saved, record_.file, record_.turn.phase,
        record_.turn.combat.turn, record_.turn.showingPrevious, orderId_, previousId_, record_.combat};
    if (headSum(head, tables_) != headStored_)
        refuse();
}

} // namespace orvanel::store
