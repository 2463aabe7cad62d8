// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "ui/TurnChartWindow.h"

#include "ui/Look.h"
#include "ui/TurnChartModel.h"

#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

namespace orvanel {

TurnChartWindow::TurnChartWindow(const Tracker& tracker, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , model_(new TurnChartModel(tracker, this))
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
}

void TurnChartWindow::open()
{
    show();
    raise();
    activateWindow();
}

void TurnChartWindow::follow()
{
    // A hidden chart catches up when it is shown.
    if (isVisible())
        model_->refresh();
}

void TurnChartWindow::showEvent(QShowEvent* event)
{
    model_->refresh();
    QWidget::showEvent(event);
}

} // namespace orvanel
