// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "ui/controls/NameModels.h"

#include "core/Combat.h"
#include "core/CombatAccount.h"
#include "core/RosterLine.h"
#include "core/Tracker.h"
#include "files/Text.h"
#include "session/Deeds.h"
#include "session/Session.h"
#include "ui/controls/Look.h"

#include <QCoreApplication>
#include <QFont>
#include <QGuiApplication>
#include <QHash>
#include <QIcon>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QSize>
#include <algorithm>

namespace orvanel {

namespace {

// This unit's texts, in a translation context of their own.
class Words {
    Q_DECLARE_TR_FUNCTIONS(NameModels)
};

} // namespace

namespace {

// What every list entry answers besides its text: one fixed row height, so a
// view need not measure any row to lay out all of them.
QVariant nameData(std::string_view name, int role)
{
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return toQString(name);
    case Qt::SizeHintRole:
        return QSize(0, kRowHeight);
    default:
        return {};
    }
}

// The crossed-out eye of one hidden from the players, its left edge at left.
void drawHiddenMark(QPainter& painter, const QColor& ink, qreal left)
{
    painter.setPen(QPen(ink, 1.5));
    painter.drawEllipse(QRectF(left + 0.5, 3.5, 9, 5));
    painter.drawEllipse(QRectF(left + 3.5, 4.5, 3, 3));
    painter.setPen(QPen(ink, 2));
    painter.drawLine(QPointF(left + 1, 11), QPointF(left + 9, 1));
}

// The marks beside a name: the board's glyph of what one not due any more
// did (✓ acted, ‖ holds, ✗ aborted, ↺ recovers, – out), a crossed-out eye
// for one hidden from the players; drawn in the list's text colour, and
// drawn anew when the desktop turns dark or light. Without the glyph's
// place (withDone false) the eye stands alone. The name itself stays as it
// is: the list shows names.
QIcon marks(Deed done, bool hidden, bool withDone = true)
{
    static QColor drawnIn;
    static qreal drawnAt = 0;
    static QHash<int, QIcon> drawn;
    const QColor ink = QGuiApplication::palette().color(QPalette::Text);
    const qreal scale = qApp ? qApp->devicePixelRatio() : 1.0;
    if (ink != drawnIn || scale != drawnAt) {
        drawn.clear();
        drawnIn = ink;
        drawnAt = scale;
    }
    const int key = withDone ? static_cast<int>(done) * 2 + (hidden ? 1 : 0) : -1;
    QIcon& mark = drawn[key];
    if (mark.isNull()) {
        const QSize size(withDone ? OrderModel::kMarksWidth : RosterModel::kMarkWidth, 12);
        QPixmap pixmap(size * scale);
        pixmap.setDevicePixelRatio(scale);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(ink, 2));
        if (withDone && done != Deed::None) {
            QFont font = painter.font();
            font.setPixelSize(13);
            font.setBold(true);
            painter.setFont(font);
            painter.drawText(QRectF(0, -1, 12, 14), Qt::AlignCenter, deedGlyph(done));
        }
        if (hidden)
            drawHiddenMark(painter, ink, withDone ? 13 : 1);
        painter.end();
        mark = QIcon(pixmap);
    }
    return mark;
}

// The eye alone, for a list that shows no check marks.
QIcon hiddenMark()
{
    return marks(Deed::None, true, false);
}

QString hiddenText(const QString& name)
{
    return Words::tr("%1, hidden from the players").arg(name);
}

} // namespace

// A list view lays out a reset list by asking for every row's index; asked
// directly, without the base's checks through two more calls, that stays a
// small part of a step on a full roster.
QModelIndex OrderModel::index(int row, int column, const QModelIndex& parent) const
{
    if (row < 0 || row >= rows_ || column != 0 || parent.isValid())
        return {};
    return createIndex(row, 0);
}

OrderModel::OrderModel(const Session& session, QObject* parent)
    : QAbstractListModel(parent)
    , session_(session)
    , rows_(static_cast<int>(session.tracker().shownOrder().size()))
{
    connect(&session, &Session::turnChanged, this, &OrderModel::refresh);
    connect(&session, &Session::combatChanged, this, [this](int line) {
        if (rows_ == 0)
            return;
        const QList<int> roles = {Qt::DecorationRole, Qt::AccessibleTextRole};
        // One character's mark: its row alone, where the list shows it.
        const auto& lines = session_.tracker().phaseOrderLines();
        if (line >= 0 && !session_.tracker().showingPrevious()) {
            const auto at = std::find(lines.begin(), lines.end(), line);
            if (at != lines.end() && at - lines.begin() < rows_) {
                const int row = static_cast<int>(at - lines.begin());
                emit dataChanged(index(row), index(row), roles);
            }
            return;
        }
        emit dataChanged(index(0), index(rows_ - 1), roles);
    });
}

int OrderModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rows_;
}

Deed OrderModel::doneDeed(int row) const
{
    // Marks belong to the phase's own order, not to the one before.
    const Tracker& tracker = session_.tracker();
    if (tracker.showingPrevious() || row >= static_cast<int>(tracker.phaseOrderLines().size()))
        return Deed::None;
    const int line = tracker.phaseOrderLines()[static_cast<std::size_t>(row)];
    if (line >= tracker.combat().count())
        return Deed::None;
    const Deed deed = CombatAccount(tracker).now(line);
    return deed == Deed::Acts ? Deed::None : deed;
}

bool OrderModel::isHidden(int row) const
{
    const Tracker& tracker = session_.tracker();
    if (tracker.showingPrevious() || row >= static_cast<int>(tracker.phaseOrderLines().size()))
        return false;
    const int line = tracker.phaseOrderLines()[static_cast<std::size_t>(row)];
    return line < tracker.combat().count() && tracker.combat().at(line).hidden;
}

QVariant OrderModel::data(const QModelIndex& index, int role) const
{
    const auto& order = session_.tracker().shownOrder();
    if (!index.isValid() || index.row() >= rows_ || index.row() >= static_cast<int>(order.size()))
        return {};
    // Who is not due any more has a mark beside the name, and so has one
    // hidden from the players; a screen reader reads them with it: "Dov,
    // acted, hidden from the players".
    if (role == kMarkRole)
        return deedGlyph(doneDeed(index.row()));
    if (role == Qt::DecorationRole || role == Qt::AccessibleTextRole) {
        const Deed deed = doneDeed(index.row());
        const QString done = deedWord(deed);
        const bool hidden = isHidden(index.row());
        if (role == Qt::DecorationRole)
            return deed == Deed::None && !hidden ? QVariant() : QVariant(marks(deed, hidden));
        QString text = toQString(order[static_cast<std::size_t>(index.row())]);
        if (!done.isEmpty())
            text += QStringLiteral(", ") + done;
        return hidden ? hiddenText(text) : text;
    }
    return nameData(order[static_cast<std::size_t>(index.row())], role);
}

void OrderModel::refresh()
{
    // Refilling is no selection change the user made; a reset clears the
    // selection without telling.
    beginResetModel();
    rows_ = static_cast<int>(session_.tracker().shownOrder().size());
    endResetModel();
}

RosterModel::RosterModel(const Session& session, QObject* parent)
    : QAbstractListModel(parent)
    , session_(session)
{
    // Each bracket opens before the roster changes and closes after it.
    connect(&session, &Session::linesAboutToBeInserted, this,
        [this](int first, int last) { beginInsertRows({}, first, last); });
    connect(&session, &Session::linesInserted, this, &RosterModel::endInsertRows);
    connect(&session, &Session::linesAboutToBeRemoved, this,
        [this](int first, int last) { beginRemoveRows({}, first, last); });
    connect(&session, &Session::linesRemoved, this, &RosterModel::endRemoveRows);
    connect(&session, &Session::rosterAboutToBeReset, this, &RosterModel::beginResetModel);
    connect(&session, &Session::rosterReset, this, &RosterModel::endResetModel);
    connect(&session, &Session::lineReplaced, this, [this](int row) {
        const QModelIndex changed = index(row);
        emit dataChanged(changed, changed);
    });
    // Hide and Show come from the board, also while the list is shown.
    connect(&session, &Session::combatChanged, this, [this](int line) {
        const int rows = rowCount();
        if (rows == 0 || line >= rows)
            return;
        const QList<int> roles = {Qt::DecorationRole, Qt::AccessibleTextRole};
        if (line < 0)
            emit dataChanged(index(0), index(rows - 1), roles);
        else
            emit dataChanged(index(line), index(line), roles);
    });
}

QModelIndex RosterModel::index(int row, int column, const QModelIndex& parent) const
{
    if (row < 0 || row >= session_.tracker().lineCount() || column != 0 || parent.isValid())
        return {};
    return createIndex(row, 0);
}

int RosterModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : session_.tracker().lineCount();
}

QVariant RosterModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= session_.tracker().lineCount())
        return {};
    const std::string_view name = nameOf(session_.tracker().roster().at(index.row()));
    // One hidden from the players is marked as in the order list, and read
    // so: "Ash, hidden from the players".
    if (role == Qt::DecorationRole || role == Qt::AccessibleTextRole) {
        const Combat& combat = session_.tracker().combat();
        const bool hidden = index.row() < combat.count() && combat.at(index.row()).hidden;
        if (role == Qt::DecorationRole)
            return hidden ? QVariant(hiddenMark()) : QVariant();
        return hidden ? hiddenText(toQString(name)) : toQString(name);
    }
    return nameData(name, role);
}

} // namespace orvanel
