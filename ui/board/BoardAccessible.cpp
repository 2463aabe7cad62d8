// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "ui/board/BoardAccessible.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>

namespace orvanel {

namespace {

// The children are laid out as a table view's: a first row of the corner
// and the phases' headings, then each row headed by its name.
struct Layout {
    int rows = 0;
    int columns = 0;
    // One wider than the model, for the column of names on the left; the heading row adds one to
    // the rows in the same way.
    int width() const { return columns + 1; }
    int count() const { return (rows + 1) * width(); }
    // With 3 rows of 12 columns a row is 13 wide and there are 52 children: cell (0, 0) is 14, and
    // the last, (2, 11), is 3 * 13 + 12 = 51.
    int cell(int row, int column) const { return (row + 1) * width() + column + 1; }
};

// A null view, or one with no model, counts as 0 by 0, so range checks against it turn down every
// cell; the corner alone is left, as count() is then 1.
Layout layoutOf(const QAbstractItemView* view)
{
    const QAbstractItemModel* model = view ? view->model() : nullptr;
    return model ? Layout{model->rowCount(), model->columnCount()} : Layout{};
}

bool entered(const QTableView* view)
{
    // A cast across to a second base: it finds RowEntry only if the view's own class also derives
    // from it. A null or plain table view counts as not entered.
    const auto* entry = dynamic_cast<const RowEntry*>(view);
    return entry && entry->rowEntered();
}

QRect onScreen(const QWidget* widget, QRect rect)
{
    // The rectangle must be in the widget's own coordinates. A null one is passed on untouched, so
    // callers can still tell that there is no area.
    return rect.isNull() ? rect : rect.translated(widget->mapToGlobal(QPoint(0, 0)));
}

// One cell, known by its row and column and not by a model index. Each answer looks the place up
// afresh, so the object speaks for whatever stands there now, and the QPointer turns null if the
// table goes first.
class BoardCell : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    BoardCell(QTableView* board, int row, int column)
        : board_(board)
        , row_(row)
        , column_(column)
    { }

    bool isValid() const override
    {
        const Layout layout = layoutOf(board_);
        // The model may have shrunk since the cell was made, so the place is checked against the
        // present size each time.
        return board_ && row_ < layout.rows && column_ < layout.columns;
    }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return table() ? table()->window() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return table(); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessible::Role role() const override { return QAccessible::Cell; }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast matters: the cell interface is the second base, at another address than the
        // object's start, and a void pointer cannot be adjusted later.
        return type == QAccessible::TableCellInterface ? static_cast<QAccessibleTableCellInterface*>(this) : nullptr;
    }

    QString text(QAccessible::Text t) const override
    {
        // This has to come before at(), which uses the board and its model unchecked.
        if (!isValid())
            return {};
        const QModelIndex index = at();
        if (t == QAccessible::Name) {
            const QVariant read = index.data(Qt::AccessibleTextRole);
            // The text meant for a screen reader wins; what the cell displays stands in only if
            // the model gives no such text at all.
            return read.isNull() ? index.data(Qt::DisplayRole).toString() : read.toString();
        }
        if (t == QAccessible::Description)
            return index.data(Qt::AccessibleDescriptionRole).toString();
        return {};
    }
    void setText(QAccessible::Text, const QString&) override { }

