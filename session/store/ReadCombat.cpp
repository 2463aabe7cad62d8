// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

// The reader's tables of the combat: each character's marks, notes and
// counters, what each did in the phases already left, and the two orders.

#include "core/Failure.h"
#include "core/RosterText.h"
#include "session/store/Codec.h"
#include "session/store/Reader.h"
#include "session/store/Schema.h"

#include <climits>

namespace orvanel::store {

void Reader::readCombatants()
{
    Statement s(db_,
        summed_ ? "SELECT line, acted, holding, aborted, recovering, out, hidden, counters_shown, notes_shown, "
                  "pending, sum FROM combatant"
                : "SELECT line, acted, holding, aborted, recovering, out, hidden, 0, 0, pending, 0 FROM combatant");
    while (s.step()) {
        const std::int64_t id = integer(s, 0, 1, INT64_MAX);
        const int line = lineOf(id);
        Combatant& c = record_.turn.combat.combatants[static_cast<std::size_t>(line)];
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
        if (s.type(9) != ValueType::Text)
            refuse();
        const std::string pending = s.bytes(9);
        const auto queue = decodePending(pending);
        if (!queue)
            refuse();
        for (std::size_t i = 0; i < pending.size(); ++i)
            c.pending[i] = (*queue)[i];
        // Marks as the rules give them, no deed pending twice.
        if (!c.possible())
            refuse();
        checkSum(s, 10, CombatantRows, [&] { return combatantSum(id, c, pending); });
        marked_[static_cast<std::size_t>(line)] = true;
    }
}

// The character of a line of the roster that has a row of marks.
Combatant& Reader::combatantOf(std::int64_t id, bool mustBeMarked)
{
    const int line = lineOf(id);
    if (mustBeMarked && !marked_[static_cast<std::size_t>(line)])
        refuse();
    return record_.turn.combat.combatants[static_cast<std::size_t>(line)];
}

void Reader::readNotes()
{
    Statement s(db_,
        summed_ ? "SELECT line, seq, text, phases_left, ended, sum FROM note ORDER BY line, seq"
                : "SELECT line, seq, text, phases_left, ended, 0 FROM note ORDER BY line, seq");
    while (s.step()) {
        const std::int64_t id = integer(s, 0, 1, INT64_MAX);
        auto& notes = combatantOf(id, true).notes;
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
        checkSum(s, 5, NoteRows, [&] { return noteSum(id, static_cast<std::int64_t>(notes.size()), note); });
        notes.push_back(std::move(note));
    }
}

void Reader::readCounters()
{
    Statement s(db_,
        summed_ ? "SELECT line, seq, name, value, maximum, recovery, out_at_zero, sum FROM counter ORDER BY line, seq"
                : "SELECT line, seq, name, value, maximum, recovery, out_at_zero, 0 FROM counter ORDER BY line, seq");
    while (s.step()) {
        const std::int64_t id = integer(s, 0, 1, INT64_MAX);
        auto& counters = combatantOf(id, true).counters;
        // In order, none left out, no more than a character may carry.
        if (integer(s, 1, 0, static_cast<std::int64_t>(kMaxCounters) - 1) != static_cast<std::int64_t>(counters.size()))
            refuse();
        Counter counter;
        counter.name = blob(s, 2, kMaxCounterName);
        counter.value = static_cast<int>(integer(s, 3, -kCounterLimit, kCounterLimit));
        counter.maximum = static_cast<int>(integer(s, 4, -kCounterLimit, kCounterLimit));
        counter.recovery = static_cast<int>(integer(s, 5, -kCounterLimit, kCounterLimit));
        counter.outAtZero = flag(s, 6);
        checkSum(
            s, 7, CounterRows, [&] { return counterSum(id, static_cast<std::int64_t>(counters.size()), counter); });
        counters.push_back(std::move(counter));
    }
}

void Reader::checkMarked()
{
    for (std::size_t i = 0; i < marked_.size(); ++i) {
        const Combatant& c = record_.turn.combat.combatants[i];
        if (marked_[i] && !hasMarks(c))
            refuse();
        // Names that read, none twice: as a character can carry them.
        try {
            checkCounters(c.counters);
        } catch (const Failure&) {
            refuse();
        }
    }
}

// What each did in the phases already left, each phase by an order of its
// own or by its own lines.
void Reader::readPhases()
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
            phaseOrders_.emplace(*r.order, std::nullopt);
        } else {
            r.lines = ids(s, 2);
            unique(r.lines);
        }
        r.deeds = blob(s, 3, Tracker::kMaxLines);
        checkSum(s, 4, PhaseRows,
            [&] { return phaseSum(r.phase, r.order, s.isNull(2) ? std::nullopt : std::optional(s.view(2)), r.deeds); });
        phases_.push_back(std::move(r));
    }
}

