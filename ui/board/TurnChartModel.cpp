// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "ui/board/TurnChartModel.h"

#include "core/Combat.h"
#include "core/CombatAccount.h"
#include "core/Tracker.h"
#include "files/Text.h"
#include "session/Session.h"

#include <QColor>
#include <QFont>
#include <QGuiApplication>
#include <QPalette>
#include <algorithm>

namespace orvanel {

TurnChartModel::TurnChartModel(const Session& session, QObject* parent)
    : QAbstractTableModel(parent)
    , session_(session)
{
    // Lines come and go as rows; the order built after a change then moves
    // them into place. A new roster starts the model anew.
    connect(&session, &Session::linesInserted, this, &TurnChartModel::followInsert);
    connect(&session, &Session::linesAboutToBeRemoved, this, &TurnChartModel::followRemovalAhead);
    connect(&session, &Session::linesRemoved, this, &TurnChartModel::followRemoval);
    connect(&session, &Session::rosterAboutToBeReset, this, &TurnChartModel::followResetAhead);
    connect(&session, &Session::rosterReset, this, &TurnChartModel::followReset);
    // Only a change of the roster or of the phase's order draws the ties
    // anew; a change of one character's combat state leaves them as they
    // are, one of any number of them (a journal restored) may be anything.
    connect(&session, &Session::lineReplaced, this, &TurnChartModel::followReplace);
    connect(&session, &Session::turnChanged, this, &TurnChartModel::followTurn);
    connect(&session, &Session::combatChanged, this, &TurnChartModel::followCombat);
}

void TurnChartModel::followInsert(int first, int last)
{
    ties_.clear();
    if (!following_ || resetting_)
        return;
    const int added = last - first + 1;
    rosterMoved_ = true;
    turnTold_ = false;
    for (int& line : rows_)
        if (line >= first)
            line += added;
    if (static_cast<std::size_t>(first) <= noted_.size())
        noted_.insert(noted_.begin() + first, static_cast<std::size_t>(added), 0);
    const int end = static_cast<int>(rows_.size());
    beginInsertRows({}, end, end + added - 1);
    for (int line = first; line <= last; ++line)
        rows_.push_back(line);
    reindex();
    endInsertRows();
}

void TurnChartModel::followRemovalAhead(int first, int last)
{
    ties_.clear();
    if (!following_ || resetting_)
        return;
    for (int line = first; line <= last; ++line) {
        const int row = rowOf(line);
        if (row < 0)
            continue;
        beginRemoveRows({}, row, row);
        rows_.erase(rows_.begin() + row);
        reindex();
        endRemoveRows();
    }
}

void TurnChartModel::followRemoval(int first, int last)
{
    ties_.clear();
    if (!following_ || resetting_)
        return;
    rosterMoved_ = true;
    turnTold_ = false;
    for (int& line : rows_)
        if (line > last)
            line -= last - first + 1;
    if (static_cast<std::size_t>(last) < noted_.size())
        noted_.erase(noted_.begin() + first, noted_.begin() + last + 1);
    reindex();
}

void TurnChartModel::followResetAhead()
{
    ties_.clear();
    if (following_ && !std::exchange(resetting_, true))
        beginResetModel();
}

void TurnChartModel::followReset()
{
    ties_.clear();
    if (!following_)
        return;
    rows_ = boardOrder();
    reindex();
    counterNames_.clear();
    counterNames_ = namesInUse();
    carried_.clear();
    turn_ = session_.tracker().combat().turn();
    phase_ = session_.tracker().phase();
    next_ = -1;
    noteLines();
    // The recompute that follows tells the rows anew.
    rosterMoved_ = true;
    turnTold_ = false;
    if (std::exchange(resetting_, false))
        endResetModel();
}

void TurnChartModel::followReplace()
{
    ties_.clear();
    rosterMoved_ = true;
    turnTold_ = false;
}

void TurnChartModel::followCombat(int line)
{
    // A move of the turn is told with the turn, the combat's part in
    // it included; what the session tells of the combat after it is
    // told already.
    if (line < 0 && std::exchange(turnTold_, false))
        return;
    turnTold_ = false;
    refresh(line);
}

void TurnChartModel::setFollowing(bool following)
{
    following_ = following;
    if (!following)
        return;
    if (!std::exchange(resetting_, true))
        beginResetModel();
    ties_.clear();
    rows_ = boardOrder();
    reindex();
    counterNames_.clear();
    counterNames_ = namesInUse();
    carried_.clear();
    turn_ = session_.tracker().combat().turn();
    phase_ = session_.tracker().phase();
    next_ = CombatAccount(session_.tracker()).next();
    noteLines();
    rosterMoved_ = false;
    turnTold_ = false;
    resetting_ = false;
    endResetModel();
}

void TurnChartModel::noteLines()
{
    const CombatAccount account(session_.tracker());
    const int count = session_.tracker().combat().count();
    noted_.resize(static_cast<std::size_t>(count));
    for (int line = 0; line < count; ++line)
        noted_[static_cast<std::size_t>(line)] = account.notesMayMove(line) ? 1 : 0;
}

std::vector<std::string> TurnChartModel::namesInUse() const
{
    const Combat& combat = session_.tracker().combat();
    std::vector<bool> kept(counterNames_.size(), false);
    std::vector<std::string> added;
    for (int line = 0; line < combat.count(); ++line) {
        for (const Counter& counter : combat.at(line).counters) {
            const auto shown = std::find(counterNames_.begin(), counterNames_.end(), counter.name);
            if (shown != counterNames_.end())
                kept[static_cast<std::size_t>(shown - counterNames_.begin())] = true;
            else if (std::find(added.begin(), added.end(), counter.name) == added.end())
                added.push_back(counter.name);
        }
    }
    std::vector<std::string> names;
    for (std::size_t i = 0; i < counterNames_.size(); ++i)
        if (kept[i])
            names.push_back(counterNames_[i]);
    names.insert(names.end(), added.begin(), added.end());
    return names;
}

void TurnChartModel::noteCarried()
{
    carried_.clear();
    // Past as many columns as bits, every change takes the whole pass.
    if (counterNames_.size() > 64)
        return;
    const Combat& combat = session_.tracker().combat();
    carried_.resize(static_cast<std::size_t>(combat.count()), 0);
    for (int line = 0; line < combat.count(); ++line)
        for (const Counter& counter : combat.at(line).counters) {
            const auto shown = std::find(counterNames_.begin(), counterNames_.end(), counter.name);
            if (shown != counterNames_.end())
                carried_[static_cast<std::size_t>(line)] |= std::uint64_t{1} << (shown - counterNames_.begin());
        }
}

bool TurnChartModel::carriedMoved(int line) const
{
    const Combat& combat = session_.tracker().combat();
    if (rosterMoved_ || line < 0 || line >= combat.count()
        || carried_.size() != static_cast<std::size_t>(combat.count()))
        return true;
    std::uint64_t carried = 0;
    for (const Counter& counter : combat.at(line).counters) {
        const auto shown = std::find(counterNames_.begin(), counterNames_.end(), counter.name);
        if (shown == counterNames_.end())
            return true;
        carried |= std::uint64_t{1} << (shown - counterNames_.begin());
    }
    return carried != carried_[static_cast<std::size_t>(line)];
}

bool TurnChartModel::updateCounterColumns()
{
    const std::vector<std::string> names = namesInUse();
    // What each line carries is learnt again at the next change of one.
    carried_.clear();
    if (names == counterNames_)
        return false;
    // Those gone, from the last; those that stay keep their order, so the
    // new ones then come after them.
    for (int i = static_cast<int>(counterNames_.size()) - 1; i >= 0; --i) {
        if (std::find(names.begin(), names.end(), counterNames_[static_cast<std::size_t>(i)]) != names.end())
            continue;
        beginRemoveColumns({}, kFirstCounterColumn + i, kFirstCounterColumn + i);
        counterNames_.erase(counterNames_.begin() + i);
        endRemoveColumns();
    }
    if (names.size() > counterNames_.size()) {
        const int first = firstPhaseColumn();
        beginInsertColumns({}, first, first + static_cast<int>(names.size() - counterNames_.size()) - 1);
        counterNames_ = names;
        endInsertColumns();
    }
    return true;
}

void TurnChartModel::reindex()
{
    rowOfLine_.assign(static_cast<std::size_t>(session_.tracker().lineCount()), -1);
    for (std::size_t row = 0; row < rows_.size(); ++row)
        if (rows_[row] >= 0 && static_cast<std::size_t>(rows_[row]) < rowOfLine_.size())
            rowOfLine_[static_cast<std::size_t>(rows_[row])] = static_cast<int>(row);
}

QColor TurnChartModel::phaseHighlight()
{
    // The current phase as a highlighter marks it: pale amber under dark
    // text, deep amber under light text, either well above 4.5:1.
    const QPalette palette = QGuiApplication::palette();
    return palette.color(QPalette::Base).lightness() >= 128 ? QColor(0xFF, 0xE8, 0x9C) : QColor(0x6B, 0x55, 0x00);
}

QColor TurnChartModel::downColour()
{
    // Deep red on a light base, light red on a dark one: 4.5:1 either way.
    const QPalette palette = QGuiApplication::palette();
    return palette.color(QPalette::Base).lightness() >= 128 ? QColor(0xA0, 0x00, 0x1C) : QColor(0xFF, 0x8A, 0x80);
}

int TurnChartModel::lineAt(int row) const
{
    return row >= 0 && row < static_cast<int>(rows_.size()) && !resetting_ ? rows_[static_cast<std::size_t>(row)] : -1;
}

int TurnChartModel::rowOf(int line) const
{
    return line >= 0 && static_cast<std::size_t>(line) < rowOfLine_.size() && !resetting_
        ? rowOfLine_[static_cast<std::size_t>(line)]
        : -1;
}

int TurnChartModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int TurnChartModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : notesColumn() + 1;
}

