// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "ui/controls/NameListView.h"

#include "ui/controls/PlainTextDelegate.h"

#include <QItemSelectionModel>

namespace orvanel {

NameListView::NameListView(QWidget* parent)
    : QListView(parent)
{
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Rows of one size lay out in one pass, all of them at once: slices on
    // timers would each move the scroll bar's range and paint it again, and
    // keep the program busy after a step looks done.
    setLayoutMode(QListView::SinglePass);
    setItemDelegate(new PlainTextDelegate(this));
}

int NameListView::selectedRow() const
{
    if (!selectionModel())
        return -1;
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.constFirst().row();
}

void NameListView::clearSelectionAndCurrent()
{
    if (selectionModel())
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::Clear);
}

void NameListView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles)
{
    // Rows of one size take it from the last row: a change above it (a
    // mark beside a name) is repainted where it is, not laid out again over
    // a full roster.
    if (model() && bottomRight.row() < model()->rowCount(rootIndex()) - 1) {
        // Past QListView's own on purpose: that is the layout left out.
        // NOLINTNEXTLINE(bugprone-parent-virtual-call)
        QAbstractItemView::dataChanged(topLeft, bottomRight, roles);
        return;
    }
    QListView::dataChanged(topLeft, bottomRight, roles);
}

void NameListView::focusInEvent(QFocusEvent* event)
{
    // Qt marks the first row current on focus; a list box marks none until
    // an entry is chosen.
    const bool hadCurrent = currentIndex().isValid();
    QListView::focusInEvent(event);
    if (!hadCurrent && selectionModel())
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
}

QModelIndex NameListView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    // With no row current Qt goes to the first row whatever the key; End
    // still goes to the last.
    if (action == MoveEnd && !currentIndex().isValid() && model() && model()->rowCount() > 0)
        return model()->index(model()->rowCount() - 1, 0);
    if (action == MoveLeft)
        action = MoveUp;
    else if (action == MoveRight)
        action = MoveDown;
    return QListView::moveCursor(action, modifiers);
}

QItemSelectionModel::SelectionFlags NameListView::selectionCommand(const QModelIndex& index, const QEvent* event) const
{
    // A click below the entries, or with Ctrl on the selected one, would
    // leave nothing selected.
    if (!index.isValid())
        return QItemSelectionModel::NoUpdate;
    const auto flags = QListView::selectionCommand(index, event);
    if (flags & QItemSelectionModel::Deselect)
        return QItemSelectionModel::NoUpdate;
    return flags;
}

} // namespace orvanel
