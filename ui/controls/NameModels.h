// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "core/Combat.h"

#include <QAbstractListModel>

namespace orvanel {

class Session;

// The names the order list shows: the session's shown order, read in place.
// Nothing is copied; a list view asks only for the rows it paints. It starts
// anew whenever the session says the turn changed.
class OrderModel : public QAbstractListModel {
    Q_OBJECT

public:
    // The marks beside a name, done and hidden, side by side.
    static constexpr int kMarksWidth = 24;
    // The glyph the mark beside a name shows of what it did ("✓" acted,
    // "‖" holds...); empty for one still due.
    static constexpr int kMarkRole = Qt::UserRole + 1;
    explicit OrderModel(const Session& session, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QModelIndex index(int row, int column = 0, const QModelIndex& parent = {}) const override;

private:
    void refresh();
    // What the character of a row did in this phase, when it is not due any
    // more (Acted, Holds...); None otherwise.
    Deed doneDeed(int row) const;
    bool isHidden(int row) const;

    const Session& session_;
    int rows_ = 0;
};

// The names of the roster lines, in roster order, read in place: entry i is
// the name of line i, marked when the character is hidden from the players.
// Rows go and come as the session says lines do.
class RosterModel : public QAbstractListModel {
    Q_OBJECT

public:
    // The mark beside a name hidden from the players.
    static constexpr int kMarkWidth = 12;
    explicit RosterModel(const Session& session, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QModelIndex index(int row, int column = 0, const QModelIndex& parent = {}) const override;

private:
    const Session& session_;
};

} // namespace orvanel
