// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "core/RosterLine.h"
#include "core/Tracker.h"
#include "tests/support/Find.h"
#include "ui/board/TurnChartModel.h"
#include "ui/board/TurnChartWindow.h"
#include "ui/main/Program.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QApplication>
#include <QHeaderView>
#include <QString>
#include <QTableView>
#include <QTest>
#include <string>
#include <string_view>

// What the board's tests read it by: its cells, its rows by name, the
// lines behind them, and the board opened and painted.
namespace orvanel::testing {

inline QString cellText(const QAbstractItemModel* model, int row, int column, int role = Qt::DisplayRole)
{
    return model->index(row, column).data(role).toString();
}

// The roster line of a character, by its name; -1: none.
inline int lineNamed(const Tracker& tracker, std::string_view name)
{
    for (int i = 0; i < tracker.lineCount(); ++i)
        if (nameOf(tracker.lineAt(i)) == name)
            return i;
    return -1;
}

// The board's row of a character, by the name it shows; -1: none.
inline int rowNamed(const QAbstractItemModel* chart, const QString& name)
{
    for (int row = 0; row < chart->rowCount(); ++row)
        if (cellText(chart, row, 0) == name)
            return row;
    return -1;
}

inline QString toName(const std::string& line)
{
    return QString::fromStdString(std::string(nameOf(line)));
}

inline const QAbstractItemModel* chartOf(Program& p)
{
    return find<QAbstractItemView>(p.turnChart(), "chart")->model();
}

// Whether the whole of a phase's column (1 to 12) is in the table's view.
inline bool phaseInView(QTableView* table, int phase)
{
    const int column = TurnChartModel::kFirstPhaseColumn + phase - 1;
    const int left = table->horizontalHeader()->sectionViewportPosition(column);
    return left >= 0 && left + table->columnWidth(column) <= table->viewport()->width();
}

// The board opened on its own, its window laid out and painted.
inline QTableView* openBoard(Program& p)
{
    TurnChartWindow& board = p.turnChart();
    board.open();
    QApplication::setActiveWindow(&board);
    if (!QTest::qWaitForWindowExposed(&board))
        return nullptr;
    QCoreApplication::processEvents();
    return find<QTableView>(board, "chart");
}

} // namespace orvanel::testing
