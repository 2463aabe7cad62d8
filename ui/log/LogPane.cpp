// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "ui/log/LogPane.h"

#include "ui/log/CombatLogModel.h"

#include <QFont>
#include <QItemSelectionModel>
#include <QListView>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace orvanel {

namespace {

// Headings bold, so that the turns and phases stand out among the entries.
class LogDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (!index.data(CombatLogModel::kEntryRole).toBool())
            option->font.setBold(true);
    }
};

} // namespace

LogPane::LogPane(const Session& session, QWidget* parent)
    : QDockWidget(tr("Log"), parent)
    , model_(new CombatLogModel(session, this))
    , list_(new QListView(this))
{
    setObjectName(QStringLiteral("logPane"));
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
    list_->setObjectName(QStringLiteral("logList"));
    list_->setAccessibleName(tr("Combat log"));
    list_->setModel(model_);
    list_->setItemDelegate(new LogDelegate(list_));
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setUniformItemSizes(true);
    list_->setWordWrap(false);
    list_->setTextElideMode(Qt::ElideRight);
    setWidget(list_);
    // The newest entry stays in view as entries come: once the list has
    // laid them out in its own time, its bottom is moved to, where it was
    // there before. Asking for the bottom at once would lay out every row
    // for each entry.
    QScrollBar* bar = list_->verticalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this, [this, bar](int value) { following_ = value >= bar->maximum(); });
    connect(bar, &QScrollBar::rangeChanged, this, [this, bar](int, int maximum) {
        if (following_)
            bar->setValue(maximum);
    });
    connect(model_, &QAbstractItemModel::modelReset, list_, [this] {
        following_ = true;
        list_->scrollToBottom();
    });
    connect(list_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
        if (current.isValid() && current.data(CombatLogModel::kTurnRole).isValid())
            emit entryChosen(
                current.data(CombatLogModel::kTurnRole).toInt(), current.data(CombatLogModel::kPhaseRole).toInt());
    });
}

} // namespace orvanel
