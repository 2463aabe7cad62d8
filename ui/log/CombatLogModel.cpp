// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "ui/log/CombatLogModel.h"

#include "core/CombatLog.h"
#include "files/Text.h"
#include "session/Session.h"

#include <QDateTime>
#include <QLocale>

namespace orvanel {

// Turns the session's combat log into flat rows and keeps them in step as the log changes. A row
// holds a kind, a turn, a phase and a serial; an entry's text and time are read from the log when
// a view asks, at the index left by taking earlier() from the serial. begin_ and end_ keep the
// span of serials the rows stand for, and follow() compares it with the log's present span to
// choose which rows to remove or add. The session is held by reference, so it has to outlive the
// model's use of it.
CombatLogModel::CombatLogModel(const Session& session, QObject* parent)
    : QAbstractListModel(parent)
    , session_(session)
{
    rebuild();
    connect(&session_, &Session::logChanged, this, &CombatLogModel::follow);
}

int CombatLogModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

Qt::ItemFlags CombatLogModel::flags(const QModelIndex& index) const
{
    // checkIndex() also turns down an index of another model or one past rowCount(), so the lookup
    // in rows_ stays in range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return Qt::NoItemFlags;
    const Row& row = rows_[static_cast<std::size_t>(index.row())];
    return row.kind == Kind::Entry ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren
                                   : Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
}

QVariant CombatLogModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const Row& row = rows_[static_cast<std::size_t>(index.row())];
    const CombatLog& log = session_.log();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        switch (row.kind) {
        case Kind::Earlier:
            return toQString(words::earlier(log.earlier()));
        case Kind::Heading:
            return toQString(words::turnAndPhase(row.turn, row.phase));
        case Kind::Entry:
            // The log has already changed when follow() announces its steps, so a view may ask for
            // an entry that is gone. With earlier() at 5 and three entries held, serial 7 is index
            // 2, while serials 4 and 8 give an empty value.
            if (row.serial < log.earlier() || row.serial - log.earlier() >= log.size())
                return {};
            return toQString(log.at(static_cast<std::size_t>(row.serial - log.earlier())).text);
        }
        return {};
    case Qt::ToolTipRole:
        if (row.kind != Kind::Entry || row.serial < log.earlier() || row.serial - log.earlier() >= log.size())
            return {};
        return QLocale().toString(
            QDateTime::fromSecsSinceEpoch(log.at(static_cast<std::size_t>(row.serial - log.earlier())).time),
            QLocale::ShortFormat);
    case kTurnRole:
        // An invalid value, not 0, marks the row without a turn: LogPane tests for it before it
        // emits entryChosen.
        return row.kind == Kind::Earlier ? QVariant() : QVariant(row.turn);
    case kPhaseRole:
        return row.kind == Kind::Earlier ? QVariant() : QVariant(row.phase);
    case kEntryRole:
        return row.kind == Kind::Entry;
    default:
        return {};
    }
}

// Needs `from` to be no less than earlier(), or the index below would wrap. Entries 10 and 11 of
// one phase and 12 of the next, with no `last`, make five rows: heading, 10, 11, heading, 12.
std::deque<CombatLogModel::Row> CombatLogModel::rowsFrom(std::uint64_t from, const Row* last) const
{
    const CombatLog& log = session_.log();
    std::deque<Row> made;
    int turn = last ? last->turn : 0;
    int phase = last ? last->phase : 0;
    for (std::uint64_t serial = from; serial < log.earlier() + log.size(); ++serial) {
        const LogEntry& entry = log.at(static_cast<std::size_t>(serial - log.earlier()));
        // The last test gives the first entry a heading even when its turn and phase are both 0,
        // the values the comparison starts from.
        if (entry.turn != turn || entry.phase != phase || (made.empty() && !last)) {
            turn = entry.turn;
            phase = entry.phase;
            made.push_back({Kind::Heading, turn, phase, serial});
        }
        made.push_back({Kind::Entry, turn, phase, serial});
    }
    return made;
}

void CombatLogModel::rebuild()
{
    beginResetModel();
    const CombatLog& log = session_.log();
    begin_ = log.earlier();
    end_ = log.earlier() + log.size();
    rows_ = rowsFrom(begin_, nullptr);
    if (log.earlier() > 0)
        rows_.push_front({Kind::Earlier, 0, 0, 0});
    endResetModel();
}

void CombatLogModel::follow()
{
    const CombatLog& log = session_.log();
    const std::uint64_t begin = log.earlier();
    const std::uint64_t end = log.earlier() + log.size();
    // Entries let go put back before the first: seldom, and all anew.
    if (begin < begin_ || begin > end_ || end < begin_) {
        // If the rows end before serial 10 and the log now starts at 12, no row held is of use.
        rebuild();
        return;
    }
    // Taken back from the end, with the headings left over them.
    if (end < end_) {
        auto keep = rows_.size();
        while (keep > 0 && rows_[keep - 1].kind == Kind::Entry && rows_[keep - 1].serial >= end)
            --keep;
        if (keep > 0 && rows_[keep - 1].kind == Kind::Heading)
            --keep;
        beginRemoveRows({}, static_cast<int>(keep), static_cast<int>(rows_.size()) - 1);
        rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(keep), rows_.end());
        end_ = end;
        endRemoveRows();
    }
    // Let go from the start: the count of those before them says so.
    if (begin > begin_) {
        const std::size_t first = hasEarlier() ? 1 : 0;
        std::size_t past = first;
        // Headings passed on the way go too. With rows heading, 0, 1, heading, 2 and begin at 1,
        // past stops at index 2, the row of entry 1.
        while (past < rows_.size() && !(rows_[past].kind == Kind::Entry && rows_[past].serial >= begin))
            ++past;
        if (past > first) {
            beginRemoveRows({}, static_cast<int>(first), static_cast<int>(past) - 1);
            rows_.erase(
                rows_.begin() + static_cast<std::ptrdiff_t>(first), rows_.begin() + static_cast<std::ptrdiff_t>(past));
            endRemoveRows();
        }
        // The first entry left has lost its heading, so one is made from its own turn and phase.
        // If no entry is left, the rows added below bring theirs.
        if (rows_.size() > first && rows_[first].kind == Kind::Entry) {
            beginInsertRows({}, static_cast<int>(first), static_cast<int>(first));
            rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(first),
                {Kind::Heading, rows_[first].turn, rows_[first].phase, rows_[first].serial});
            endInsertRows();
        }
        begin_ = begin;
        if (first == 0) {
            beginInsertRows({}, 0, 0);
            rows_.push_front({Kind::Earlier, 0, 0, 0});
            endInsertRows();
        } else {
            // The count is not stored in the row: data() reads it from the log, so the view need
            // only ask again.
            emit dataChanged(index(0), index(0));
        }
    }
    if (end > end_) {
        // Chosen after the removals, so that it is a row that stays. Null makes rowsFrom() open
        // with a heading; otherwise entries of the same turn and phase go on under the present
        // one.
        const Row* last = rows_.empty() || rows_.back().kind == Kind::Earlier ? nullptr : &rows_.back();
        std::deque<Row> added = rowsFrom(end_, last);
        beginInsertRows({}, static_cast<int>(rows_.size()), static_cast<int>(rows_.size() + added.size()) - 1);
        rows_.insert(rows_.end(), added.begin(), added.end());
        end_ = end;
        endInsertRows();
    }
}

} // namespace orvanel
