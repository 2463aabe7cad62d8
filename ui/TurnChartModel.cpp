// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "ui/TurnChartModel.h"

#include "core/Failure.h"
#include "core/RosterLine.h"
#include "core/SpeedChart.h"
#include "core/Tracker.h"
#include "files/Text.h"

#include <QColor>
#include <QFont>
#include <algorithm>

namespace orvanel {

namespace {
const QString kMark = QStringLiteral("\u25CF"); // a filled circle
} // namespace

TurnChartModel::TurnChartModel(const Tracker& tracker, QObject* parent)
    : QAbstractTableModel(parent)
    , tracker_(tracker)
{ }

int TurnChartModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int TurnChartModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kFirstPhaseColumn + kPhases;
}

int TurnChartModel::phaseColumn() const
{
    return kFirstPhaseColumn + phase_ - 1;
}

QVariant TurnChartModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= static_cast<int>(rows_.size())
        || rows_[static_cast<std::size_t>(index.row())].line >= tracker_.LineCount())
        return {};
    const Row& row = rows_[static_cast<std::size_t>(index.row())];
    const int column = index.column();
    if (role == Qt::BackgroundRole && column == phaseColumn())
        return QColor(0xFF, 0xE8, 0x9C); // the current phase, as a highlighter marks it
    if (role == Qt::TextAlignmentRole && column != kNameColumn)
        return Qt::AlignCenter;
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
        return {};
    const auto unreadable = [] { return tr("unreadable"); };
    switch (column) {
    case kNameColumn:
        return ToQString(NameOf(tracker_.Roster().At(row.line)));
    case kSpeedColumn:
        return row.readable ? QString::number(row.speed) : unreadable();
    case kDexterityColumn:
        return row.readable ? QString::number(row.dexterity) : unreadable();
    default: {
        const bool acts = row.readable && ActsInPhase(row.speed, column - kFirstPhaseColumn + 1);
        if (role == Qt::AccessibleTextRole)
            return acts ? tr("acts") : QString();
        return acts ? kMark : QString();
    }
    }
}

QVariant TurnChartModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::FontRole && section == phaseColumn()) {
        QFont bold;
        bold.setBold(true);
        return bold;
    }
    if (role == Qt::AccessibleTextRole && section == phaseColumn())
        return tr("Phase %1, the current phase").arg(phase_);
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
        return QString::number(section - kFirstPhaseColumn + 1);
    }
}

void TurnChartModel::rebuild()
{
    std::vector<Row> rows;
    std::vector<Row> unreadable;
    int line = 0;
    tracker_.Roster().ForEach([&](const std::string& text) {
        // The readings the order is built with; one that fails marks the row.
        std::int32_t speed = 0;
        std::int32_t dexterity = 0;
        try {
            speed = SpeedOf(text);
            dexterity = DexterityOf(text);
        } catch (const Failure&) {
            unreadable.push_back({line++, 0, 0, false});
            return;
        }
        if (speed >= 1 && speed <= kPhases)
            rows.push_back({line, speed, dexterity, true});
        ++line;
    });
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.dexterity > b.dexterity; });
    rows.insert(rows.end(), unreadable.begin(), unreadable.end());
    rows_ = std::move(rows);
}

void TurnChartModel::refresh()
{
    if (!built_ || revision_ != tracker_.RosterRevision()) {
        beginResetModel();
        rebuild();
        revision_ = tracker_.RosterRevision();
        phase_ = tracker_.Phase();
        built_ = true;
        endResetModel();
        return;
    }
    if (phase_ == tracker_.Phase())
        return;
    const int before = phaseColumn();
    phase_ = tracker_.Phase();
    for (const int column : {before, phaseColumn()}) {
        emit headerDataChanged(Qt::Horizontal, column, column);
        if (!rows_.empty())
            emit dataChanged(index(0, column), index(static_cast<int>(rows_.size()) - 1, column), {Qt::BackgroundRole});
    }
}

} // namespace orvanel