    // visualRect() answers in the viewport's coordinates, so the viewport's origin is added. The
    // table's own origin would be off by the width and height of the headings.
    QRect rect() const override { return isValid() ? onScreen(board_->viewport(), board_->visualRect(at())) : QRect(); }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid())
            return state;
        const QModelIndex index = at();
        const QModelIndex current = board_->currentIndex();
        // The table's whole rectangle on the screen: a cell scrolled clear of it is told as
        // invisible below.
        const QRect area = onScreen(board_, board_->rect());
        // Of the row just come to, only the current cell shows: a reader of
        // whole rows says it alone.
        const bool besideCurrent = entered(board_) && current.row() == row_ && current.column() != column_;
        // Say row 2 was just come to at column 5: cell (2, 4) is told invisible though it can be
        // seen, (2, 5) shows, and (1, 4) goes by its position alone. tellShowing() repeats this
        // rule to find the cells whose answer changed, so the two must stay in step.
        if (besideCurrent || !area.intersects(rect()))
            state.invisible = true;
        const QItemSelectionModel* selection = board_->selectionModel();
        if (selection && selection->isSelected(index))
            state.selected = true;
        if (current == index)
            state.focused = true;
        const Qt::ItemFlags flags = index.flags();
        // Focus goes with being selectable: an item the model does not let be selected is not
        // offered as focusable either.
        if (flags & Qt::ItemIsSelectable) {
            state.selectable = true;
            state.focusable = true;
            state.extSelectable = board_->selectionMode() == QAbstractItemView::ExtendedSelection;
            state.multiSelectable = board_->selectionMode() == QAbstractItemView::MultiSelection;
        }
        if (flags & Qt::ItemIsEditable)
            state.editable = true;
        return state;
    }

    bool isSelected() const override
    {
        return isValid() && board_->selectionModel() && board_->selectionModel()->isSelected(at());
    }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return heading(Qt::Horizontal, column_); }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return heading(Qt::Vertical, row_); }
    int columnIndex() const override { return column_; }
    int rowIndex() const override { return row_; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override
    {
        return board_ ? QAccessible::queryAccessibleInterface(board_) : nullptr;
    }

private:
    // Call only after isValid(): neither the board nor its model is checked here.
    QModelIndex at() const { return board_->model()->index(row_, column_); }
    // The heading comes from the table's own kept children, so a reader gets the same object here
    // as by walking the table. If the table is gone, answers with another interface or has no such
    // section, the list is empty, never holding a null.
    QList<QAccessibleInterface*> heading(Qt::Orientation orientation, int section) const
    {
        auto* board = dynamic_cast<BoardAccessible*>(table());
        QAccessibleInterface* header = board ? board->headerAt(orientation, section) : nullptr;
        return header ? QList<QAccessibleInterface*>{header} : QList<QAccessibleInterface*>{};
    }

    QPointer<QTableView> board_;
    int row_;
    int column_;
};

// A phase's or a name's heading, or the corner where they meet (section -1).
class BoardHeading : public QAccessibleInterface {
public:
    BoardHeading(QTableView* board, Qt::Orientation orientation, int section)
        : board_(board)
        , orientation_(orientation)
        , section_(section)
    { }

    bool isValid() const override
    {
        const Layout layout = layoutOf(board_);
        // Section -1 passes for either orientation, even with no rows or columns, so the corner
        // stays valid as long as the board lives.
        return board_ && section_ < (orientation_ == Qt::Vertical ? layout.rows : layout.columns);
    }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return parent() ? parent()->window() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override
    {
        return board_ ? QAccessible::queryAccessibleInterface(board_) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessible::Role role() const override
    {
        // The corner is a bare pane: the methods below give it no name and no rectangle, and tell
        // it as invisible.
        if (section_ < 0)
            return QAccessible::Pane;
        return orientation_ == Qt::Vertical ? QAccessible::RowHeader : QAccessible::ColumnHeader;
    }

    QString text(QAccessible::Text t) const override
    {
        if (!isValid() || section_ < 0 || t != QAccessible::Name)
            return {};
        const QAbstractItemModel* model = board_->model();
        // Same order as for a cell's name: the accessible text first, then the heading as
        // displayed.
        const QVariant read = model->headerData(section_, orientation_, Qt::AccessibleTextRole);
        return read.isNull() ? model->headerData(section_, orientation_, Qt::DisplayRole).toString() : read.toString();
    }
    void setText(QAccessible::Text, const QString&) override { }

    QRect rect() const override
    {
        const QHeaderView* header = this->header();
        // Hidden sections are turned away first, as their position in the header means nothing.
        if (!header || section_ < 0 || header->isSectionHidden(section_))
            return {};
        const int at = header->sectionViewportPosition(section_);
        const int size = header->sectionSize(section_);
        // The section's position already allows for scrolling. A column at 120, 40 wide, in a
        // header 24 high gives (120, 0, 40, 24); a row at 120, 40 high, in a header 90 wide gives
        // (0, 120, 90, 40).
        const QRect r = orientation_ == Qt::Horizontal ? QRect(at, 0, size, header->height())
                                                       : QRect(0, at, header->width(), size);
        return onScreen(header->viewport(), r);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        const QHeaderView* header = this->header();
        // A hidden section has a null rectangle, which intersects nothing, so it ends up invisible
        // here without a test of its own.
        if (!header || section_ < 0 || header->isHidden() || !onScreen(header, header->rect()).intersects(rect()))
            state.invisible = true;
        return state;
    }

private:
    const QHeaderView* header() const
    {
        if (!board_)
            return nullptr;
        return orientation_ == Qt::Vertical ? board_->verticalHeader() : board_->horizontalHeader();
    }

    QPointer<QTableView> board_;
    Qt::Orientation orientation_;
    int section_;
};

} // namespace

