// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QHeaderView>
#include <QIdentityProxyModel>

namespace orvanel {

// The board's rows as its table shows them: each row headed by the
// character's name, so that the name stays in view while the phases scroll
// and a screen reader reads it as the row's header. The one due next is
// headed in bold with an arrow. Everything else is the board's model as it
// is; the Name column itself is left for the view to hide.
class BoardHeaderProxy : public QIdentityProxyModel {
    Q_OBJECT

public:
    explicit BoardHeaderProxy(QAbstractItemModel* board, QObject* parent = nullptr);

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

signals:
    // The rows whose heading changed with their cells (a new name, a new
    // one due next), for the header to repaint them. Told apart from
    // headerDataChanged, which a table answers by laying out and painting
    // all of itself again.
    void namesChanged(int first, int last);
};

// The names heading the board's rows, in a width the board sets: none of
// the names is measured for it, which on a full roster the table would do
// each time it lays itself out. The one due next is tinted with a bar at its
// left edge beside its arrow. A click on a name is told, with the keys held.
class BoardNames : public QHeaderView {
    Q_OBJECT

public:
    explicit BoardNames(QWidget* parent = nullptr);

    QSize sizeHint() const override;

signals:
    void namePressed(int row, Qt::KeyboardModifiers modifiers);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
};

} // namespace orvanel
