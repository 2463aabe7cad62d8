// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "ui/controls/PlainTextDelegate.h"

namespace orvanel {

// A board's cells, whose counter cells take damage typed where the number
// is: the editor opens empty, Enter tells what was typed (the model is not
// written; the window makes the damage), Esc leaves it.
class CounterCellDelegate : public PlainTextDelegate {
    Q_OBJECT

public:
    using PlainTextDelegate::PlainTextDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

signals:
    // Enter in the cell at this row and column, with this text.
    void typed(int row, int column, const QString& text) const;
};

} // namespace orvanel