int TurnChartModel::phaseColumn() const
{
    return firstPhaseColumn() + phase_ - 1;
}

QVariant TurnChartModel::data(const QModelIndex& index, int role) const
{
    const int line = index.isValid() ? lineAt(index.row()) : -1;
    if (line < 0 || line >= session_.tracker().lineCount() || index.column() < 0 || index.column() > notesColumn())
        return {};
    const int column = index.column();
    switch (role) {
    case kDueNextRole:
        return line == next_;
    case kStandingRole:
        return column >= firstPhaseColumn() && column < notesColumn()
            ? QVariant(static_cast<int>(CombatAccount(session_.tracker()).standing(column - firstPhaseColumn() + 1)))
            : QVariant();
    case Qt::BackgroundRole:
        return column == phaseColumn() ? QVariant(phaseHighlight()) : QVariant();
    case Qt::ForegroundRole: {
        // A counter down: its glyph and word, and the colour of a warning.
        if (column < kFirstCounterColumn || column >= firstPhaseColumn() || line >= session_.tracker().combat().count())
            return {};
        const Counter* counter = session_.tracker().combat().at(line).counterNamed(
            counterNames_[static_cast<std::size_t>(column - kFirstCounterColumn)]);
        return counter && counter->down() ? QVariant(downColour()) : QVariant();
    }
    case Qt::TextAlignmentRole:
        return column != kNameColumn && column != notesColumn() ? QVariant(Qt::AlignCenter) : QVariant();
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return cellText(line, column, role);
    case Qt::ToolTipRole:
        return cellText(line, column, column == notesColumn() ? Qt::ToolTipRole : Qt::AccessibleTextRole);
    default:
        return {};
    }
}

