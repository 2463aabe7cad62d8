// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

// The board's commands on the current row, or on every row selected, and
// what they say.
#include "ui/board/TurnChartWindow.h"

#include "core/Combat.h"
#include "core/CombatAccount.h"
#include "session/RowCommands.h"
#include "session/Session.h"
#include "ui/board/BoardMeasures.h"
#include "ui/board/BoardTable.h"
#include "ui/board/Deeds.h"
#include "ui/board/TurnChartModel.h"
#include "ui/controls/Look.h"
#include "ui/controls/Zoom.h"
#include "ui/dialogs/Modal.h"
#include "ui/speech/Announce.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace orvanel {

using board::kMeasures;

void TurnChartWindow::createActions()
{
    // The commands on the current row, in the Combat menu and the row's
    // context menu alike.
    actedAction_ = addRowCommand(tr("Acted"), QStringLiteral("actedAction"), QKeySequence(Qt::Key_Space));
    connect(actedAction_, &QAction::triggered, this, [this] {
        if (onSelection(RowCommand::Acted))
            return;
        onRow([this](int line) { return session_.markActed(line); }, tr("%1 acted"), tr("%1 has no action now"));
    });
    holdAction_ = addRowCommand(tr("Hold"), QStringLiteral("holdAction"), QKeySequence(Qt::Key_H));
    connect(holdAction_, &QAction::triggered, this, [this] {
        if (onSelection(RowCommand::Hold))
            return;
        onRow([this](int line) { return session_.hold(line); }, tr("%1 holds"), tr("%1 is not due"));
    });
    // Checked while one is pending for the row: choosing it again takes
    // that one back.
    abortAction_ = addRowCommand(tr("Abort"), QStringLiteral("abortAction"), QKeySequence(Qt::Key_A));
    abortAction_->setCheckable(true);
    connect(abortAction_, &QAction::triggered, this, [this] {
        if (onSelection(RowCommand::Abort))
            return;
        const bool pending = session_.isPending(currentLine(), Deed::Aborted);
        onRow([this](int line) { return session_.abortAction(line); },
            pending ? tr("%1 no longer aborts") : tr("%1 aborts"), tr("%1 has no action to give up"));
    });
    stunAction_ = addRowCommand(tr("Stunned"), QStringLiteral("stunAction"), QKeySequence(Qt::Key_S));
    stunAction_->setCheckable(true);
    connect(stunAction_, &QAction::triggered, this, [this] {
        if (onSelection(RowCommand::Stunned))
            return;
        const bool pending = session_.isPending(currentLine(), Deed::Recovers);
        onRow([this](int line) { return session_.stun(line); },
            pending ? tr("%1 no longer recovers") : tr("%1 is stunned"), tr("%1 cannot be stunned now"),
            [this, pending](int line) { return pending ? QString() : recoversWhen(line); });
    });
    outAction_ = addRowCommand(tr("Out"), QStringLiteral("outAction"), QKeySequence(Qt::Key_O));
    connect(outAction_, &QAction::triggered, this, [this] { guard(this, [this] { toggleOut(); }); });
    hideAction_ = addRowCommand(tr("Hide from Players"), QStringLiteral("hideAction"), QKeySequence(Qt::Key_V));
    connect(hideAction_, &QAction::triggered, this, [this] { guard(this, [this] { toggleHidden(); }); });
    createPlayersActions();
    noteAction_ = addRowCommand(tr("Note\u2026"), QStringLiteral("noteAction"), QKeySequence(Qt::Key_N));
    connect(noteAction_, &QAction::triggered, this, [this] { guard(this, [this] { addNote(); }); });
    removeNoteAction_
        = addRowCommand(tr("Remove Note\u2026"), QStringLiteral("removeNoteAction"), QKeySequence(Qt::Key_Delete));
    connect(removeNoteAction_, &QAction::triggered, this, [this] { guard(this, [this] { removeNote(); }); });
    copiesAction_ = addRowCommand(tr("Add Copies\u2026"), QStringLiteral("copiesAction"), QKeySequence(Qt::Key_C));
    connect(copiesAction_, &QAction::triggered, this, [this] { guard(this, [this] { addCopies(); }); });
    countersAction_ = addRowCommand(tr("Counters\u2026"), QStringLiteral("countersAction"), QKeySequence(Qt::Key_K));
    connect(countersAction_, &QAction::triggered, this, [this] { guard(this, [this] { editCounters(); }); });
    damageAction_ = addRowCommand(tr("Damage\u2026"), QStringLiteral("damageAction"), QKeySequence(Qt::Key_D));
    connect(damageAction_, &QAction::triggered, this, [this] { guard(this, [this] { damage(); }); });

    // The board's own, beside the rows'.
    countersForAllAction_ = new QAction(tr("Set Counters for All\u2026"), this);
    countersForAllAction_->setObjectName(QStringLiteral("countersForAllAction"));
    countersForAllAction_->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_K));
    connect(countersForAllAction_, &QAction::triggered, this, [this] { guard(this, [this] { setCountersForAll(); }); });
    nextPhaseAction_ = new QAction(tr("Next Phase"), this);
    nextPhaseAction_->setObjectName(QStringLiteral("nextPhaseAction"));
    nextPhaseAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    connect(nextPhaseAction_, &QAction::triggered, this, [this] { guard(this, [this] { session_.nextPhase(); }); });
    resetAction_ = new QAction(tr("Reset"), this);
    resetAction_->setObjectName(QStringLiteral("resetAction"));
    resetAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    connect(resetAction_, &QAction::triggered, this, [this] { guard(this, [this] { session_.resetPhase(); }); });
    closeAction_ = new QAction(tr("Close"), this);
    closeAction_->setObjectName(QStringLiteral("closeChartAction"));
    closeAction_->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(closeAction_, &QAction::triggered, this, &QWidget::close);
    addActions({countersForAllAction_, nextPhaseAction_, resetAction_, closeAction_});

    // The board's text grows and shrinks, its rows with it.
    const QFont usual = font();
    zoomActions_ = addZoom(this, Setting::BoardZoom, [this, usual](double factor) {
        QFont zoomed = usual;
        zoomed.setPixelSize(std::max(8, static_cast<int>(std::lround(usual.pixelSize() * factor))));
        table_->setFont(zoomed);
        turnLabel_->setFont(headingFont(std::max(8, static_cast<int>(std::lround(kMeasures.headingPixels * factor)))));
        table_->verticalHeader()->setDefaultSectionSize(
            static_cast<int>(std::lround((kRowHeight + kMeasures.rowPadding) * factor)));
        fitColumns(zoomed);
        QTimer::singleShot(0, this, &TurnChartWindow::showPhase);
    });
}

