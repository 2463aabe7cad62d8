// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QListView>

namespace orvanel {

// A list of names that behaves as a single-selection list box: rows of one
// height, no row marked current until the user picks one, the first arrow key
// picks the first entry, Left and Right move as Up and Down, and a click never
// empties the selection.
class NameListView : public QListView {
    Q_OBJECT

public:
    explicit NameListView(QWidget* parent = nullptr);

    // The selected row, or -1.
    int selectedRow() const;
    // No row selected and none current.
    void clearSelectionAndCurrent();

protected:
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) override;
    void focusInEvent(QFocusEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index, const QEvent* event) const override;
};

} // namespace orvanel
