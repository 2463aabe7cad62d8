// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "ui/board/BoardTable.h"

#include "core/CombatAccount.h"
#include "ui/board/Contrast.h"
#include "ui/board/TurnChartModel.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFont>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QScrollBar>

#include <utility>

namespace orvanel {

BoardInks boardInks(const QPalette& palette)
{
    const QColor base = palette.color(QPalette::Base);
    const QColor text = palette.color(QPalette::Text);
    const QColor highlight = palette.color(QPalette::Highlight);
    const bool light = base.lightness() >= 128;
    BoardInks inks;
    inks.fill = TurnChartModel::phaseHighlight();
    inks.dueTint = mixed(base, highlight, 0.16);
    // The frame stands out 3:1 against the cells beside it, selected or not
    // (a style draws the selection a shade off its colour), and against its
    // own column's.
    const QColor lighter = highlight.lighter(112);
    const QColor darker = highlight.darker(112);
    inks.frame = light
        ? standingOut({QColor(0x8A, 0x43, 0x00), QColor(0x5A, 0x2D, 0x00), QColor(0x3A, 0x1D, 0x00), text},
            {base, inks.fill, highlight, lighter, darker, inks.dueTint}, 3.2)
        : standingOut({QColor(0xFF, 0xC5, 0x33), QColor(0xFF, 0xE9, 0xA8), QColor(0xFF, 0xF6, 0xDA), text},
            {base, inks.fill, highlight, lighter, darker, inks.dueTint}, 3.2);
    inks.headingText = contrast(base, inks.frame) >= contrast(text, inks.frame) ? base : text;
    inks.past = fadedInk(text, base, 5.0);
    inks.toCome = fadedInk(text, base, 8.0);
    inks.grid = gridColour(palette);
    return inks;
}

BoardTable::BoardTable(QWidget* parent)
    : QTableView(parent)
{
    static const bool installed = [] {
        QAccessible::installFactory(BoardAccessible::create);
        return true;
    }();
    (void)installed;
}

void BoardTable::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    // Before the view tells a screen reader of the new cell, which asks
    // what of its row shows.
    const bool entered = std::exchange(rowEntered_, !previous.isValid() || current.row() != previous.row());
    BoardAccessible::tellShowing(this, entered, previous);
    QTableView::currentChanged(current, previous);
}

void BoardTable::focusInEvent(QFocusEvent* event)
{
    const bool entered = std::exchange(rowEntered_, true);
    BoardAccessible::tellShowing(this, entered, currentIndex());
    QTableView::focusInEvent(event);
}

void BoardTable::updateGeometries()
{
    const Frame frame = now();
    if (frame == laidOut_)
        return;
    laidOut_ = frame;
    QTableView::updateGeometries();
    placeFrozen();
}

namespace {

// The frozen columns are a picture of cells the board has already: a
// screen reader finds nothing in them.
class UnreadCopy : public QAccessibleWidget {
public:
    explicit UnreadCopy(QWidget* widget)
        : QAccessibleWidget(widget, QAccessible::Pane)
    { }
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.invisible = true;
        state.focusable = false;
        return state;
    }
};

QAccessibleInterface* frozenAccessible(const QString& className, QObject* object)
{
    if (className == QLatin1String("orvanel::FrozenColumns") && object && object->isWidgetType())
        return new UnreadCopy(static_cast<QWidget*>(object));
    return nullptr;
}

} // namespace

void BoardTable::freezeColumnsBefore(int column)
{
    frozenEnd_ = std::max(0, column);
    if (!frozen_ && frozenEnd_ > 0 && model()) {
        static const bool installed = [] {
            QAccessible::installFactory(frozenAccessible);
            return true;
        }();
        (void)installed;
        frozen_ = new FrozenColumns(this);
        // Rows scroll together, whichever of the two the wheel turns.
        connect(verticalScrollBar(), &QScrollBar::valueChanged, frozen_->verticalScrollBar(), &QScrollBar::setValue);
        connect(frozen_->verticalScrollBar(), &QScrollBar::valueChanged, verticalScrollBar(), &QScrollBar::setValue);
        connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int logical) {
            if (logical < frozenEnd_)
                placeFrozen();
        });
    }
    placeFrozen();
}

int BoardTable::frozenWidth() const
{
    if (!frozen_ || !model())
        return 0;
    int width = 0;
    for (int column = 0; column < std::min(frozenEnd_, model()->columnCount()); ++column)
        if (!isColumnHidden(column))
            width += columnWidth(column);
    // Only where the current phase and the next still fit beside them; on
    // a narrower view everything scrolls.
    const bool room = frozenEnd_ < model()->columnCount() && width + 2 * columnWidth(frozenEnd_) <= viewport()->width();
    return room ? width : 0;
}

