// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "ui/TurnChartWindow.h"

#include "files/Settings.h"
#include "ui/Look.h"
#include "ui/PlainTextDelegate.h"
#include "ui/TurnChartModel.h"

#include <QAction>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace orvanel {

TurnChartWindow::TurnChartWindow(const Session& session, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , model_(new TurnChartModel(session, this))
    , table_(new QTableView(this))
{
    setObjectName(QStringLiteral("turnChart"));
    setWindowTitle(QStringLiteral("Turn Chart"));
    setFont(WindowFont());
    // The program ends with its main window, chart or no chart.
    setAttribute(Qt::WA_QuitOnClose, false);
    table_->setObjectName(QStringLiteral("chart"));
    table_->setAccessibleName(QStringLiteral("Turn Chart"));
    table_->setModel(model_);
    table_->setItemDelegate(new PlainTextDelegate(table_));
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setWordWrap(false);
    // Fixed sizes: nothing is measured row by row on a full roster.
    table_->verticalHeader()->hide();
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table_->verticalHeader()->setDefaultSectionSize(kRowHeight + 4);
    QHeaderView* columns = table_->horizontalHeader();
    columns->setSectionResizeMode(QHeaderView::Fixed);
    columns->setDefaultSectionSize(28);
    columns->resizeSection(TurnChartModel::kNameColumn, 160);
    columns->resizeSection(TurnChartModel::kSpeedColumn, 56);
    columns->resizeSection(TurnChartModel::kDexterityColumn, 72);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(table_);
    resize(160 + 56 + 72 + 12 * 28 + 30, 420);

    auto* closeAction = new QAction(tr("Close"), this);
    closeAction->setObjectName(QStringLiteral("closeChartAction"));
    closeAction->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(closeAction, &QAction::triggered, this, &QWidget::close);
    addAction(closeAction);
}

void TurnChartWindow::open()
{
    if (!placed_) {
        place();
        placed_ = true;
    }
    show();
    raise();
    activateWindow();
}

void TurnChartWindow::place()
{
    // Where the user last put it, while that is still on a screen; else
    // beside the main window, on its screen, on whichever side has room.
    const QStringList saved = Settings::User().value(QStringLiteral("turnChartGeometry")).split(u',');
    if (saved.size() == 4) {
        const QRect frame(saved[0].toInt(), saved[1].toInt(), saved[2].toInt(), saved[3].toInt());
        if (QGuiApplication::screenAt(frame.center()) && frame.width() > 0 && frame.height() > 0) {
            setGeometry(frame);
            return;
        }
    }
    const QWidget* owner = parentWidget();
    if (!owner)
        return;
    const QRect beside = owner->frameGeometry();
    const QScreen* screen = owner->screen();
    const QRect room = screen ? screen->availableGeometry() : QRect();
    constexpr int kGap = 8;
    constexpr int kFrame = 16; // the title bar's borders, before it has any
    constexpr int kNarrowest = 320;
    QPoint at(beside.right() + kGap, beside.top());
    if (!room.isEmpty()) {
        // The side with room for it, else the roomier side, narrowed to fit:
        // it scrolls rather than cover the main window.
        const int right = room.right() - at.x() - kFrame;
        const int left = beside.left() - kGap - room.left() - kFrame;
        if (width() > right && width() <= left) {
            at.setX(beside.left() - kGap - width() - kFrame);
        } else if (width() > right && std::max(left, right) >= kNarrowest) {
            resize(std::max(left, right), height());
            if (left > right)
                at.setX(beside.left() - kGap - width() - kFrame);
        }
        at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - width())));
        at.setY(std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() - height())));
    }
    move(at);
}

void TurnChartWindow::hideEvent(QHideEvent* event)
{
    model_->setFollowing(false);
    const QRect frame = geometry();
    Settings::User().setValue(QStringLiteral("turnChartGeometry"),
        QStringLiteral("%1,%2,%3,%4").arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height()));
    QWidget::hideEvent(event);
}

void TurnChartWindow::showEvent(QShowEvent* event)
{
    // A hidden chart does no work; it catches up when it is shown.
    model_->setFollowing(true);
    QWidget::showEvent(event);
}

} // namespace orvanel