BoardAccessible::BoardAccessible(QTableView* board)
    : QAccessibleWidget(board, QAccessible::Table)
{ }

BoardAccessible::~BoardAccessible()
{
    // The kept children have no QObject whose end would unregister them, so they are removed
    // together with their table.
    forget();
}

QAccessibleInterface* BoardAccessible::create(const QString& className, QObject* object)
{
    auto* view = qobject_cast<QTableView*>(object);
    // The name is matched exactly, and the RowEntry cast makes sure that entered() will get an
    // answer. Null for anything else leaves the object to Qt's other factories.
    if (className == QLatin1String("orvanel::BoardTable") && view && dynamic_cast<RowEntry*>(view))
        return new BoardAccessible(view);
    return nullptr;
}

// Call it once the board has its new current cell: that one is read from the board, while the old
// cell and the old entered flag can only come from the caller.
void BoardAccessible::tellShowing(QTableView* board, bool enteredBefore, const QModelIndex& before)
{
    // With no assistive technology listening there is nothing to correct, and asking for the
    // interface would create it for nothing.
    if (!QAccessible::isActive())
        return;
    auto* table = dynamic_cast<BoardAccessible*>(QAccessible::queryAccessibleInterface(board));
    if (!table)
        return;
    const QModelIndex now = board->currentIndex();
    const auto beside = [](bool entered, const QModelIndex& current, int row, int column) {
        return entered && current.isValid() && current.row() == row && current.column() != column;
    };
    const Layout layout = layoutOf(board);
    QList<int> rows;
    // At most two rows are looked at. A move within one row lists it once, and a former row that
    // is now past the end is left out.
    for (const QModelIndex& index : {before, now})
        if (index.isValid() && index.row() < layout.rows && !rows.contains(index.row()))
            rows.append(index.row());
    for (const int row : std::as_const(rows)) {
        for (int column = 0; column < layout.columns; ++column) {
            // Coming from (1, 3) to (2, 3), both rows entered: beside column 3, row 1's cells now
            // show and row 2's no longer do, so both sets are dropped. Moving along from (2, 3) to
            // (2, 4) ends the entered state, and all of row 2 but column 3 is dropped.
            const bool was = beside(enteredBefore, before, row, column);
            const bool is = beside(entered(board), now, row, column);
            // A screen reader keeps the states it was given, and an event
            // tells it no more than whether a cell shows, not whether it
            // can be seen at all: a cell it has been given is made anew,
            // to be asked again.
            const int index = layout.cell(row, column);
            if (const QAccessible::Id id = table->children_.value(index); was != is && id) {
                // The entry must go along with the interface, or kept() would find an id that
                // leads to nothing. An id of 0 means that the cell was never asked for, so there
                // is nothing to drop.
                table->children_.remove(index);
                QAccessible::deleteAccessibleInterface(id);
            }
        }
    }
}