void BoardTable::placeFrozen()
{
    if (!frozen_ || !model())
        return;
    const int columns = model()->columnCount();
    for (int column = 0; column < columns; ++column) {
        const bool kept = column < frozenEnd_ && !isColumnHidden(column);
        if (frozen_->isColumnHidden(column) == kept)
            frozen_->setColumnHidden(column, !kept);
        if (kept && frozen_->columnWidth(column) != columnWidth(column))
            frozen_->setColumnWidth(column, columnWidth(column));
    }
    if (frozen_->font() != font())
        frozen_->setFont(font());
    QHeaderView* rows = frozen_->verticalHeader();
    if (rows->defaultSectionSize() != verticalHeader()->defaultSectionSize())
        rows->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
    const QHeaderView* headings = horizontalHeader();
    frozen_->horizontalHeader()->setFixedHeight(headings->height());
    const QRect area = viewport()->geometry();
    frozen_->setGeometry(area.left(), headings->geometry().top(), std::max(1, frozenWidth()),
        area.bottom() - headings->geometry().top() + 1);
    frozen_->verticalScrollBar()->setValue(verticalScrollBar()->value());
    // Unscrolled, the board's own columns stand where these would.
    frozen_->setVisible(frozenWidth() > 0 && horizontalScrollBar()->value() > 0);
}

void BoardTable::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    if (dx != 0 && frozen_)
        frozen_->setVisible(frozenWidth() > 0 && horizontalScrollBar()->value() > 0);
}

void BoardTable::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    // A frozen column is in view already: only its row is scrolled to, the
    // phases stay where they are.
    if (!frozen_ || !index.isValid() || index.column() >= frozenEnd_) {
        QTableView::scrollTo(index, hint);
        return;
    }
    const int across = horizontalScrollBar()->value();
    QTableView::scrollTo(index, hint);
    horizontalScrollBar()->setValue(across);
}

bool BoardTable::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    // A counter's cell edited is the board's own, unscrolled, not the
    // picture of it.
    if (frozen_ && index.isValid() && index.column() < frozenEnd_ && horizontalScrollBar()->value() > 0
        && (editTriggers() & trigger) && (model()->flags(index) & Qt::ItemIsEditable))
        horizontalScrollBar()->setValue(0);
    return QTableView::edit(index, trigger, event);
}

FrozenColumns::FrozenColumns(BoardTable* board)
    : QTableView(board)
    , board_(board)
{
    setObjectName(QStringLiteral("frozenColumns"));
    setModel(board->model());
    setSelectionModel(board->selectionModel());
    setItemDelegate(board->itemDelegate());
    setFocusPolicy(Qt::NoFocus);
    setEditTriggers(NoEditTriggers);
    setSelectionBehavior(board->selectionBehavior());
    setSelectionMode(board->selectionMode());
    setWordWrap(board->wordWrap());
    setShowGrid(board->showGrid());
    setTextElideMode(board->textElideMode());
    setVerticalScrollMode(board->verticalScrollMode());
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(true);
    hide();
}

// Repainted, and nothing more: the board tells a screen reader of its
// selection and current cell, and the copy would tell it again of cells it
// does not show it.
void FrozenColumns::selectionChanged(const QItemSelection&, const QItemSelection&)
{
    viewport()->update();
}

void FrozenColumns::currentChanged(const QModelIndex&, const QModelIndex&)
{
    viewport()->update();
}

void FrozenColumns::mousePressEvent(QMouseEvent* event)
{
    // As a click on the board's own cell: the row chosen, the focus there.
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid())
        board_->chooseRow(index.row(), index.column(), event->modifiers());
    board_->setFocus(Qt::MouseFocusReason);
    event->accept();
}

void FrozenColumns::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A double click on a counter's cell opens it, on the board.
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid())
        board_->edit(index);
    event->accept();
}

BoardTable::Frame BoardTable::now() const
{
    const QHeaderView* names = verticalHeader();
    const QHeaderView* headings = horizontalHeader();
    return {model() ? model()->rowCount() : -1, model() ? model()->columnCount() : -1, names->length(),
        headings->length(), names->isHidden() ? 0 : names->sizeHint().width(),
        headings->isHidden() ? 0 : headings->sizeHint().height(), viewport()->size()};
}

QItemSelectionModel::SelectionFlags BoardTable::selectionCommand(const QModelIndex& index, const QEvent* event) const
{
    const QItemSelectionModel::SelectionFlags command = QTableView::selectionCommand(index, event);
    // A command that keeps what else is selected: Ctrl toggles, Shift
    // extends, Ctrl with an arrow moves alone.
    if (event)
        extending_ = !command.testFlag(QItemSelectionModel::Clear);
    return command;
}

void BoardTable::mousePressEvent(QMouseEvent* event)
{
    QTableView::mousePressEvent(event);
    extending_ = false;
}

