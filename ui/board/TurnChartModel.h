// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <cstdint>
#include <string>
#include <vector>

namespace orvanel {

class Session;

// The whole turn at a glance, as the combat's account tells it: one row for
// each roster line in the account's board order; columns Name, Speed,
// Dexterity, one for each counter name in use ("24/30"), the phases 1 to
// 12, each saying what the character does or did there, and Notes. Counter
// columns come and go as names come into use and go out of it; one that
// stays keeps its place. The current phase's column is highlighted. The rows
// stay put within a phase, so that the row under the pointer is the one the
// user saw there; they take the account's order (a layout change, views
// keeping their current row on the same character) at a phase step, a Reset
// and with another roster or another draw of the phase's order.
class TurnChartModel : public QAbstractTableModel {
    Q_OBJECT

public:
    static constexpr int kNameColumn = 0;
    static constexpr int kSpeedColumn = 1;
    static constexpr int kDexterityColumn = 2;
    static constexpr int kFirstCounterColumn = 3;
    // Where the phases and the notes are while no counter is in use; with
    // counters, firstPhaseColumn() and notesColumn().
    static constexpr int kFirstPhaseColumn = 3;
    static constexpr int kNotesColumn = kFirstPhaseColumn + 12;
    // True on every cell of the row of the character due next.
    static constexpr int kDueNextRole = Qt::UserRole + 1;
    // On a phase's cells and heading: how the phase stands to the current
    // one, a CombatAccount::Standing.
    static constexpr int kStandingRole = Qt::UserRole + 2;

    explicit TurnChartModel(const Session& session, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // A counter's cell is editable where the row's character carries it:
    // damage is typed there.
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Follows the session while on (the chart is open); catches up when
    // turned on.
    void setFollowing(bool following);
    // The roster line a row shows, or -1.
    int lineAt(int row) const;
    // The current phase's column colour, for the palette in use.
    static QColor phaseHighlight();
    // The ink of a counter at or below zero.
    static QColor downColour();
    // The row that shows a roster line, or -1.
    int rowOf(int line) const;
    // The counter names in use, one column each from kFirstCounterColumn.
    const std::vector<std::string>& counterNames() const { return counterNames_; }
    int firstPhaseColumn() const { return kFirstCounterColumn + static_cast<int>(counterNames_.size()); }
    int notesColumn() const { return firstPhaseColumn() + 12; }

private:
    // The session's changes of the roster followed: lines inserted, about
    // to be removed and removed, the roster about to be reset and reset, a
    // line replaced; and of one character's combat state, or of all (-1).
    void followInsert(int first, int last);
    void followRemovalAhead(int first, int last);
    void followRemoval(int first, int last);
    void followResetAhead();
    void followReset();
    void followReplace();
    void followCombat(int line);
    void refresh(int line);
    // A move of the turn told: the cells the account says it changes, or
    // all of them after a change of the roster or of the phase's order.
    void followTurn();
    // Every cell told anew; reorder: the rows take the account's order.
    void tellAll(bool reorder);
    // The rows of these lines told over these columns, in runs of rows
    // side by side.
    void tellRows(const std::vector<int>& lines, int firstColumn, int lastColumn);
    // The headings of the phase column left and of the current one.
    void tellPhaseHeadings(int columnBefore);
    // What the notes column of each line may change with the turn, as told.
    void noteLines();
    void relayout();
    void reindex();
    // The board's order now, from the rows by Dexterity kept until the
    // roster or the phase's order changes.
    std::vector<int> boardOrder();
    // The counter names in use now: those shown that stay in use, in their
    // places, then the new ones in roster order.
    std::vector<std::string> namesInUse() const;
    // Tells the views of the counter columns that went and came; returns
    // whether any did.
    bool updateCounterColumns();
    // Which of the columns shown each line carries, learnt at the pass over
    // the roster that a change of one character's combat takes, so that the
    // next such change is checked against that character's counters alone.
    void noteCarried();
    bool carriedMoved(int line) const;
    int phaseColumn() const;
    // What a cell says, shown (Qt::DisplayRole), read (Qt::AccessibleTextRole)
    // or as its tooltip: the Name column's, Speed's and Dexterity's, a
    // counter's, the notes' and a phase's.
    QString cellText(int line, int column, int role) const;
    QString nameCell(int line, int role) const;
    QString readingCell(int line, int column, int role) const;
    QString counterCell(int line, int column, int role) const;
    QString notesCell(int line, int role) const;
    QString phaseCell(int line, int column, int role) const;

    const Session& session_;
    std::vector<int> rows_; // the roster line of each row, as shown
    std::vector<int> rowOfLine_; // and the row of each line; -1 while unplaced
    std::vector<std::string> counterNames_; // as shown
    std::vector<int> ties_; // the rows by Dexterity, ties as drawn; empty: to be made
    std::vector<int> drawn_; // the phase's order they were drawn by
    std::vector<char> noted_; // each line's notes or pending deeds, as last told
    std::vector<std::uint64_t> carried_; // each line's counter columns, a bit each; empty: unknown
    int turn_ = 0;
    int phase_ = 0;
    int next_ = -1; // the line due next, as last shown
    bool following_ = false;
    bool resetting_ = false;
    // Whether the roster changed since the cells were last told: all of
    // them may read otherwise.
    bool rosterMoved_ = false;
    // Whether the move of the turn told last covered the combat's change
    // that the session tells after it.
    bool turnTold_ = false;
};

} // namespace orvanel