QAction* TurnChartWindow::addRowCommand(const QString& text, const QString& name, const QKeySequence& key)
{
    auto* action = new QAction(text, this);
    action->setObjectName(name);
    action->setShortcut(key);
    action->setShortcutVisibleInContextMenu(true);
    addAction(action);
    return action;
}

void TurnChartWindow::toggleHidden()
{
    const int line = currentLine();
    if (line < 0)
        return;
    const bool hidden = !session_.tracker().combat().at(line).hidden;
    if (onSelection(hidden ? RowCommand::Hide : RowCommand::Show))
        return;
    if (!session_.setHidden(line, hidden)) {
        QApplication::beep();
        announcer_->say(refusal(line));
        return;
    }
    const QString name = session_.nameAt(line);
    announcer_->say(
        hidden ? tr("%1 is hidden from the players.").arg(name) : tr("%1 is shown to the players.").arg(name));
}

void TurnChartWindow::createPlayersActions()
{
    // The players see nothing of a character's counters or notes unless the
    // game master lets them: the numbers, or a word for how it stands.
    playersCountersMenu_ = new QMenu(tr("Counters for Players"), this);
    playersCountersMenu_->setObjectName(QStringLiteral("playersCountersMenu"));
    auto* choices = new QActionGroup(this);
    const struct {
        QString text;
        const char* name;
        CountersShown shown;
    } kinds[] = {
        {tr("Not Shown"), "countersNotShownAction", CountersShown::None},
        {tr("Exact (22/30)"), "countersExactAction", CountersShown::Exact},
        {tr("As Words (hurt)"), "countersWordsAction", CountersShown::Words},
    };
    for (const auto& kind : kinds) {
        auto* action = new QAction(kind.text, choices);
        action->setObjectName(QLatin1String(kind.name));
        action->setCheckable(true);
        const CountersShown shown = kind.shown;
        connect(
            action, &QAction::triggered, this, [this, shown] { guard(this, [this, shown] { showCounters(shown); }); });
        playersCountersMenu_->addAction(action);
        countersShownActions_ << action;
    }
    notesShownAction_ = new QAction(tr("Notes for Players"), this);
    notesShownAction_->setObjectName(QStringLiteral("notesShownAction"));
    notesShownAction_->setCheckable(true);
    connect(notesShownAction_, &QAction::triggered, this, [this] { guard(this, [this] { toggleNotesShown(); }); });
}

