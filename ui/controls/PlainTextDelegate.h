// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QHash>
#include <QStaticText>
#include <QStyledItemDelegate>

namespace orvanel {

// Draws an entry as the lists and the Turn Chart show it, one line of text
// on its background, the selection and the focus as the style draws them,
// without the text layout the style's own item drawing runs for every cell:
// a phase step repaints every visible cell.
class PlainTextDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    // Texts laid out once: names, numbers and marks come back on every
    // repaint of the same rows.
    const QStaticText& laidOut(const QString& text, const QFont& font) const;

    mutable QHash<QString, QStaticText> laidOut_;
    mutable QFont font_;
};

} // namespace orvanel
