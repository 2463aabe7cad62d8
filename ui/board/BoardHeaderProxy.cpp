// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "ui/board/BoardHeaderProxy.h"

#include "ui/board/BoardTable.h"
#include "ui/board/TurnChartModel.h"

#include <QFont>
#include <QMouseEvent>
#include <QPainter>

namespace orvanel {

BoardHeaderProxy::BoardHeaderProxy(QAbstractItemModel* board, QObject* parent)
    : QIdentityProxyModel(parent)
{
    setSourceModel(board);
    // A header is not repainted for a change of the cells: a new name, a
    // new one due next, tell it so.
    connect(board, &QAbstractItemModel::dataChanged, this,
        [this](const QModelIndex& top, const QModelIndex& bottom, const QList<int>& roles) {
            // The heading shows the name as it is shown, and who is next.
            const bool shown
                = roles.isEmpty() || roles.contains(Qt::DisplayRole) || roles.contains(TurnChartModel::kDueNextRole);
            if (top.column() <= TurnChartModel::kNameColumn && shown)
                emit namesChanged(top.row(), bottom.row());
        });
}

QVariant BoardHeaderProxy::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Vertical)
        return QIdentityProxyModel::headerData(section, orientation, role);
    const QModelIndex name = index(section, TurnChartModel::kNameColumn);
    const bool next = name.data(TurnChartModel::kDueNextRole).toBool();
    switch (role) {
    case Qt::DisplayRole:
        return next ? QStringLiteral("\u25B6 ") + name.data().toString() : name.data().toString();
    case Qt::ToolTipRole:
        return name.data().toString();
    case Qt::AccessibleTextRole: {
        // The name as a row header: the cells say the deeds.
        const QString text = sourceModel()->headerData(section, Qt::Vertical, Qt::AccessibleTextRole).toString();
        return next ? tr("%1, next").arg(text) : text;
    }
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    case Qt::FontRole:
        if (next) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    default:
        return {};
    }
}

BoardNames::BoardNames(QWidget* parent)
    : QHeaderView(Qt::Vertical, parent)
{ }

QSize BoardNames::sizeHint() const
{
    return {minimumWidth(), defaultSectionSize()};
}

void BoardNames::mousePressEvent(QMouseEvent* event)
{
    const int row = logicalIndexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && row >= 0) {
        emit namePressed(row, event->modifiers());
        event->accept();
        return;
    }
    QHeaderView::mousePressEvent(event);
}

void BoardNames::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    QHeaderView::paintSection(painter, rect, logicalIndex);
    if (!model()
        || !model()->index(logicalIndex, TurnChartModel::kNameColumn).data(TurnChartModel::kDueNextRole).toBool())
        return;
    // The one due next: an accent bar at the row's left edge, in the
    // current phase's frame colour.
    const BoardInks ink = boardInks(palette());
    painter->save();
    // The style's section leaves the painter clipped to nothing.
    painter->setClipRect(rect);
    painter->fillRect(QRect(rect.left(), rect.top(), kPhaseFrame, rect.height()), ink.frame);
    painter->restore();
}

} // namespace orvanel