void TurnChartWindow::showCounters(CountersShown shown)
{
    const int line = currentLine();
    if (line < 0)
        return;
    const bool was = session_.tracker().combat().at(line).countersShown == shown;
    if (!session_.setCountersShown(line, shown) && !was) {
        QApplication::beep();
        announcer_->say(refusal(line));
        return;
    }
    const QString name = session_.nameAt(line);
    announcer_->say(shown == CountersShown::None ? tr("The players see nothing of %1's counters.").arg(name)
            : shown == CountersShown::Exact      ? tr("The players see %1's counters exactly.").arg(name)
                                                 : tr("The players see %1's counters as words.").arg(name));
}

void TurnChartWindow::toggleNotesShown()
{
    const int line = currentLine();
    if (line < 0)
        return;
    const bool shown = !session_.tracker().combat().at(line).notesShown;
    if (!session_.setNotesShown(line, shown)) {
        QApplication::beep();
        announcer_->say(refusal(line));
        return;
    }
    const QString name = session_.nameAt(line);
    announcer_->say(
        shown ? tr("The players see %1's notes.").arg(name) : tr("The players no longer see %1's notes.").arg(name));
}

void TurnChartWindow::onRow(const std::function<bool(int)>& rule, const QString& done, const QString& refused,
    const std::function<QString(int)>& more)
{
    guard(this, [&] {
        const int line = currentLine();
        if (line < 0)
            return;
        const QString name = session_.nameAt(line);
        const QString why = refusal(line);
        const Deed before = CombatAccount(session_.tracker()).now(line);
        const bool applied = rule(line);
        if (!applied)
            QApplication::beep();
        const QString after = applied && more ? more(line) : QString();
        // Done with the phase's action: on to the one due next, so that
        // Space works down the order. No row moved.
        const CombatAccount account(session_.tracker());
        if (applied && account.now(line) != before && !account.due(line))
            toNextDue();
        announcer_->say(applied ? nextDueSentence(session_, done.arg(name) + after)
                : why.isEmpty() ? refused.arg(name) + u'.'
                                : why);
    });
}

QString TurnChartWindow::recoversWhen(int line) const
{
    // "; recovers in phase 6", or now when the phase's action goes to it.
    const CombatAccount account(session_.tracker());
    if (account.now(line) == Deed::Recovers)
        return tr("; recovers now, in phase %1").arg(session_.tracker().phase());
    const auto upcoming = account.nextPending(line);
    return upcoming && upcoming->deed == Deed::Recovers ? QStringLiteral("; ") + pendingText(*upcoming) : QString();
}

QString TurnChartWindow::refusal(int line) const
{
    const Tracker& tracker = session_.tracker();
    const CombatAccount account(tracker);
    if (!account.takesPart(line))
        return tr("%1 takes no part in the combat: line %2 does not read.").arg(session_.nameAt(line)).arg(line + 1);
    if (account.blockingLine(tracker.phase()) >= 0)
        return tr("No one acts in phase %1. %2").arg(tracker.phase()).arg(blockedOrderText(tracker));
    return {};
}

void TurnChartWindow::toggleOut()
{
    const int line = currentLine();
    if (line < 0)
        return;
    const bool out = !session_.tracker().combat().at(line).out;
    if (onSelection(out ? RowCommand::Out : RowCommand::BackIn))
        return;
    if (!session_.setOut(line, out)) {
        QApplication::beep();
        announcer_->say(refusal(line));
        return;
    }
    const QString name = session_.nameAt(line);
    announcer_->say(nextDueSentence(session_, out ? tr("%1 is out").arg(name) : tr("%1 is back in").arg(name)));
    // The row's cells changed where they stand: the cell is told anew after
    // the sentence.
    tellCellSoon();
}

bool TurnChartWindow::onSelection(RowCommand command, const RowDetail& detail)
{
    const std::vector<int> lines = chosenLines();
    if (lines.size() < 2)
        return false;
    const RowsDone outcome = session_.onLines(command, lines, detail);
    if (!outcome.refused.empty())
        QApplication::beep();
    announcer_->say(rowsSentence(session_, command, outcome));
    return true;
}

std::vector<int> TurnChartWindow::chosenLines() const
{
    std::vector<int> lines;
    for (const QModelIndex& row : table_->selectionModel()->selectedRows()) {
        const int line = model_->lineAt(row.row());
        if (line >= 0)
            lines.push_back(line);
    }
    if (lines.empty() && currentLine() >= 0)
        lines.push_back(currentLine());
    std::sort(lines.begin(), lines.end(), [this](int a, int b) { return model_->rowOf(a) < model_->rowOf(b); });
    return lines;
}

} // namespace orvanel
