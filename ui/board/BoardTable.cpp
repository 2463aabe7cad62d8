// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "ui/board/BoardTable.h"

#include "core/CombatAccount.h"
#include "ui/board/Contrast.h"
#include "ui/board/TurnChartModel.h"

#include <QFont>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>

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

void BoardTable::updateGeometries()
{
    const Frame frame = now();
    if (frame == laidOut_)
        return;
    laidOut_ = frame;
    QTableView::updateGeometries();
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