// The two orders: the current one by its lines, which the roster must
// hold; the one before by its lines, gone or not, or by its names.
void Reader::readOrders()
{
    Statement s(
        db_, summed_ ? "SELECT id, lines, names, sum FROM turn_order" : "SELECT id, lines, names, 0 FROM turn_order");
    while (s.step()) {
        const std::int64_t id = integer(s, 0, 0, INT64_MAX);
        checkSum(s, 3, OrderRows, [&] {
            return orderSum(id, s.isNull(1) ? std::nullopt : std::optional(s.view(1)),
                s.isNull(2) ? std::nullopt : std::optional(s.view(2)));
        });
        const auto phaseOrder = phaseOrders_.find(id);
        if (id != orderId_ && id != previousId_ && phaseOrder == phaseOrders_.end())
            refuse();
        std::vector<std::int64_t> lines;
        if (!s.isNull(1))
            lines = ids(s, 1);
        // Each line in an order once, as an order is built.
        unique(lines);
        if (phaseOrder != phaseOrders_.end()) {
            if (s.isNull(1))
                refuse();
            phaseOrder->second = lines;
        }
        std::optional<Order> names;
        if (!s.isNull(2)) {
            names.emplace();
            const std::string_view in = blobView(s, 2, std::size_t{Tracker::kMaxLines} * (kMaxTextLength + 2));
            if (!unpackNames(in, static_cast<std::size_t>(Tracker::kMaxLines), *names))
                refuse();
        }
        if (id == orderId_) {
            if (s.isNull(1) || (names && names->size() != lines.size()))
                refuse();
            takeCurrentOrder(lines, names);
        }
        if (id == previousId_)
            takePreviousOrder(s, lines, names);
    }
}

void Reader::takeCurrentOrder(const std::vector<std::int64_t>& ids, const std::optional<Order>& names)
{
    record_.turn.phaseLines.reserve(ids.size());
    record_.turn.phaseOrder.reserve(ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const int line = lineOf(ids[i]);
        // Only those that act in the phase are in its order.
        const LineReading& reading = record_.readings[static_cast<std::size_t>(line)];
        if (!reading.reads() || !reading.actsIn(record_.turn.phase))
            refuse();
        record_.turn.phaseLines.push_back(line);
        record_.turn.phaseOrder.push_back(names ? (*names)[i] : nameAt(static_cast<std::size_t>(line)));
    }
    sawOrder_ = true;
}

void Reader::takePreviousOrder(const Statement& s, const std::vector<std::int64_t>& ids, std::optional<Order>& names)
{
    sawPrevious_ = true;
    if (names) {
        if (!s.isNull(1) && names->size() != ids.size())
            refuse();
        record_.turn.previousOrder = std::move(*names);
        return;
    }
    if (s.isNull(1))
        refuse();
    record_.turn.previousOrder.reserve(ids.size());
    // Its lines, while each is still in the roster.
    bool inRoster = true;
    record_.turn.previousLines.reserve(ids.size());
    // The order is read in its own order, not the roster's: each entry,
    // then its text, asked for ahead.
    const auto ahead = [&](std::size_t k) -> const Entry* {
        const std::int64_t wanted = k < ids.size() ? ids[k] : 0;
        return wanted >= 1 && static_cast<std::uint64_t>(wanted) <= entries_.size()
            ? &entries_[static_cast<std::size_t>(wanted - 1)]
            : nullptr;
    };
    for (std::size_t k = 0; k < ids.size(); ++k) {
        if (const Entry* soon = ahead(k + 16))
            __builtin_prefetch(soon);
        if (const Entry* next = ahead(k + 8);
            next && next->line >= 0 && static_cast<std::size_t>(next->line) < record_.lines.size())
            __builtin_prefetch(&record_.lines[static_cast<std::size_t>(next->line)]);
        const Entry* entry = entryOf(ids[k]);
        if (!entry)
            refuse();
        record_.turn.previousOrder.push_back(
            entry->line >= 0 ? nameAt(static_cast<std::size_t>(entry->line)) : nameOf(gone_[entry->text]));
        inRoster = inRoster && entry->line >= 0;
        if (inRoster)
            record_.turn.previousLines.push_back(entry->line);
    }
    if (!inRoster)
        record_.turn.previousLines.clear();
}

// Deeds of lines gone from the roster went with them.
void Reader::takeDeeds()
{
    for (const PhaseRecord& r : phases_) {
        const auto* kept = r.order ? &phaseOrders_.at(*r.order) : nullptr;
        if (kept && !*kept)
            refuse();
        const std::vector<std::int64_t>& lines = kept ? **kept : r.lines;
        const auto deeds = decodeDeeds(r.deeds, lines.size());
        if (!deeds)
            refuse();
        for (std::size_t k = 0; k < lines.size(); ++k)
            if (const int at = placeOf(lines[k]); at >= 0)
                record_.turn.combat.combatants[static_cast<std::size_t>(at)].past[static_cast<std::size_t>(r.phase - 1)]
                    = (*deeds)[k];
    }
}

} // namespace orvanel::store
