// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

// The board's current row and the focus on its cell: where it goes as the
// combat moves, and what a screen reader is told of it.
#include "ui/board/TurnChartWindow.h"

#include "core/CombatAccount.h"
#include "session/Session.h"
#include "ui/board/BoardHeaderProxy.h"
#include "ui/board/BoardTable.h"
#include "ui/board/TurnChartModel.h"
#include "ui/speech/Announce.h"
#include "ui/speech/BoardFocus.h"

#include <QApplication>
#include <QFocusEvent>
#include <QItemSelectionModel>
#include <QTimer>
#include <algorithm>
#include <utility>

namespace orvanel {

void TurnChartWindow::keepFocusOnCell()
{
    // The focus is on a cell that exists, and a screen reader is told it:
    // when the board takes the focus back from one of its dialogs or from
    // another window, after any change of the rows, and at a phase step,
    // where the cell moves to the one due next.
    table_->installEventFilter(this);
    connect(rows_, &QAbstractItemModel::layoutChanged, this, [this] { tellCellSoon(); });
    // A roster or combat anew (a Load, Open Combat, Restore): the current
    // row is the one due next, as at a phase step.
    connect(rows_, &QAbstractItemModel::modelReset, this, [this] {
        shownStep_ = QPoint();
        toNextDue();
        tellCellSoon();
    });
    for (const auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(rows_, signal, this, [this] { tellCellSoon(); });
    connect(&session_, &Session::turnChanged, this, [this] {
        const std::pair<int, int> now{session_.tracker().combat().turn(), session_.tracker().phase()};
        if (std::exchange(stepSeen_, now) == now)
            return;
        const int row = model_->rowOf(session_.firstDue());
        if (row >= 0 && row != table_->currentIndex().row()) {
            const QuietFocus quiet(table_);
            makeCurrent(row, phaseColumn());
        }
        tellCellSoon();
    });
}

void TurnChartWindow::tellCellSoon()
{
    // Once the event at hand is done, after its sentence: the row the cell
    // is on may have gone, or the cell moved to another row.
    if (std::exchange(tellPending_, true))
        return;
    // Two turns of the loop: a sentence said in the same event shows after
    // the first, and comes before the cell.
    QTimer::singleShot(0, this, [this] { QTimer::singleShot(0, this, [this] { tellCell(); }); });
}

void TurnChartWindow::tellCell()
{
    tellPending_ = false;
    if (!isVisible())
        return;
    // A cell that exists: a row gone leaves none current, and the Name
    // column is not shown.
    const QModelIndex current = table_->currentIndex();
    if (!current.isValid() && model_->rowCount() > 0) {
        const QuietFocus quiet(table_);
        makeCurrent(std::max(0, model_->rowOf(session_.firstDue())), phaseColumn());
    } else if (current.isValid() && table_->isColumnHidden(current.column())) {
        const QuietFocus quiet(table_);
        table_->selectionModel()->setCurrentIndex(
            rows_->index(current.row(), phaseColumn()), QItemSelectionModel::NoUpdate);
    }
    // A counter's new column joins the current row's selection, which is
    // how the row shows as current.
    const QModelIndex now = table_->currentIndex();
    if (now.isValid() && !table_->selectionModel()->isRowSelected(now.row())) {
        const QuietFocus quiet(table_);
        table_->selectionModel()->select(now, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    tellCurrentCell(table_);
}

bool TurnChartWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Back from a dialog or another window, the table tells only itself:
    // the cell it is on is told after it.
    if (watched == table_ && event->type() == QEvent::FocusIn
        && static_cast<QFocusEvent*>(event)->reason() == Qt::ActiveWindowFocusReason)
        tellCellSoon();
    return QMainWindow::eventFilter(watched, event);
}

void TurnChartWindow::toNextDue()
{
    const int row = model_->rowOf(CombatAccount(session_.tracker()).next());
    if (row >= 0 && row != table_->currentIndex().row()) {
        // The cell is told after the sentence of what moved the focus.
        const QuietFocus quiet(table_);
        makeCurrent(row, phaseColumn());
        tellCellSoon();
    }
}

void TurnChartWindow::greet()
{
    // Coming to the board: the turn as it is, and the focus on the first
    // character due, in the current phase's column.
    const int next = session_.firstDue();
    const int row = model_->rowOf(next);
    const int column = phaseColumn();
    if (row >= 0)
        makeCurrent(row, column);
    else if (!table_->currentIndex().isValid() && model_->rowCount() > 0)
        makeCurrent(0, column);
    table_->setFocus();
    // The window manager may hand the focus to the main window and back as
    // a file dialog closes; the dialog's own sentence then says the turn.
    if (!Announcer::fileDialogSettling())
        announcer_->say(turnStatus(session_));
}

void TurnChartWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange) {
        // Back from another window of the program (the main window, the
        // Players' View), not from a dialog of the board's own.
        if (isActiveWindow() && std::exchange(elsewhere_, false)) {
            greet();
        } else if (!isActiveWindow()) {
            // The window taking the user is already the active one.
            const QWidget* taking = QApplication::activeWindow();
            // A dialog (the board's, or a file dialog of the main window's
            // that a key here opened) brings the user back to the board.
            elsewhere_ = taking && taking != this
                && !(taking->parentWidget() && taking->parentWidget()->window() == this)
                && !taking->inherits("QDialog");
        }
    }
    QMainWindow::changeEvent(event);
}

void TurnChartWindow::follow(int line)
{
    // A roster's change may put the character in another row: the current
    // row goes with it.
    const int row = model_->rowOf(line);
    if (row >= 0 && row != table_->currentIndex().row()) {
        // The cell is told after what moved it is said.
        const QuietFocus quiet(table_);
        makeCurrent(row, phaseColumn());
    }
}

void TurnChartWindow::makeCurrent(int row, int column)
{
    // The board's own move selects that row alone, whatever modifier keys
    // are held: Shift and Ctrl extend the selection only as the user moves.
    table_->selectionModel()->setCurrentIndex(
        rows_->index(row, column), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

} // namespace orvanel
