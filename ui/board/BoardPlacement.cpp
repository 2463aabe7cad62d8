// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

// The board's size and place: its columns and names as wide as they hold,
// the current phase in view, the window on its screen.
#include "ui/board/TurnChartWindow.h"

#include "core/Combat.h"
#include "core/CombatAccount.h"
#include "files/Settings.h"
#include "session/DeedWords.h"
#include "session/Deeds.h"
#include "session/Session.h"
#include "ui/board/BoardHeaderProxy.h"
#include "ui/board/BoardMeasures.h"
#include "ui/board/BoardTable.h"
#include "ui/board/TurnChartModel.h"
#include "ui/speech/BoardFocus.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QScreen>
#include <QScrollBar>
#include <algorithm>
#include <cmath>
#include <utility>

namespace orvanel {

using board::kMeasures;

void TurnChartWindow::widenToFit()
{
    // New columns (a counter's): the board grows to show the whole turn
    // again, as far as its screen has room, and stays on the screen.
    if (!isVisible() || isMaximized() || isFullScreen())
        return;
    const int wanted = width() - table_->viewport()->width() + table_->horizontalHeader()->length();
    const QScreen* at = screen();
    const QRect room = at ? at->availableGeometry() : QRect();
    const int widest = room.isEmpty() ? wanted : room.width() - (frameGeometry().width() - width());
    const int fit = std::min(wanted, widest);
    if (fit <= width())
        return;
    resize(fit, height());
    if (!room.isEmpty() && frameGeometry().right() > room.right())
        move(std::max(room.left(), room.right() - frameGeometry().width() + 1), y());
}

void TurnChartWindow::fitColumns(const QFont& font)
{
    // Each column as wide as what it holds, with the cell's margins: a
    // phase its longest deed, Notes a note of some length (longer ones end
    // in "…", whole in the tooltip).
    constexpr int kMargins = kMeasures.cellMargins;
    constexpr int kHeaderMargins = kMeasures.headerMargins;
    const QFontMetrics metrics(font);
    QFont bold = font;
    bold.setBold(true);
    const QFontMetrics boldMetrics(bold);
    int phase = boldMetrics.horizontalAdvance(QStringLiteral("12"));
    for (const Deed deed : {Deed::Acts, Deed::Acted, Deed::Holds, Deed::Aborted, Deed::Recovers, Deed::Out})
        phase = std::max(phase, metrics.horizontalAdvance(deedGlyph(deed) + u' ' + deedWord(deed)));
    phase = std::max({phase, metrics.horizontalAdvance(missedText()), metrics.horizontalAdvance(notPlayedText())});
    // The twelve phases alike, the frame about the current one inside.
    QHeaderView* columns = table_->horizontalHeader();
    for (int column = model_->firstPhaseColumn(); column < model_->notesColumn(); ++column)
        columns->resizeSection(column, phase + kMeasures.phaseMargins);
    fitCounters(font);
    for (const int column : {TurnChartModel::kSpeedColumn, TurnChartModel::kDexterityColumn})
        columns->resizeSection(column,
            boldMetrics.horizontalAdvance(model_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString())
                + kHeaderMargins);
    fitNames(font);
    // Notes a note of some length at the least, and the width to spare;
    // where the screen has no room for that beside the rest, as much as it
    // has, down to a few words (the whole note is in its tooltip).
    int notes = metrics.horizontalAdvance(QString(kMeasures.noteCharacters, u'x')) + kMargins;
    if (const QScreen* at = screen()) {
        int rest = table_->verticalHeader()->width() + 2 * table_->frameWidth() + 2 * kMeasures.margin
            + (frameGeometry().width() - width()) + table_->verticalScrollBar()->sizeHint().width();
        for (int column = 0; column < model_->notesColumn(); ++column)
            if (!table_->isColumnHidden(column))
                rest += columns->sectionSize(column);
        const int fewest = metrics.horizontalAdvance(QString(kMeasures.fewestNoteCharacters, u'x')) + kMargins;
        notes = std::clamp(at->availableGeometry().width() - rest, fewest, notes);
    }
    columns->resizeSection(model_->notesColumn(), notes);
    // Speed, Dexterity and the counters stay beside the names as the phases
    // scroll.
    table_->freezeColumnsBefore(model_->firstPhaseColumn());
}

bool TurnChartWindow::fitCounters(const QFont& font)
{
    // A counter: its name, or its widest value, a value below zero, and
    // "down" only where one is: the columns beside the names stay narrow.
    constexpr int kMargins = kMeasures.cellMargins;
    const QFontMetrics metrics(font);
    QFont bold = font;
    bold.setBold(true);
    const QFontMetrics boldMetrics(bold);
    QHeaderView* columns = table_->horizontalHeader();
    const Combat& combat = session_.tracker().combat();
    bool changed = false;
    for (int column = TurnChartModel::kFirstCounterColumn; column < model_->firstPhaseColumn(); ++column) {
        const std::string& name
            = model_->counterNames()[static_cast<std::size_t>(column - TurnChartModel::kFirstCounterColumn)];
        int widest = 0;
        bool down = false;
        for (int line = 0; line < combat.count(); ++line)
            if (const Counter* c = combat.at(line).counterNamed(name)) {
                widest = std::max({widest, std::abs(c->value), c->maximum});
                down = down || c->down();
            }
        const QString number = QString::number(widest);
        const QString value = QStringLiteral("\u2212%1/%2").arg(number, number);
        const int counter = metrics.horizontalAdvance(down ? value + u' ' + downMark() : value);
        const int size = std::max(counter + kMargins,
            boldMetrics.horizontalAdvance(model_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString())
                + kMeasures.headerMargins);
        if (columns->sectionSize(column) != size) {
            columns->resizeSection(column, size);
            changed = true;
        }
    }
    return changed;
}

void TurnChartWindow::fitNames(const QFont& font, int first, int last)
{
    // The names: the longest, in bold with an arrow for the one due next,
    // up to a cap; one longer ends in "…", whole in its tooltip. Rows added
    // are measured alone, and only widen it.
    QFont bold = font;
    bold.setBold(true);
    const QFontMetrics boldMetrics(bold);
    const int most = boldMetrics.horizontalAdvance(QString(kMeasures.mostNameCharacters, u'x'));
    const bool all = first < 0;
    int widest = all ? boldMetrics.horizontalAdvance(QString(kMeasures.nameCharacters, u'x')) : namesWidest_;
    const int end = all ? model_->rowCount() - 1 : std::min(last, model_->rowCount() - 1);
    for (int row = std::max(0, first); row <= end && widest < most; ++row)
        widest = std::max(
            widest, boldMetrics.horizontalAdvance(model_->index(row, TurnChartModel::kNameColumn).data().toString()));
    widest = std::min(widest, most);
    if (!all && widest == namesWidest_)
        return;
    namesWidest_ = widest;
    table_->verticalHeader()->setFixedWidth(
        boldMetrics.horizontalAdvance(QStringLiteral("\u25B6 ")) + widest + kMeasures.headerMargins);
    table_->placeHeaders();
}

void TurnChartWindow::showPhase()
{
    // The current phase's column in view, the rows where they are; the
    // current row's cell moves with the phase.
    const int column = phaseColumn();
    const QModelIndex current = table_->currentIndex();
    if (current.isValid() && current.column() != column) {
        // Told once the phase's sentence is said, not before it.
        const QuietFocus quiet(table_);
        table_->selectionModel()->setCurrentIndex(rows_->index(current.row(), column), QItemSelectionModel::NoUpdate);
    }
    // A step on: the first due current, to be marked.
    const Tracker& tracker = session_.tracker();
    const QPoint step(tracker.combat().turn(), tracker.phase());
    if (std::exchange(shownStep_, step) != step)
        toNextDue();
    dueNext_ = CombatAccount(tracker).next();
    // About a third from the left, the phases after it in view: where the
    // turn is going matters more than where it was.
    // The phases scroll beside the frozen columns: measured from where
    // they begin.
    const QHeaderView* columns = table_->horizontalHeader();
    QScrollBar* bar = table_->horizontalScrollBar();
    const int frozen = table_->frozenWidth();
    const int left = columns->sectionPosition(column) - frozen;
    const int right = left + columns->sectionSize(column);
    // After phase 12, the start of Notes.
    const int after = column + 1 < model_->notesColumn()
        ? columns->sectionSize(column + 1)
        : std::min(columns->sectionSize(model_->notesColumn()), columns->sectionSize(column));
    const int width = table_->viewport()->width() - frozen;
    const int lastPhase = model_->notesColumn() - 1;
    const int end = columns->sectionPosition(lastPhase) + columns->sectionSize(lastPhase) - frozen;
    // The whole turn in view needs no scrolling at all.
    int target = end <= width ? 0 : left - width / 3;
    if (right + after - target > width)
        target = right + after - width;
    target = std::clamp(std::min(target, left), 0, std::max(0, bar->maximum()));
    // At a column's edge, none cut at the left; the one at the edge shown
    // whole where the current one and the next still fit.
    int edge = -1;
    for (int at = model_->firstPhaseColumn(); at <= column && edge < 0; ++at)
        if (!columns->isSectionHidden(at) && columns->sectionPosition(at) - frozen + columns->sectionSize(at) > target)
            edge = at;
    if (edge >= 0 && columns->sectionPosition(edge) - frozen < target) {
        const int whole = columns->sectionPosition(edge) - frozen;
        target = right + after - whole <= width ? whole : whole + columns->sectionSize(edge);
    }
    bar->setValue(std::clamp(std::min(target, left), 0, std::max(0, bar->maximum())));
}

void TurnChartWindow::place()
{
    // Where the user last put it, while that is still on a screen; else
    // beside the main window, on its screen, on whichever side has room.
    // Its size only at the scale it was saved at: a board narrowed to a
    // screen at twice the scale would open narrowed at the usual one.
    const QStringList saved = Settings::user().value(Setting::TurnChartGeometry).split(u',');
    if (saved.size() == 4 || saved.size() == 5) {
        const QRect frame(saved[0].toInt(), saved[1].toInt(), saved[2].toInt(), saved[3].toInt());
        const QScreen* at = QGuiApplication::screenAt(frame.center());
        if (at && frame.width() > 0 && frame.height() > 0) {
            const bool sameScale = saved.size() == 4 || saved[4] == QString::number(at->devicePixelRatio());
            if (sameScale)
                setGeometry(frame);
            else
                move(frame.topLeft());
            fitToScreen(at);
            return;
        }
    }
    const QWidget* owner = parentWidget();
    if (!owner)
        return;
    const QRect beside = owner->frameGeometry();
    const QScreen* screen = owner->screen();
    const QRect room = screen ? screen->availableGeometry() : QRect();
    constexpr int kGap = kMeasures.gap;
    constexpr int kFrame = kMeasures.titleFrame;
    QPoint at(beside.right() + kGap, beside.top());
    if (!room.isEmpty()) {
        // The side with room for it; where neither side has, the whole turn
        // matters more at the table than the main window behind it: the
        // board stands over it, on the roomier side, narrowed only to the
        // screen, and scrolls only there.
        const int right = room.right() - at.x() - kFrame;
        const int left = beside.left() - kGap - room.left() - kFrame;
        if (width() > right && width() <= left) {
            at.setX(beside.left() - kGap - width() - kFrame);
        } else if (width() > right) {
            resize(std::min(width(), room.width() - kFrame), height());
            at.setX(left > right ? room.left() : room.right() - width() - kFrame);
        }
        at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - width())));
        at.setY(std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() - height())));
    }
    move(at);
    fitToScreen(screen);
}

void TurnChartWindow::fitToScreen(const QScreen* screen)
{
    // Never taller or wider than the screen's room, the title bar and
    // frame counted, and within it.
    const QRect room = screen ? screen->availableGeometry() : QRect();
    if (room.isEmpty())
        return;
    constexpr int kFrame = kMeasures.titleFrame;
    const int titleBar = 2 * kFrame;
    const QSize most(room.width() - kFrame, room.height() - titleBar);
    if (width() > most.width() || height() > most.height())
        resize(std::min(width(), most.width()), std::min(height(), most.height()));
    const QPoint at(std::clamp(x(), room.left(), std::max(room.left(), room.right() - width() - kFrame)),
        std::clamp(y(), room.top(), std::max(room.top(), room.bottom() - height() - titleBar)));
    if (at != pos())
        move(at);
}

} // namespace orvanel
