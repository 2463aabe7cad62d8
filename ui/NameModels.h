// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QAbstractListModel>

namespace orvanel {

class Tracker;

// The names the order list shows: the tracker's shown order, read in place.
// Nothing is copied; a list view asks only for the rows it paints.
class OrderModel : public QAbstractListModel {
    Q_OBJECT

public:
    explicit OrderModel(const Tracker& tracker, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QModelIndex index(int row, int column = 0, const QModelIndex& parent = {}) const override;

    // The tracker built or switched its order: the list starts anew.
    void refresh();

private:
    const Tracker& tracker_;
    int rows_ = 0;
};

// The names of the roster lines, in roster order, read in place: entry i is
// the name of line i.
class RosterModel : public QAbstractListModel {
    Q_OBJECT

public:
    explicit RosterModel(const Tracker& tracker, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QModelIndex index(int row, int column = 0, const QModelIndex& parent = {}) const override;

    void refresh(); // the whole roster may have changed
    void lineRemoved(int row); // after the line at row was deleted
    void lineChanged(int row); // after the line at row was replaced

private:
    const Tracker& tracker_;
    int rows_ = 0;
};

} // namespace orvanel