QTableView* BoardAccessible::board() const
{
    // The constructor takes nothing but a QTableView, which is what makes the unchecked cast hold.
    return static_cast<QTableView*>(widget());
}

void* BoardAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TableInterface)
        return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

// Every child is made here and nowhere else, on first request, so asking twice for one place gives
// the same object until it is dropped.
QAccessibleInterface* BoardAccessible::kept(int index) const
{
    const Layout layout = layoutOf(board());
    if (index < 0 || index >= layout.count())
        return nullptr;
    if (const QAccessible::Id id = children_.value(index))
        return QAccessible::accessibleInterface(id);
    // Undoes Layout::cell(). With 12 columns, index 30 is row 30 / 13 - 1 = 1 and column 30 % 13 -
    // 1 = 3; index 26 is row 1, column -1, that row's name; index 0 gives -1 for both, the corner.
    const int row = index / layout.width() - 1;
    const int column = index % layout.width() - 1;
    QAccessibleInterface* made = nullptr;
    if (row >= 0 && column >= 0)
        made = new BoardCell(board(), row, column);
    else if (row < 0)
        made = new BoardHeading(board(), Qt::Horizontal, column);
    else
        made = new BoardHeading(board(), Qt::Vertical, row);
    // Registering hands the object to Qt, which owns it from then on; the hash holds only its id.
    // It must be removed through QAccessible, never deleted directly.
    children_.insert(index, QAccessible::registerAccessibleInterface(made));
    return made;
}

// Pointers handed out earlier are dead after this; callers have to ask for the children again.
void BoardAccessible::forget()
{
    for (const QAccessible::Id id : std::as_const(children_))
        QAccessible::deleteAccessibleInterface(id);
    children_.clear();
}

QAccessibleInterface* BoardAccessible::childAt(int x, int y) const
{
    const QPoint inView = board()->viewport()->mapFromGlobal(QPoint(x, y));
    const QModelIndex index = board()->indexAt(inView);
    // The viewport test keeps a point on a heading from being taken for a cell scrolled beneath
    // it. Such points go to the base class.
    if (index.isValid() && board()->viewport()->rect().contains(inView))
        return cellAt(index.row(), index.column());
    return QAccessibleWidget::childAt(x, y);
}

QAccessibleInterface* BoardAccessible::focusChild() const
{
    const QModelIndex current = board()->currentIndex();
    // The table's current cell, whether or not the table itself has the focus.
    return current.isValid() ? cellAt(current.row(), current.column()) : nullptr;
}

int BoardAccessible::childCount() const
{
    return layoutOf(board()).count();
}

QAccessibleInterface* BoardAccessible::child(int index) const
{
    return kept(index);
}

int BoardAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    // A cell's index follows from its place, with no search. Checking the table keeps out a cell
    // of another board.
    if (auto* cell = const_cast<QAccessibleInterface*>(child)->tableCellInterface(); cell && cell->table() == this)
        return layoutOf(board()).cell(cell->rowIndex(), cell->columnIndex());
    // Headings carry no cell interface, so they are found by looking through the children made so
    // far.
    for (auto it = children_.cbegin(); it != children_.cend(); ++it)
        if (QAccessible::accessibleInterface(it.value()) == child)
            return it.key();
    return -1;
}

QAccessibleInterface* BoardAccessible::cellAt(int row, int column) const
{
    const Layout layout = layoutOf(board());
    // Both bounds matter, since an index past the row's end is still a valid child: with 12
    // columns, (0, 12) would give 26, the name of row 1.
    if (row < 0 || column < 0 || row >= layout.rows || column >= layout.columns)
        return nullptr;
    return kept(layout.cell(row, column));
}

QAccessibleInterface* BoardAccessible::headerAt(Qt::Orientation orientation, int section) const
{
    const Layout layout = layoutOf(board());
    if (section < 0 || section >= (orientation == Qt::Vertical ? layout.rows : layout.columns))
        return nullptr;
    // With 12 columns, column 4's heading is child 5 and row 1's is 2 * 13 = 26. The corner, child
    // 0, cannot be reached this way.
    return kept(orientation == Qt::Vertical ? (section + 1) * layout.width() : section + 1);
}

