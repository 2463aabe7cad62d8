// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>

class QTableView;

namespace orvanel {

// What a table tells of its current row: whether it was just come to (from
// another row, or with the focus), rather than moved along.
class RowEntry {
public:
    virtual ~RowEntry() = default;
    virtual bool rowEntered() const = 0;
};

// The board as a screen reader finds it: a table of cells headed by the
// phases and the names, laid out as Qt lays out any table view's, so that
// the view's own focus and selection events find their cells. One thing
// differs: a screen reader that reads a whole row on coming to it reads
// the cells it is told are showing, and of the current row, entered from
// another, only the current cell says so. That cell says the character,
// its deed in the current phase and its counters: the row said once,
// briefly. Once the focus moves along the row, the row's cells show again
// (review reads them all); every cell is still reached and read by itself.
class BoardAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit BoardAccessible(QTableView* board);
    ~BoardAccessible() override;

    // The factory that gives the board this interface.
    static QAccessibleInterface* create(const QString& className, QObject* object);

    void* interface_cast(QAccessible::InterfaceType type) override;

    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override;
    int selectedCellCount() const override;
    QList<QAccessibleInterface*> selectedCells() const override;
    QString columnDescription(int column) const override;
    QString rowDescription(int row) const override;
    int selectedColumnCount() const override;
    int selectedRowCount() const override;
    int columnCount() const override;
    int rowCount() const override;
    QList<int> selectedColumns() const override;
    QList<int> selectedRows() const override;
    bool isColumnSelected(int column) const override;
    bool isRowSelected(int row) const override;
    bool selectRow(int row) override;
    bool selectColumn(int column) override;
    bool unselectRow(int row) override;
    bool unselectColumn(int column) override;
    void modelChange(QAccessibleTableModelChangeEvent* event) override;

    // Tells a screen reader which cells of the rows of `before` (the current
    // cell before) and of the current one now show or no longer do, before
    // the view tells it of the new cell: it keeps what it was told.
    static void tellShowing(QTableView* board, bool enteredBefore, const QModelIndex& before);

    QTableView* board() const;
    // A row's or column's heading: Qt::Vertical for the names.
    QAccessibleInterface* headerAt(Qt::Orientation orientation, int section) const;

private:
    // The child at this index, made once and kept until the rows or
    // columns change.
    QAccessibleInterface* kept(int index) const;
    void forget();

    mutable QHash<int, QAccessible::Id> children_;
};

} // namespace orvanel
