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
#include "ui/board/BoardTable.h"
#include "ui/board/TurnChartModel.h"
#include "ui/dialogs/Modal.h"
#include "ui/speech/Announce.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QItemSelectionModel>
#include <QMenu>
#include <algorithm>
#include <functional>

namespace orvanel {

// A command on the board's current row, or on every row selected when
// more than one is: its entry and key, what it does and what it says.
struct TurnChartWindow::RowEntry {
    // A deed: the command given every row selected, else the session's
    // rule on the current row, said of the row's character as done or as
    // refused; checked while one is pending for the row, which choosing it
    // again takes back, said so; and what is said after it once done.
    struct DeedRule {
        // What goes to the session when two or more rows are selected; the rule below serves the
        // single row.
        RowCommand command = RowCommand::Acted;
        // Given the line, returns whether it was applied. The same call both sets a pending deed
        // and takes it back.
        bool (Session::*rule)(int) = nullptr;
        QString done{};
        QString refused{};
        // None means that the deed cannot be taken back; its action is then not checkable and
        // undone is never said.
        Deed pending = Deed::None;
        QString undone{};
        // Gets the line and the finished sentence, and returns what to say in its place.
        QString (TurnChartWindow::*more)(int, const QString&) const = nullptr;
    };
    QString text{};
    const char* name = nullptr;
    QKeyCombination key{};
    // The window's member that is to hold the created action, so that the table below can fill
    // them all in one loop.
    QAction* TurnChartWindow::*action = nullptr;
    DeedRule deed{};
    // Or a command of its own, which says what it did: a toggle, a dialog.
    void (TurnChartWindow::*flow)() = nullptr;
};

void TurnChartWindow::createActions()
{
    // The commands on the current row, in the Combat menu and the row's
    // context menu alike.
    using Self = TurnChartWindow;
    // Each entry has either a deed or a flow. Of the deeds, only Abort and Stunned name a pending
    // one, and so only these two become checkable.
    const RowEntry entries[] = {
        {tr("Acted"), "actedAction", Qt::Key_Space, &Self::actedAction_,
            {RowCommand::Acted, &Session::markActed, tr("%1 acted"), tr("%1 has no action now")}},
        {tr("Hold"), "holdAction", Qt::Key_H, &Self::holdAction_,
            {RowCommand::Hold, &Session::hold, tr("%1 holds"), tr("%1 is not due")}},
        {tr("Abort"), "abortAction", Qt::Key_A, &Self::abortAction_,
            {RowCommand::Abort, &Session::abortAction, tr("%1 aborts"), tr("%1 has no action to give up"),
                Deed::Aborted, tr("%1 no longer aborts")}},
        {tr("Stunned"), "stunAction", Qt::Key_S, &Self::stunAction_,
            {RowCommand::Stunned, &Session::stun, tr("%1 is stunned"), tr("%1 cannot be stunned now"), Deed::Recovers,
                tr("%1 no longer recovers"), &Self::recoversWhen}},
        {tr("Out"), "outAction", Qt::Key_O, &Self::outAction_, {}, &Self::toggleOut},
        {tr("Hide from Players"), "hideAction", Qt::Key_V, &Self::hideAction_, {}, &Self::toggleHidden},
        {tr("Note\u2026"), "noteAction", Qt::Key_N, &Self::noteAction_, {}, &Self::addNote},
        {tr("Remove Note\u2026"), "removeNoteAction", Qt::Key_Delete, &Self::removeNoteAction_, {}, &Self::removeNote},
        {tr("Add Copies\u2026"), "copiesAction", Qt::Key_C, &Self::copiesAction_, {}, &Self::addCopies},
        {tr("Counters\u2026"), "countersAction", Qt::Key_K, &Self::countersAction_, {}, &Self::editCounters},
        {tr("Damage\u2026"), "damageAction", Qt::Key_D, &Self::damageAction_, {}, &Self::damage},
    };
    for (const RowEntry& entry : entries) {
        QAction* action = addRowCommand(entry.text, QLatin1String(entry.name), entry.key);
        action->setCheckable(entry.deed.pending != Deed::None);
        this->*entry.action = action;
        // The entry is captured by value because the table is local: a reference to it would
        // dangle by the time the key is pressed.
        connect(action, &QAction::triggered, this, [this, entry] { guard(this, [this, &entry] { runRow(entry); }); });
    }
    createPlayersActions();
    createBoardActions();
    createZoom();
}

void TurnChartWindow::runRow(const RowEntry& entry)
{
    // A flow sees to everything itself, the selection included; the deed's fields are not used
    // then.
    if (entry.flow) {
        (this->*entry.flow)();
        return;
    }
    const RowEntry::DeedRule& deed = entry.deed;
    // With several rows selected, the command has been given and said by now. Taking back and the
    // added sentence belong to the single row.
    if (onSelection(deed.command))
        return;
    // Chosen again while the row has one pending, the deed is taken back.
    const bool pending = deed.pending != Deed::None && session_.isPending(currentLine(), deed.pending);
    const auto rule = deed.rule;
    const auto more = deed.more;
    // Abort on Bea says "Bea aborts"; chosen again while that is pending, it says "Bea no longer
    // aborts". A deed taken back gets no addition, so a stun undone does not go on to say when she
    // recovers.
    onRow([this, rule](int line) { return (session_.*rule)(line); }, pending ? deed.undone : deed.done, deed.refused,
        more && !pending ? Saying([this, more](int line, const QString& done) { return (this->*more)(line, done); })
                         : Saying());
}

void TurnChartWindow::createBoardActions()
{
    // The board's own, beside the rows'.
    countersForAllAction_ = new QAction(tr("Set Counters for All\u2026"), this);
    countersForAllAction_->setObjectName(QStringLiteral("countersForAllAction"));
    // Shift with the key that opens the counters of the current row.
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
    // Being the actions' parent is not enough: a shortcut works only once its action has been
    // added to a widget.
    addActions({countersForAllAction_, nextPhaseAction_, resetAction_, closeAction_});
}

// Sets up one row action and adds it to the window, which makes its key work. The caller stores it
// and connects it.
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
    // The current row decides for all: if it is hidden now, every selected row gets Show, so a
    // mixed selection is not flipped row by row.
    const bool hidden = !session_.tracker().combat().at(line).hidden;
    if (onSelection(hidden ? RowCommand::Hide : RowCommand::Show))
        return;
    // Reached with fewer than two rows chosen. If the session declines, the reason is said and
    // nothing is announced as changed.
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
    // An action group is exclusive by default, so checking one kind unchecks the others. It also
    // owns the three actions; the menu merely lists them.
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
        // Copied out, as the array is gone when the action is triggered.
        const CountersShown shown = kind.shown;
        connect(
            action, &QAction::triggered, this, [this, shown] { guard(this, [this, shown] { showCounters(shown); }); });
        playersCountersMenu_->addAction(action);
        // Kept in the order of the array: not shown, exact, as words.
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
    // Read before the call. The session may return false because nothing changed, and choosing the
    // kind already in force is no refusal: it is simply said again.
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

// Works on the current row alone, even when several are selected, as showCounters() does.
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

void TurnChartWindow::onRow(
    const std::function<bool(int)>& rule, const QString& done, const QString& refused, const Saying& more)
{
    guard(this, [&] {
        const int line = currentLine();
        if (line < 0)
            return;
        // Name, reason and deed are all taken before the rule runs, so that they describe the row
        // as it was when the key was pressed.
        const QString name = session_.nameAt(line);
        const QString why = refusal(line);
        const Deed before = CombatAccount(session_.tracker()).now(line);
        const bool applied = rule(line);
        if (!applied)
            QApplication::beep();
        // The addition is asked for only after the rule was applied, since it reads the new state.
        const QString said = applied && more ? more(line, done.arg(name)) : done.arg(name);
        // Done with the phase's action: on to the one due next, so that
        // Space works down the order. No row moved.
        const CombatAccount account(session_.tracker());
        // The move needs both: the row's deed in this phase changed, and the row is no longer due.
        // A command that leaves the row due, or does not touch its present deed, keeps the cursor
        // where it is.
        if (applied && account.now(line) != before && !account.due(line))
            toNextDue();
        // A refusal prefers the general reason from refusal(). If there is none, the command's own
        // is said: Hold on Bea out of her turn gives "Bea is not due."
        announcer_->say(applied ? nextDueSentence(session_, said) : why.isEmpty() ? refused.arg(name) + u'.' : why);
    });
}

QString TurnChartWindow::recoversWhen(int line, const QString& done) const
{
    // "Bea is stunned; recovers in phase 6", or now when the phase's action
    // goes to it.
    const CombatAccount account(session_.tracker());
    // The two-argument form of arg() fills both places at once, so a percent sign and digit within
    // a character's name are not taken for a place to fill.
    if (account.now(line) == Deed::Recovers)
        return tr("%1; recovers now, in phase %2").arg(done, QString::number(session_.tracker().phase()));
    const auto upcoming = account.nextPending(line);
    // If nothing is pending, or something other than the recovery comes first, the plain sentence
    // stands.
    if (!upcoming || upcoming->deed != Deed::Recovers)
        return done;
    const QString phase = QString::number(upcoming->phase);
    // A recovery past the turn's end says so, as in "Bea is stunned; recovers in phase 3 of the
    // next turn", since the bare number could be taken for this turn's phase.
    return upcoming->nextTurn ? tr("%1; recovers in phase %2 of the next turn").arg(done, phase)
                              : tr("%1; recovers in phase %2").arg(done, phase);
}

// The reasons that hold for any command: first the row's own line, then the phase as a whole.
// Empty means that neither applies, and onRow() then falls back on the command's own words.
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
    // As with hiding, the current row's opposite is what all the selected rows are given.
    const bool out = !session_.tracker().combat().at(line).out;
    if (onSelection(out ? RowCommand::Out : RowCommand::BackIn))
        return;
    if (!session_.setOut(line, out)) {
        QApplication::beep();
        announcer_->say(refusal(line));
        return;
    }
    const QString name = session_.nameAt(line);
    // Being out or back in can change who is due, so the next one due is said along with it.
    announcer_->say(nextDueSentence(session_, out ? tr("%1 is out").arg(name) : tr("%1 is back in").arg(name)));
    // The row's cells changed where they stand: the cell is told anew after
    // the sentence.
    tellCellSoon();
}