Qt::ItemFlags TurnChartModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    const int counter = index.column() - kFirstCounterColumn;
    const int line = index.isValid() ? lineAt(index.row()) : -1;
    if (line >= 0 && counter >= 0 && counter < static_cast<int>(counterNames_.size())
        && line < session_.tracker().combat().count()
        && session_.tracker().combat().at(line).counterNamed(counterNames_[static_cast<std::size_t>(counter)]))
        flags |= Qt::ItemIsEditable;
    return flags;
}

QVariant TurnChartModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical) {
        // The row's character, for a view that heads each row with it.
        const int line = lineAt(section);
        if ((role == Qt::DisplayRole || role == Qt::AccessibleTextRole) && line >= 0
            && line < session_.tracker().lineCount())
            return cellText(line, kNameColumn, role == Qt::DisplayRole ? Qt::DisplayRole : Qt::ToolTipRole);
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    if (role == Qt::FontRole && section == phaseColumn()) {
        QFont bold;
        bold.setBold(true);
        return bold;
    }
    if (role == Qt::AccessibleTextRole && section == phaseColumn())
        return tr("Phase %1, the current phase").arg(phase_);
    if (role == kStandingRole)
        return section >= firstPhaseColumn() && section < notesColumn()
            ? QVariant(static_cast<int>(CombatAccount(session_.tracker()).standing(section - firstPhaseColumn() + 1)))
            : QVariant();
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
        return {};
    switch (section) {
    case kNameColumn:
        return tr("Name");
    case kSpeedColumn:
        return tr("Speed");
    case kDexterityColumn:
        return tr("Dexterity");
    default:
        break;
    }
    if (section < 0 || section > notesColumn())
        return {};
    if (section < firstPhaseColumn())
        return toQString(counterNames_[static_cast<std::size_t>(section - kFirstCounterColumn)]);
    if (section == notesColumn())
        return tr("Notes");
    return role == Qt::AccessibleTextRole ? tr("Phase %1").arg(section - firstPhaseColumn() + 1)
                                          : QString::number(section - firstPhaseColumn() + 1);
}

