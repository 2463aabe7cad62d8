// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <cstdint>
#include <vector>

namespace orvanel {

class Session;
enum class Deed : std::uint8_t;

// The whole turn at a glance: one row for each roster line, those that act
// as they act (highest Dexterity first, ties as the current phase drew them,
// else in roster order), then those that never act or do not read; columns
// Name, Speed, Dexterity and the phases 1 to 12, each marked where the
// character acts. The current phase's column is highlighted. Read from the
// tracker.
class TurnChartModel : public QAbstractTableModel {
    Q_OBJECT

public:
    static constexpr int kNameColumn = 0;
    static constexpr int kSpeedColumn = 1;
    static constexpr int kDexterityColumn = 2;
    static constexpr int kFirstPhaseColumn = 3;
    static constexpr int kNotesColumn = kFirstPhaseColumn + 12;
    // True on every cell of the row of the character due next.
    static constexpr int kDueNextRole = Qt::UserRole + 1;

    // What a roster line reads as, kept line by line.
    struct Reading {
        int line; // index in the roster
        std::int32_t speed;
        std::int32_t dexterity;
        bool speedReads;
        bool dexterityReads;
    };

    explicit TurnChartModel(const Session& session, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Follows the session while on (the chart is open); catches up when
    // turned on.
    void setFollowing(bool following);
    // The roster line a row shows, or -1.
    int lineAt(int row) const;
    // The current phase's column colour, for the palette in use.
    static QColor PhaseHighlight();
    // The row that shows a roster line, or -1.
    int rowOf(int line) const;

private:
    void refresh();
    void readAll();
    void renumber(int from);
    void sortByDexterity();
    void rebuild();
    int phaseColumn() const;
    Deed deedIn(const Reading& row, int phase) const;

    const Session& session_;
    std::vector<Reading> readings_; // one a roster line, in roster order
    std::vector<Reading> sorted_; // by Dexterity, ties in roster order; empty when stale
    std::size_t sortedActing_ = 0; // how many of sorted_ act and read
    std::size_t laterActing_ = 0; // and how many after them act unread
    std::vector<Reading> rows_; // as shown
    int phase_ = 0;
    bool following_ = false;
    bool resetting_ = false;
};

} // namespace orvanel