void BoardTable::mouseMoveEvent(QMouseEvent* event)
{
    QTableView::mouseMoveEvent(event);
    extending_ = false;
}

void BoardTable::keyPressEvent(QKeyEvent* event)
{
    QTableView::keyPressEvent(event);
    extending_ = false;
}

void BoardTable::chooseRow(int row, int column, Qt::KeyboardModifiers modifiers)
{
    if (!model() || row < 0 || row >= model()->rowCount())
        return;
    QItemSelectionModel* selection = selectionModel();
    const QModelIndex cell = model()->index(row, column);
    constexpr auto kRows = QItemSelectionModel::Rows;
    extending_ = true;
    if (modifiers.testFlag(Qt::ShiftModifier)) {
        const int from = anchor_ >= 0 && anchor_ < model()->rowCount() ? anchor_ : std::max(0, currentIndex().row());
        const QItemSelection range(
            model()->index(std::min(from, row), column), model()->index(std::max(from, row), column));
        selection->select(range,
            (modifiers.testFlag(Qt::ControlModifier) ? QItemSelectionModel::Select
                                                     : QItemSelectionModel::ClearAndSelect)
                | kRows);
        selection->setCurrentIndex(cell, QItemSelectionModel::NoUpdate);
    } else if (modifiers.testFlag(Qt::ControlModifier)) {
        selection->setCurrentIndex(cell, QItemSelectionModel::Toggle | kRows);
        anchor_ = row;
    } else {
        selection->setCurrentIndex(cell, QItemSelectionModel::ClearAndSelect | kRows);
        anchor_ = row;
    }
    extending_ = false;
}

const BoardInks& BoardDelegate::inks(const QPalette& palette) const
{
    // Worked out once a look: a phase step repaints every cell.
    const QColor base = palette.color(QPalette::Base);
    const QColor text = palette.color(QPalette::Text);
    if (base != base_ || text != text_) {
        base_ = base;
        text_ = text;
        inks_ = boardInks(palette);
    }
    return inks_;
}

void BoardDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const BoardInks& ink = inks(option.palette);
    QStyleOptionViewItem cell = option;
    cell.state |= QStyle::State_Active;
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    const QVariant standing = index.data(TurnChartModel::kStandingRole);
    const bool current = standing.isValid() && standing.toInt() == static_cast<int>(CombatAccount::Standing::Current);
    const bool due = index.data(TurnChartModel::kDueNextRole).toBool();
    if (due && !selected && !current)
        painter->fillRect(option.rect, ink.dueTint);
    if (standing.isValid() && !current) {
        // Phases left or never played faintest, those to come lighter than
        // the current one; each keeps its glyph and word.
        const auto at = static_cast<CombatAccount::Standing>(standing.toInt());
        cell.palette.setColor(QPalette::Text, at == CombatAccount::Standing::ToCome ? ink.toCome : ink.past);
    }
    PlainTextDelegate::paint(painter, cell, index);
    painter->save();
    if (current) {
        // The frame about the current phase's column, on every row, the
        // selected ones too; the heading closes it at the top.
        const QRect r = option.rect;
        painter->fillRect(QRect(r.left(), r.top(), kPhaseFrame, r.height()), ink.frame);
        painter->fillRect(QRect(r.right() - kPhaseFrame + 1, r.top(), kPhaseFrame, r.height()), ink.frame);
        if (index.model() && index.row() == index.model()->rowCount() - 1)
            painter->fillRect(QRect(r.left(), r.bottom() - kPhaseFrame + 1, r.width(), kPhaseFrame), ink.frame);
    } else {
        painter->setPen(ink.grid);
        painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
    }
    painter->setPen(ink.grid);
    if (!current || !index.model() || index.row() != index.model()->rowCount() - 1)
        painter->drawLine(option.rect.bottomLeft() + QPoint(current ? kPhaseFrame : 0, 0),
            option.rect.bottomRight() - QPoint(current ? kPhaseFrame : 0, 0));
    painter->restore();
}

BoardHeadings::BoardHeadings(QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent)
{ }

void BoardHeadings::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    const QVariant standing
        = model() ? model()->headerData(logicalIndex, orientation(), TurnChartModel::kStandingRole) : QVariant();
    if (!standing.isValid() || standing.toInt() != static_cast<int>(CombatAccount::Standing::Current)) {
        QHeaderView::paintSection(painter, rect, logicalIndex);
        return;
    }
    // The current phase: a filled heading in the frame's colour.
    const BoardInks ink = boardInks(palette());
    painter->save();
    painter->fillRect(rect, ink.frame);
    QFont bold = font();
    bold.setBold(true);
    painter->setFont(bold);
    painter->setPen(ink.headingText);
    painter->drawText(rect, Qt::AlignCenter, model()->headerData(logicalIndex, orientation()).toString());
    painter->restore();
}

} // namespace orvanel