int BoardAccessible::selectedCellCount() const
{
    const QItemSelectionModel* selection = board()->selectionModel();
    return selection ? static_cast<int>(selection->selectedIndexes().size()) : 0;
}

QList<QAccessibleInterface*> BoardAccessible::selectedCells() const
{
    QList<QAccessibleInterface*> cells;
    if (const QItemSelectionModel* selection = board()->selectionModel())
        for (const QModelIndex& index : selection->selectedIndexes())
            if (QAccessibleInterface* cell = cellAt(index.row(), index.column()))
                cells.append(cell);
    return cells;
}

QString BoardAccessible::columnDescription(int column) const
{
    // The heading as displayed, not the accessible text that the heading object prefers.
    return board()->model() ? board()->model()->headerData(column, Qt::Horizontal).toString() : QString();
}

QString BoardAccessible::rowDescription(int row) const
{
    return board()->model() ? board()->model()->headerData(row, Qt::Vertical).toString() : QString();
}

int BoardAccessible::selectedColumnCount() const
{
    return static_cast<int>(selectedColumns().size());
}

int BoardAccessible::selectedRowCount() const
{
    return static_cast<int>(selectedRows().size());
}

int BoardAccessible::columnCount() const
{
    return layoutOf(board()).columns;
}

int BoardAccessible::rowCount() const
{
    return layoutOf(board()).rows;
}

QList<int> BoardAccessible::selectedColumns() const
{
    QList<int> columns;
    // Qt lists a column here only when it is selected in every row, so with whole rows chosen this
    // stays empty until all of them are.
    if (const QItemSelectionModel* selection = board()->selectionModel())
        for (const QModelIndex& index : selection->selectedColumns())
            columns.append(index.column());
    return columns;
}

QList<int> BoardAccessible::selectedRows() const
{
    QList<int> rows;
    if (const QItemSelectionModel* selection = board()->selectionModel())
        for (const QModelIndex& index : selection->selectedRows())
            rows.append(index.row());
    return rows;
}

bool BoardAccessible::isColumnSelected(int column) const
{
    const QItemSelectionModel* selection = board()->selectionModel();
    return selection && selection->isColumnSelected(column, QModelIndex());
}

bool BoardAccessible::isRowSelected(int row) const
{
    const QItemSelectionModel* selection = board()->selectionModel();
    return selection && selection->isRowSelected(row, QModelIndex());
}

bool BoardAccessible::selectRow(int row)
{
    QItemSelectionModel* selection = board()->selectionModel();
    if (!selection || !board()->model() || row < 0 || row >= rowCount())
        return false;
    // The Rows flag widens the one index to its whole row. Rows already selected stay so and the
    // current cell does not move; selecting a selected row again also returns true.
    selection->select(board()->model()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    return true;
}

bool BoardAccessible::selectColumn(int)
{
    // The board selects rows: characters, never phases.
    return false;
}

bool BoardAccessible::unselectRow(int row)
{
    QItemSelectionModel* selection = board()->selectionModel();
    if (!selection || !board()->model() || row < 0 || row >= rowCount())
        return false;
    // Takes out this row alone. True means that the row exists, not that it was selected before.
    selection->select(board()->model()->index(row, 0), QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    return true;
}

bool BoardAccessible::unselectColumn(int)
{
    // Refused to match selectColumn().
    return false;
}

// The event is not looked at, since even one more column shifts the indexes: cell (0, 0) moves
// from 14 to 15 when 12 columns become 13, and 14 becomes the name of row 0.
void BoardAccessible::modelChange(QAccessibleTableModelChangeEvent*)
{
    // Rows or columns came, went or moved: the cells are made anew as they
    // are asked for.
    forget();
}

} // namespace orvanel
