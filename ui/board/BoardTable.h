// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "ui/board/BoardAccessible.h"
#include "ui/board/CounterCellDelegate.h"

#include <QColor>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>

class QPalette;

namespace orvanel {

// The colours the board marks its phases and rows with, for a look.
struct BoardInks {
    QColor fill; // the current phase's cells
    QColor frame; // about its column and filling its heading, 3:1 against all beside it
    QColor headingText; // on the frame's colour
    QColor dueTint; // the row of the one due next
    QColor past; // the ink of phases left and never played
    QColor toCome; // of phases to come
    QColor grid;
};
BoardInks boardInks(const QPalette& palette);

// The frame's width about the current phase's column.
inline constexpr int kPhaseFrame = 3;

// The board's table. Laid out again only when something of its frame can
// have moved (a hold or an Out once set its margins anew, raising its scroll
// bars, and they, the table's frame and the window beneath them were painted
// again); the cells are painted where they changed. It tells whether the
// user's own click or key adds to the selection, takes from it or extends
// it, rather than choosing one row.
class BoardTable : public QTableView, public RowEntry {
    Q_OBJECT

public:
    explicit BoardTable(QWidget* parent = nullptr);

    bool extending() const { return extending_; }
    bool rowEntered() const override { return rowEntered_; }
    // Its headers' and viewport's places again, after the names' width
    // changed.
    void placeHeaders() { updateGeometries(); }
    // A click on a row's name: alone it makes the row current and selected,
    // with Ctrl adds it to the selection or takes it away, with Shift
    // extends the selection to it; the current cell is in this column.
    void chooseRow(int row, int column, Qt::KeyboardModifiers modifiers);
    // The columns before `column` (Speed, Dexterity and the counters) stay
    // in view at the left while the phases scroll beside them; 0: none.
    void freezeColumnsBefore(int column);
    // How much of the view's left they take while the phases are scrolled.
    int frozenWidth() const;

    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    using QTableView::edit;

protected:
    void updateGeometries() override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void focusInEvent(QFocusEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(
        const QModelIndex& index, const QEvent* event = nullptr) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // What the margins, the headers' places and the scroll bars follow.
    struct Frame {
        int rows = -1;
        int columns = -1;
        int rowsLength = -1;
        int columnsLength = -1;
        int namesWidth = -1;
        int headingHeight = -1;
        QSize area;
        bool operator==(const Frame&) const = default;
    };
    Frame now() const;

    void placeFrozen();

    Frame laidOut_;
    mutable bool extending_ = false;
    bool rowEntered_ = true;
    int anchor_ = -1; // the row a Shift+click on a name extends from
    class FrozenColumns* frozen_ = nullptr;
    int frozenEnd_ = 0;
};

// The board's left columns drawn again over its left edge while the phases
// are scrolled, so that Speed, Dexterity and the counters stay beside the
// names. It shows the board's own cells and selection; a click on it goes
// to the board, which keeps the focus, and a screen reader reads the
// board's cells, not these again.
class FrozenColumns : public QTableView {
    Q_OBJECT

public:
    explicit FrozenColumns(BoardTable* board);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    BoardTable* board_;
};

// The board's cells: the current row marked across the board whether or not
// the board has the focus (the game master often works from the main
// window); the current phase's column filled and framed, also on selected
// rows; the row of the one due next tinted; phases left and to come in
// lighter ink; and the grid in a colour that reads in any look. Its counter
// cells take damage typed where the number is.
class BoardDelegate : public CounterCellDelegate {
    Q_OBJECT

public:
    using CounterCellDelegate::CounterCellDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    const BoardInks& inks(const QPalette& palette) const;

    mutable QColor base_;
    mutable QColor text_;
    mutable BoardInks inks_;
};

// The phases' headings: the current one filled in the frame's colour, so
// that its column reads framed from top to bottom.
class BoardHeadings : public QHeaderView {
    Q_OBJECT

public:
    explicit BoardHeadings(QWidget* parent = nullptr);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
};

} // namespace orvanel
