// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "session/store/Writer.h"

#include "session/SessionStore.h"
#include "session/store/Codec.h"
#include "session/store/RowSums.h"
#include "session/store/StoreError.h"

#include <algorithm>
#include <climits>
#include <map>

namespace orvanel {

// Tells whether a combatant needs a row of its own: one for whom this is false is stored by having
// none. Notes and counters count too, so their rows never stand without a combatant row. Of
// pending only slot 0 is tested, so deeds waiting count only if they start there.
bool hasMarks(const Combatant& c)
{
    return c.acted || c.holding || c.aborted || c.recovering || c.out || c.hidden
        || c.countersShown != CountersShown::None || c.notesShown || !c.notes.empty() || !c.counters.empty()
        || c.pending[0] != Deed::None;
}

} // namespace orvanel

namespace orvanel::store {

namespace {

constexpr const char* kPutBlock = "INSERT OR REPLACE INTO line_block(block, lines, sum) VALUES(?, ?, ?)";

// Every statement's text, by its place in Writer::Sql.
const std::array<std::string, Writer::SqlCount>& sqlTexts()
{
    // Built once, on the first call, and kept until the program ends, so the c_str() handed to a
    // Statement stays valid however long the statement lives.
    static const std::array<std::string, Writer::SqlCount> texts = [] {
        std::array<std::string, Writer::SqlCount> t;
        t[Writer::GetBlock] = "SELECT lines FROM line_block WHERE block = ?";
        t[Writer::PutBlock] = kPutBlock;
        // Many blocks to a statement: a full roster's are then a few steps.
        t[Writer::PutBlocks] = kPutBlock;
        // Starts at 1 because kPutBlock already ends with one group of values. That text must go
        // on ending with its VALUES list, or the groups added here would not parse.
        for (std::size_t k = 1; k < kBlocksPerInsert; ++k)
            t[Writer::PutBlocks] += ", (?, ?, ?)";
        t[Writer::DropBlock] = "DELETE FROM line_block WHERE block = ?";
        t[Writer::DropCombatant] = "DELETE FROM combatant WHERE line = ?";
        t[Writer::DropNotes] = "DELETE FROM note WHERE line = ?";
        t[Writer::DropCounters] = "DELETE FROM counter WHERE line = ?";
        t[Writer::PutCombatant] = "INSERT OR REPLACE INTO combatant(line, acted, holding, aborted, recovering, out, "
                                  "hidden, counters_shown, notes_shown, pending, sum) "
                                  "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
        // A plain INSERT, unlike the combatant's: notes and counters have to be cleared before
        // they are written again, which putCombatants does unless the tables are new.
        t[Writer::PutNote] = "INSERT INTO note(line, seq, text, phases_left, ended, sum) VALUES(?, ?, ?, ?, ?, ?)";
        t[Writer::PutCounter] = "INSERT INTO counter(line, seq, name, value, maximum, recovery, out_at_zero, sum) "
                                "VALUES(?, ?, ?, ?, ?, ?, ?, ?)";
        t[Writer::PutOrder] = "INSERT OR REPLACE INTO turn_order(id, lines, names, sum) VALUES(?, ?, ?, ?)";
        // The inner IS NOT NULL is needed: a phase that keeps its own lines has a null order_id,
        // and NOT IN over a list holding a null is never true, so a single such phase would stop
        // the statement from deleting anything.
        t[Writer::DropOtherOrders] = "DELETE FROM turn_order WHERE id <> ? AND id <> ? AND id NOT IN "
                                     "(SELECT order_id FROM phase_record WHERE order_id IS NOT NULL)";
        t[Writer::DropPhase] = "DELETE FROM phase_record WHERE phase = ?";
        t[Writer::PutPhase]
            = "INSERT OR REPLACE INTO phase_record(phase, order_id, lines, deeds, sum) VALUES(?, ?, ?, ?, ?)";
        t[Writer::DropLogBefore] = "DELETE FROM log_entry WHERE seq < ?";
        t[Writer::DropLogFrom] = "DELETE FROM log_entry WHERE seq >= ?";
        t[Writer::PutLog] = "INSERT OR REPLACE INTO log_entry(seq, turn, phase, time, source, hidden, text, sum) "
                            "VALUES(?, ?, ?, ?, ?, ?, ?, ?)";
        // The id is fixed at 1, so the table holds one head, replaced by each change. The
        // parameters therefore start with written, not with the id.
        t[Writer::PutHead] = "INSERT OR REPLACE INTO session(id, written, clean, saved, file, phase, turn, "
                             "showing_previous, order_id, previous_id, combat, sum) "
                             "VALUES(1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
        // One statement for each summed table, in the order of kSummed, which putHead relies on
        // when it fills its arrays by the same k. sum() over an empty table gives null, and
        // coalesce makes that 0.
        for (std::size_t k = 0; k < kSummedTables; ++k)
            t[Writer::CountRows + k] = "SELECT count(*), coalesce(sum(sum), 0) FROM " + std::string(kSummed[k]);
        return t;
    }();
    return texts;
}

// The view borrows the bytes of the argument, so the string must be a named one that outlives the
// use. An absent value stays absent and is not turned into an empty text.
std::optional<std::string_view> viewOf(const std::optional<std::string>& bytes)
{
    return bytes ? std::optional<std::string_view>(*bytes) : std::nullopt;
}

} // namespace

Writer::Writer(Database& db)
    : db_(db)
{ }

Writer::~Writer() = default;

// Takes a plain index, not a Sql, so that CountRows + k can be passed. If preparing throws, the
// slot stays empty and the next call tries again.
Statement& Writer::statement(std::size_t which)
{
    auto& slot = statements_[which];
    if (!slot)
        slot = std::make_unique<Statement>(db_, sqlTexts()[which].c_str());
    return *slot;
}

void Writer::resetAll()
{
    for (auto& slot : statements_)
        if (slot)
            slot->reset();
}

// A whole change makes the tables anew and then writes its rows into them; any other edits the
// rows that are there. The transaction is opened outside the try, so it is still alive while the
// handler resets the statements, and it ends only after that.
void Writer::apply(const StoreChange& change, bool fresh)
{
    Transaction transaction(db_);
    try {
        if (change.whole)
            db_.exec((fresh ? makeScript() : dropAndMakeScript()).c_str());
        writeBody(change);
    } catch (...) {
        // No statement left under way while the transaction rolls back.
        resetAll();
        throw;
    }
    transaction.commit();
}

// The order matters. Packed blocks go in before editLines reads blocks, and marks of removed lines
// go before putCombatants writes new ones. Orders are swept after putPhases, since the sweep looks
// in phase_record: earlier, it would delete an order that only a phase of this change refers to.
// The head comes last.
void Writer::writeBody(const StoreChange& change)
{
    putPacked(change);
    dropRemoved(change);
    // A change that touches no single line skips this, and so neither prepares GetBlock nor reads
    // a block.
    if (!change.removed.empty() || !change.forgotten.empty() || !change.moved.empty() || !change.added.empty())
        editLines(change);
    putCombatants(change);
    putOrders(change);
    putPhases(change);
    if (!change.whole) {
        // Every order goes but the two of the head and those a phase's
        // record is kept by (a whole change writes no other).
        statement(DropOtherOrders).bind(1, change.head.orderId).bind(2, change.head.previousId).run();
    }
    putLog(change);
    putHead(change);
}

// Writes full groups through the many-row statement and the rest one at a time. If a group were 4
// blocks, 10 blocks would go as 4, 4, 1 and 1. Both loops share at, so no block is written twice
// or left out.
void Writer::putPacked(const StoreChange& change)
{
    const auto& packed = change.packed;
    std::size_t at = 0;
    if (packed.size() >= kBlocksPerInsert) {
        Statement& batch = statement(PutBlocks);
        // Runs for full groups only: the statement has a fixed number of parameters, and a short
        // group would leave some without a value of its own.
        for (; at + kBlocksPerInsert <= packed.size(); at += kBlocksPerInsert) {
            for (std::size_t k = 0; k < kBlocksPerInsert; ++k) {
                const auto& block = packed[at + k];
                // Parameters are numbered from 1, three to a block: block 0 of the group takes 1
                // to 3, block 1 takes 4 to 6.
                const int first = static_cast<int>(3 * k + 1);
                batch.bind(first, block.block)
                    .bindKept(first + 1, block.lines)
                    .bind(first + 2, blockSum(block.block, block.lines));
            }
            batch.run();
        }
    }
    for (; at < packed.size(); ++at)
        statement(PutBlock)
            .bind(1, packed[at].block)
            .bindKept(2, packed[at].lines)
            .bind(3, blockSum(packed[at].block, packed[at].lines))
            .run();
}

// Clears what is kept beside a removed line: its marks, notes and counters. The line's text stays
// in its block, where editLines sets its position to 0.
void Writer::dropRemoved(const StoreChange& change)
{
    for (const std::int64_t id : change.removed) {
        statement(DropCombatant).bind(1, id).run();
        statement(DropNotes).bind(1, id).run();
        statement(DropCounters).bind(1, id).run();
    }
}

namespace {

struct Line {
    std::int64_t id;
    // 0 stands for a line that was removed but is still kept in its block, with its id and text.
    std::int64_t pos;
    std::string text;
};

// Needs the lines in ascending order of id. Gives the first line whose id is not below the one
// wanted, which is where a new line belongs, so the caller must still check for the end and for a
// different id.
std::vector<Line>::iterator findLine(std::vector<Line>& lines, std::int64_t id)
{
    return std::lower_bound(
        lines.begin(), lines.end(), id, [](const Line& l, std::int64_t wanted) { return l.id < wanted; });
}

} // namespace

// The lines a change adds, moves or lets go, each in the block its id
// gives: only the blocks they touch are read and written again.
void Writer::editLines(const StoreChange& change)
{
    // Blocks by number, each with its lines in ascending order of id. A map keeps its entries in
    // place as others are added, so a reference that blockOf returned stays good.
    std::map<std::int64_t, std::vector<Line>> blocks;
    Statement& get = statement(GetBlock);
    // A block's lines, read once, by the id of one of them.
    const auto blockOf = [&](std::int64_t id) -> std::vector<Line>& {
        // Ids start at 1, hence the subtraction. If a block held 100 lines, ids 1 to 100 would be
        // in block 0 and 101 in block 1.
        const std::int64_t number = (id - 1) / kLinesPerBlock;
        // A block is read only when its number is new to the map. One with no row in the database
        // stays as an empty list and is not asked for again, and added lines can then fill it.
        const auto [at, fresh] = blocks.try_emplace(number);
        if (fresh) {
            get.bind(1, number);
            if (get.step()) {
                std::string_view in = get.view(0);
                BlockLine line{};
                // The id just before the block's first one, and from then on the id of the line
                // last taken. takeLine gets it along with the block's number, as what the next
                // line follows.
                std::int64_t after = number * kLinesPerBlock;
                while (!in.empty()) {
                    // Throws with get still under way. The handler in apply() resets it before the
                    // transaction is rolled back.
                    if (!takeLine(in, number, after, line))
                        throw StoreError(StoreError::Reason::BlockDamaged);
                    // The text is copied, because the list outlives the row it was read from: get
                    // is reset below and used again for the next block.
                    at->second.push_back({line.id, line.pos, std::string(line.text)});
                    after = line.id;
                }
            }
            get.reset();
        }
        return at->second;
    };
    const auto find = [](std::vector<Line>& lines, std::int64_t id) {
        const auto at = findLine(lines, id);
        return at != lines.end() && at->id == id ? at : lines.end();
    };
    // A removed line is kept with position 0, not erased, so its id stays taken. An id that its
    // block does not hold is passed over.
    for (const std::int64_t id : change.removed)
        if (auto& lines = blockOf(id); find(lines, id) != lines.end())
            find(lines, id)->pos = 0;
    // Erases a line only if its position is 0, so one still in the roster is left alone. As this
    // follows the removals, an id in both lists goes in one change: position 3 becomes 0 above,
    // and the line is erased here.
    for (const std::int64_t id : change.forgotten)
        if (auto& lines = blockOf(id); find(lines, id) != lines.end() && find(lines, id)->pos == 0)
            lines.erase(find(lines, id));
    // Comes after the two loops above: a line removed in this change and also listed here gets a
    // position again, while a forgotten one is no longer found.
    for (const auto& [id, pos] : change.moved)
        if (auto& lines = blockOf(id); find(lines, id) != lines.end())
            find(lines, id)->pos = pos;
    for (const auto& added : change.added) {
        auto& lines = blockOf(added.id);
        const auto at = findLine(lines, added.id);
        // The id of a removed line still counts as taken, and so does an id that the change adds
        // twice. Only a line erased above frees its id.
        if (at != lines.end() && at->id == added.id)
            throw StoreError(StoreError::Reason::LineIdTaken);
        // Inserted where the search ended, which keeps the ids ascending for the searches that
        // follow and for the bytes written below.
        lines.insert(at, {added.id, added.pos, added.text});
    }
    std::string bytes;
    for (const auto& [number, lines] : blocks) {
        // A block left without lines has its row deleted, not stored empty. For a block that never
        // had a row the delete does nothing.
        if (lines.empty()) {
            statement(DropBlock).bind(1, number).run();
            continue;
        }
        bytes.clear();
        // The third argument is the line's place in its block, from 0. With 100 lines to a block,
        // id 101 in block 1 has place 0 and id 200 has place 99.
        for (const Line& line : lines)
            putLine(bytes, line.id, line.id - 1 - number * kLinesPerBlock, line.pos, line.text);
        statement(PutBlock).bind(1, number).bindKept(2, bytes).bind(3, blockSum(number, bytes)).run();
    }
}

// Stores each combatant anew: old notes and counters go first, since there may now be fewer of
// them. The combatant's row is deleted only if no marks are left, because otherwise putCombatant
// replaces it.
void Writer::putCombatants(const StoreChange& change)
{
    for (const auto& [id, c] : change.combatants) {
        // A whole change clears nothing: the tables are new.
        if (!change.whole) {
            statement(DropNotes).bind(1, id).run();
            statement(DropCounters).bind(1, id).run();
            if (!hasMarks(c))
                statement(DropCombatant).bind(1, id).run();
        }
        if (hasMarks(c))
            putCombatant(id, c);
    }
}

void Writer::putCombatant(std::int64_t id, const Combatant& c)
{
    // Encoded once, so that the text stored and the text summed are the same.
    const std::string pending = encodePending(c.pending);
    statement(PutCombatant)
        .bind(1, id)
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
        statement(PutNote)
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
        statement(PutCounter)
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

void Writer::putOrders(const StoreChange& change)
{
    for (const auto& row : change.orders) {
        Statement& order = statement(PutOrder);
        order.bind(1, row.id);
        // Kept in a named variable until run() is done, because both the binding and the sum use a
        // view of it.
        const std::optional<std::string> lines = row.lines ? std::optional(encodeIds(*row.lines)) : std::nullopt;
        if (lines)
            order.bind(2, std::string_view(*lines));
        else
            order.bindNull(2);
        // A missing value is bound as null, not passed over: the same statement serves each row,
        // and must not be left with the value of the row before.
        if (row.names)
            order.bindKept(3, *row.names);
        else
            order.bindNull(3);
        order.bind(4, orderSum(row.id, viewOf(lines), viewOf(row.names)));
        order.run();
    }
}

// Phases that are gone are deleted first, so one that is also in change.phases ends up written.
void Writer::putPhases(const StoreChange& change)
{
    for (const int phase : change.phasesGone)
        statement(DropPhase).bind(1, std::int64_t{phase}).run();
    for (const auto& row : change.phases) {
        Statement& put = statement(PutPhase);
        put.bind(1, std::int64_t{row.phase});
        // A phase refers to a stored order or carries its own line ids, never both, and the column
        // not used is null. The sweep in writeBody spares the orders referred to here.
        const std::optional<std::string> lines = row.order ? std::nullopt : std::optional(encodeIds(row.lines));
        if (row.order)
            put.bind(2, *row.order).bindNull(3);
        else
            put.bindNull(2).bind(3, std::string_view(*lines));
        const std::string deeds = encodeDeeds(row.deeds);
        put.bind(4, std::string_view(deeds)).bind(5, phaseSum(row.phase, row.order, viewOf(lines), deeds)).run();
    }
}

void Writer::putLog(const StoreChange& change)
{
    const auto& rows = change.log;
    // A whole log replaces what is stored. Otherwise only the two ends are cut: dropBefore 5 and
    // dropFrom 9 leave entries 5 to 8. The values 0 and INT64_MAX mean that nothing is cut at that
    // end. Cutting comes before adding, so new entries from 9 on are not deleted again.
    if (rows.whole) {
        db_.exec("DELETE FROM log_entry");
    } else {
        if (rows.dropBefore > 0)
            statement(DropLogBefore).bind(1, rows.dropBefore).run();
        if (rows.dropFrom != INT64_MAX)
            statement(DropLogFrom).bind(1, rows.dropFrom).run();
    }
    for (const auto& [seq, entry] : rows.added)
        statement(PutLog)
            .bind(1, seq)
            .bind(2, std::int64_t{entry.turn})
            .bind(3, std::int64_t{entry.phase})
            .bind(4, entry.time)
            .bind(5, static_cast<std::int64_t>(entry.source))
            .bind(6, std::int64_t{entry.hidden})
            .bindKept(7, entry.text)
            .bind(8, logSum(seq, entry))
            .run();
}

// Last, once every table holds what it will: the head's sum counts their
// rows and sums.
void Writer::putHead(const StoreChange& change)
{
    TableSums tables;
    for (std::size_t k = 0; k < kSummedTables; ++k) {
        Statement& count = statement(CountRows + k);
        // The result needs no check: a count over a table gives one row even when the table is
        // empty.
        count.step();
        tables.rows[k] = count.integer(0);
        tables.total[k] = count.integer(1);
        // Reset at once, so that no count is still under way when the transaction commits.
        count.reset();
    }
    const auto& h = change.head;
    statement(PutHead)
        .bind(1, h.written)
        .bind(2, std::int64_t{h.clean})
        .bind(3, std::int64_t{h.saved})
        .bind(4, std::string_view(h.file))
        .bind(5, std::int64_t{h.phase})
        .bind(6, std::int64_t{h.turn})
        .bind(7, std::int64_t{h.showingPrevious})
        .bind(8, h.orderId)
        .bind(9, h.previousId)
        .bind(10, std::string_view(h.combat))
        .bind(11, headSum(h, tables))
        .run();
}

} // namespace orvanel::store
