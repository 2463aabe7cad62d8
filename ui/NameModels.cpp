// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "ui/NameModels.h"

#include "core/RosterLine.h"
#include "core/Tracker.h"
#include "files/Text.h"
#include "ui/Look.h"

#include <QSize>

namespace orvanel {

namespace {

// What every list entry answers besides its text: one fixed row height, so a
// view need not measure any row to lay out all of them.
QVariant NameData(std::string_view name, int role)
{
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return ToQString(name);
    case Qt::SizeHintRole:
        return QSize(0, kRowHeight);
    default:
        return {};
    }
}

} // namespace

// A list view lays out a reset list by asking for every row's index; asked
// directly, without the base's checks through two more calls, that stays a
// small part of a step on a full roster.
#define ORVANEL_LIST_INDEX(Model)                                                                                      \
    QModelIndex Model::index(int row, int column, const QModelIndex& parent) const                                     \
    {                                                                                                                  \
        if (row < 0 || row >= rows_ || column != 0 || parent.isValid())                                                \
            return {};                                                                                                 \
        return createIndex(row, 0);                                                                                    \
    }

ORVANEL_LIST_INDEX(OrderModel)
ORVANEL_LIST_INDEX(RosterModel)

OrderModel::OrderModel(const Tracker& tracker, QObject* parent)
    : QAbstractListModel(parent)
    , tracker_(tracker)
    , rows_(static_cast<int>(tracker.ShownOrder().size()))
{ }

int OrderModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rows_;
}

QVariant OrderModel::data(const QModelIndex& index, int role) const
{
    const auto& order = tracker_.ShownOrder();
    if (!index.isValid() || index.row() >= static_cast<int>(order.size()))
        return {};
    return NameData(order[static_cast<std::size_t>(index.row())], role);
}

void OrderModel::refresh()
{
    beginResetModel();
    rows_ = static_cast<int>(tracker_.ShownOrder().size());
    endResetModel();
}

RosterModel::RosterModel(const Tracker& tracker, QObject* parent)
    : QAbstractListModel(parent)
    , tracker_(tracker)
    , rows_(tracker.LineCount())
{ }

int RosterModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rows_;
}

QVariant RosterModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= tracker_.LineCount())
        return {};
    return NameData(NameOf(tracker_.Roster().At(index.row())), role);
}

void RosterModel::refresh()
{
    beginResetModel();
    rows_ = tracker_.LineCount();
    endResetModel();
}

void RosterModel::lineRemoved(int row)
{
    beginRemoveRows({}, row, row);
    rows_ = tracker_.LineCount();
    endRemoveRows();
}

void RosterModel::lineChanged(int row)
{
    const QModelIndex changed = index(row);
    emit dataChanged(changed, changed);
}

} // namespace orvanel