// Returns false, with nothing done, when fewer than two rows are chosen, and the caller goes on
// with the current row. True means that the command was given and its outcome said, so the caller
// must stop there.
bool TurnChartWindow::onSelection(RowCommand command, const RowDetail& detail)
{
    const std::vector<int> lines = chosenLines();
    if (lines.size() < 2)
        return false;
    const RowsDone outcome = session_.onLines(command, lines, detail);
    // One refused row is enough for the beep, even when the others were done; the sentence is
    // built from the whole outcome.
    if (!outcome.refused.empty())
        QApplication::beep();
    announcer_->say(rowsSentence(session_, command, outcome));
    return true;
}

std::vector<int> TurnChartWindow::chosenLines() const
{
    std::vector<int> lines;
    // Counts rows selected in full. Rows that the model maps to no line are left out.
    for (const QModelIndex& row : table_->selectionModel()->selectedRows()) {
        const int line = model_->lineAt(row.row());
        if (line >= 0)
            lines.push_back(line);
    }
    // With no row selected, the current one stands in, so the list is empty only when there is no
    // current line either.
    if (lines.empty() && currentLine() >= 0)
        lines.push_back(currentLine());
    std::sort(lines.begin(), lines.end(), [this](int a, int b) { return model_->rowOf(a) < model_->rowOf(b); });
    return lines;
}

} // namespace orvanel