std::vector<int> TurnChartModel::boardOrder()
{
    const Tracker& tracker = session_.tracker();
    const CombatAccount account(tracker);
    if (ties_.size() != tracker.facts().byDexterity.size() || drawn_ != tracker.phaseOrderLines()) {
        ties_ = account.tieOrder();
        drawn_ = tracker.phaseOrderLines();
    }
    return account.boardOrder(ties_);
}

void TurnChartModel::relayout()
{
    std::vector<int> rows = boardOrder();
    if (rows == rows_)
        return;
    if (rows.size() != rows_.size()) {
        // Out of step with the roster (never after a change told line by
        // line): start anew.
        beginResetModel();
        rows_ = std::move(rows);
        reindex();
        endResetModel();
        return;
    }
    // The same characters in another order: every index kept follows its
    // character.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const std::vector<int> old = std::move(rows_);
    rows_ = std::move(rows);
    reindex();
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& kept : before) {
        const int row = kept.row() >= 0 && kept.row() < static_cast<int>(old.size())
            ? rowOf(old[static_cast<std::size_t>(kept.row())])
            : -1;
        after << (row < 0 ? QModelIndex() : index(row, kept.column()));
    }
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void TurnChartModel::tellRows(const std::vector<int>& lines, int firstColumn, int lastColumn)
{
    std::vector<int> rows;
    rows.reserve(lines.size());
    for (const int line : lines) {
        const int row = rowOf(line);
        if (row >= 0)
            rows.push_back(row);
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (std::size_t start = 0; start < rows.size();) {
        std::size_t end = start + 1;
        while (end < rows.size() && rows[end] == rows[end - 1] + 1)
            ++end;
        emit dataChanged(index(rows[start], firstColumn), index(rows[end - 1], lastColumn));
        start = end;
    }
}

void TurnChartModel::tellPhaseHeadings(int columnBefore)
{
    // The current phase is headed so: the one left and the one entered.
    for (const int column : {columnBefore, phaseColumn()})
        if (column >= firstPhaseColumn() && column < notesColumn())
            emit headerDataChanged(Qt::Horizontal, column, column);
}

void TurnChartModel::tellAll(bool reorder)
{
    if (reorder)
        relayout();
    updateCounterColumns();
    const int before = phaseColumn();
    next_ = CombatAccount(session_.tracker()).next();
    turn_ = session_.tracker().combat().turn();
    phase_ = session_.tracker().phase();
    noteLines();
    rosterMoved_ = false;
    if (rows_.empty())
        return;
    emit dataChanged(index(0, 0), index(static_cast<int>(rows_.size()) - 1, columnCount() - 1));
    tellPhaseHeadings(before);
}

void TurnChartModel::followTurn()
{
    turnTold_ = false;
    if (!following_ || resetting_)
        return;
    const Tracker& tracker = session_.tracker();
    const int turn = tracker.combat().turn();
    const int phase = tracker.phase();
    const CombatAccount::TurnMove move = CombatAccount::turnMoved(turn_, phase_, turn, phase);
    if (rosterMoved_ || (!move.current && drawn_ != tracker.phaseOrderLines()) || updateCounterColumns()) {
        // Another roster, or another order of the same phase: any cell may
        // read otherwise, and the rows take the order anew.
        tellAll(true);
        turnTold_ = true;
        return;
    }
    const CombatAccount account(tracker);
    // The same phase, the same order: the list's toggle, say, which shows
    // the order before in the main window and nothing here. A character's
    // row moves only by a change of its combat, told by itself.
    if (move.current)
        relayout();
    const int lastNext = std::exchange(next_, account.next());
    const int columnBefore = phaseColumn();
    const bool recovered = turn_ != turn;
    turn_ = turn;
    phase_ = phase;
    if (rows_.empty())
        return;
    if (!move.current) {
        // The same phase, the same order: the list's toggle, say. Only who
        // is due next may be another.
        if (lastNext != next_)
            tellRows({lastNext, next_}, 0, notesColumn());
        return;
    }
    const int lastRow = static_cast<int>(rows_.size()) - 1;
    // Every row's reading names the current phase and its deed there.
    emit dataChanged(index(0, kNameColumn), index(lastRow, kSpeedColumn), {Qt::AccessibleTextRole, Qt::ToolTipRole});
    // The phases' columns in runs side by side.
    for (int first = 1; first <= kPhases;) {
        if ((move.phases & (1U << static_cast<unsigned>(first - 1))) == 0) {
            ++first;
            continue;
        }
        int end = first;
        while (end < kPhases && (move.phases & (1U << static_cast<unsigned>(end))) != 0)
            ++end;
        emit dataChanged(index(0, firstPhaseColumn() + first - 1), index(lastRow, firstPhaseColumn() + end - 1));
        first = end + 1;
    }
    // The notes of those with notes or pending deeds, before or now; into
    // another turn, the counters too.
    std::vector<int> noted;
    std::vector<int> counted;
    for (int line = 0; line < tracker.combat().count(); ++line) {
        const auto at = static_cast<std::size_t>(line);
        const char now = account.notesMayMove(line) ? 1 : 0;
        if (now != 0 || (at < noted_.size() && noted_[at] != 0))
            noted.push_back(line);
        if (at < noted_.size())
            noted_[at] = now;
        if (recovered && account.countersMayMove(line))
            counted.push_back(line);
    }
    tellRows(noted, notesColumn(), notesColumn());
    if (!counterNames_.empty())
        tellRows(counted, kFirstCounterColumn, firstPhaseColumn() - 1);
    // Who was and who is due next, headed so.
    if (lastNext != next_)
        tellRows({lastNext, next_}, 0, notesColumn());
    tellPhaseHeadings(columnBefore);
    turnTold_ = true;
}

void TurnChartModel::refresh(int line)
{
    if (!following_ || resetting_)
        return;
    if (line < 0) {
        // Any number of characters (a damage on several): told, not moved.
        tellAll(phase_ != session_.tracker().phase() || turn_ != session_.tracker().combat().turn());
        return;
    }
    // Within a phase no row moves: marks, holds, Out, damage and notes
    // leave every character where the user last saw it.
    const bool stepped = phase_ != session_.tracker().phase() || turn_ != session_.tracker().combat().turn();
    // A mark or a damage leaves the columns as they are: the pass over the
    // roster only when this character's counters came or went.
    bool columns = false;
    if (!stepped && carriedMoved(line)) {
        columns = updateCounterColumns();
        noteCarried();
    }
    if (columns || stepped) {
        tellAll(stepped);
        return;
    }
    const int lastNext = std::exchange(next_, CombatAccount(session_.tracker()).next());
    if (static_cast<std::size_t>(line) < noted_.size())
        noted_[static_cast<std::size_t>(line)] = CombatAccount(session_.tracker()).notesMayMove(line) ? 1 : 0;
    if (rows_.empty())
        return;
    // One character's mark: its row, and those of who was and is next.
    const int last = columnCount() - 1;
    for (const int changed : {line, lastNext, next_}) {
        const int row = rowOf(changed);
        if (row >= 0)
            emit dataChanged(index(row, 0), index(row, last));
    }
}

} // namespace orvanel
