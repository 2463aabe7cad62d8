// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "session/store/RowSums.h"

namespace orvanel::store {

// Turns a row's values into one tagged byte string and takes its textSum as the row's sum. Each
// function below starts a RowSum with its table's letter, adds the values in a fixed order and
// ends with value(). Reader makes the same sums from what it reads and refuses a row or head that
// differs, so another order, tag or width here would make stores already written read as damaged.
RowSum& RowSum::add(std::int64_t value)
{
    bytes_.push_back('i');
    const auto bits = static_cast<std::uint64_t>(value);
    // Lowest byte first whatever the machine's own order: 258 gives 02 01 and six zero bytes.
    for (int k = 0; k < 8; ++k)
        bytes_.push_back(static_cast<char>((bits >> (8 * k)) & 0xFF));
    return *this;
}

RowSum& RowSum::add(std::string_view text)
{
    bytes_.push_back('b');
    // The length goes first, so neighbouring texts can't run together: "ab","c" and "a","bc" give
    // different bytes.
    add(static_cast<std::int64_t>(text.size()));
    bytes_ += text;
    return *this;
}

RowSum& RowSum::add(const std::optional<std::string_view>& text)
{
    if (text)
        return add(*text);
    // A null is one byte of its own, distinct from an empty text, which gives 'b' and a length of
    // 0.
    bytes_.push_back('n');
    return *this;
}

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
    // Count and total go in by the table's place in kSummed, so reordering that list changes the
    // head's sum.
    for (std::size_t k = 0; k < kSummedTables; ++k)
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
    // A phase without an order adds the null mark, not a number, so it differs from one whose
    // order is 0.
    if (order)
        sum.add(*order);
    else
        sum.add(std::optional<std::string_view>());
    return sum.add(lines).add(deeds).value();
}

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

} // namespace orvanel::store
