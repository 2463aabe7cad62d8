// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "ui/speech/Announce.h"

#include "core/CombatAccount.h"
#include "core/PlayersBoard.h"
#include "core/SpeedChart.h"
#include "core/Tracker.h"
#include "files/Text.h"
#include "session/Deeds.h"
#include "session/FailureText.h"
#include "session/Session.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCoreApplication>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <utility>

namespace orvanel {

namespace {

// This unit's texts, in a translation context of their own.
class Words {
    // Gives Words a static tr(), which the free functions below need, as they belong to no
    // QObject.
    Q_DECLARE_TR_FUNCTIONS(Announce)
};

} // namespace

namespace {

// Shared by the announcers of all windows. It is a count, not a flag, so that holds may nest: with
// two alive, the end of one leaves 1 and the steps stay unsaid.
int turnsHeld = 0; // how many commands say the turn themselves now
// Raised by sayAfterFileDialog and lowered when its timer fires, so that waits may overlap.
int settling = 0; // how many sentences wait for a file dialog to settle

} // namespace

namespace {

// "Bea, Cy, then Dov": the order in which they come.
QString thenList(const QStringList& names)
{
    // No name gives an empty text, one name just itself.
    if (names.size() < 2)
        return names.join(QString());
    // Both texts go in with one call of arg, so a name that itself contains a marker such as %2 is
    // left as it is.
    return Words::tr("%1, then %2").arg(names.mid(0, names.size() - 1).join(QStringLiteral(", ")), names.back());
}

} // namespace

namespace {

// What the phase sentences say where nobody is due.
QString noneDueWords(CombatAccount::PhaseState state)
{
    // Due has no words of its own: the callers come here only when they found nobody due, and it
    // then reads like NobodyActs.
    switch (state) {
    case CombatAccount::PhaseState::AllActed:
        return Words::tr("all have acted");
    case CombatAccount::PhaseState::NobodyDue:
        return Words::tr("nobody is due");
    case CombatAccount::PhaseState::Due:
    case CombatAccount::PhaseState::NobodyActs:
        break;
    }
    return Words::tr("nobody acts");
}

} // namespace

// Asks for a blocked order before the phase state, so that the user hears which line to mend
// rather than just that nobody acts.
QString noneDueSentence(const Tracker& tracker)
{
    const QString blocked = blockedOrderText(tracker);
    if (!blocked.isEmpty())
        return Words::tr("No one acts in phase %1. %2").arg(tracker.phase()).arg(blocked);
    switch (CombatAccount(tracker).phaseState()) {
    case CombatAccount::PhaseState::AllActed:
        return Words::tr("All have acted in phase %1.").arg(tracker.phase());
    case CombatAccount::PhaseState::NobodyDue:
        return Words::tr("Nobody is due in phase %1.").arg(tracker.phase());
    case CombatAccount::PhaseState::Due:
    case CombatAccount::PhaseState::NobodyActs:
        break;
    }
    return Words::tr("Nobody acts in phase %1.").arg(tracker.phase());
}

QString turnStatus(const Session& session)
{
    const Tracker& tracker = session.tracker();
    // The whole list when it is short, so that it can be heard through
    // without walking the list; past eight, the first eight and how many more.
    constexpr std::size_t kSpoken = 8;
    // The names may be only the first eight, while all counts everybody: with 11 due, eight names
    // are followed by "and 3 more". Up to eight, thenList says them in order.
    const auto spoken = [&](const QStringList& names, std::size_t all) {
        return all > kSpoken
            ? Words::tr("%1 and %2 more").arg(names.join(QStringLiteral(", ")), QString::number(all - kSpoken))
            : thenList(names);
    };
    if (tracker.showingPrevious()) {
        // The order before, as the list shows it.
        const Order& order = tracker.shownOrder();
        QStringList names;
        // Only the names are capped; the size of the whole order goes to spoken, which works out
        // the rest from it.
        for (std::size_t i = 0; i < std::min(order.size(), kSpoken); ++i)
            names << toQString(order[i]);
        const QString acting = order.empty() ? Words::tr("nobody acts") : spoken(names, order.size());
        return Words::tr("Previous phase order, phase %1: %2.").arg(tracker.shownPhase()).arg(acting);
    }
    // Those still due, in the order shown, then who holds: never one who is
    // out, recovering, gave the action up or is done.
    const CombatAccount account(tracker);
    const QString phase = Words::tr("Turn %1, phase %2").arg(tracker.combat().turn()).arg(tracker.phase());
    // Negative when no line stops the phase's order; otherwise the line that does, and then nobody
    // is listed as due.
    const int blocking = account.blockingLine(tracker.phase());
    QString acting;
    if (blocking >= 0) {
        acting = Words::tr("nobody acts");
    } else {
        const auto due = static_cast<std::size_t>(account.dueCount());
        QStringList names;
        // Asks for no more lines than are spoken, as dueCount already gives the full number.
        for (const int line : account.dueLines(kSpoken))
            names << session.nameAt(line);
        acting = due > 0 ? spoken(names, due) : noneDueWords(account.phaseState());
    }
    QStringList holders;
    for (const int line : account.holders(kSpoken + 1))
        holders << session.nameAt(line);
    // A phase without an order says which line to mend.
    const QString blocked = blocking >= 0 ? u' ' + blockedOrderText(tracker) : QString();
    if (holders.isEmpty())
        return Words::tr("%1: %2.").arg(phase, acting) + blocked;
    // The count only picks the plural form, "holds" for one and "hold" for several; the text
    // itself has no number in it.
    return Words::tr("%1: %2; %3 hold.", nullptr, static_cast<int>(holders.size()))
               .arg(phase, acting, joinedNames(holders))
        + blocked;
}

// Builds one sentence clause by clause: the first one due with the counters, then the others due
// by name, then the holders. Each clause wraps the sentence so far, and the full stop comes only
// at the end. A blocked order returns early, with its reason instead of the clauses.
QString whosUpSentence(const Session& session)
{
    const Tracker& tracker = session.tracker();
    const CombatAccount account(tracker);
    constexpr std::size_t kSpoken = 8;
    const QString phase = Words::tr("Turn %1, phase %2").arg(tracker.combat().turn()).arg(tracker.phase());
    if (account.blockingLine(tracker.phase()) >= 0)
        return Words::tr("%1: nobody acts.").arg(phase) + u' ' + blockedOrderText(tracker);
    // The first few named, the rest counted.
    const std::vector<int> due = account.dueLines(kSpoken + 1);
    const auto dueCount = static_cast<std::size_t>(account.dueCount());
    QString sentence;
    if (due.empty()) {
        sentence = Words::tr("%1: %2").arg(phase, noneDueWords(account.phaseState()));
    } else {
        const QString name = session.nameAt(due.front());
        const QString counters = countersSpoken(tracker.combat().at(due.front()));
        sentence = counters.isEmpty() ? Words::tr("%1: %2 is due").arg(phase, name)
                                      : Words::tr("%1: %2 is due \u2014 %3").arg(phase, name, counters);
    }
    if (due.size() > 1) {
        QStringList rest;
        for (std::size_t i = 1; i < due.size() && i <= kSpoken; ++i)
            rest << session.nameAt(due[i]);
        // What remains after the first and those named. With 12 due, nine lines are fetched, eight
        // of them go into rest, and 12 - 1 - 8 leaves 3. The numbers are unsigned, so dueCount
        // must not be less than the lines fetched.
        const std::size_t more = dueCount - 1 - static_cast<std::size_t>(rest.size());
        sentence = more > 0
            ? Words::tr("%1; then %2 and %3 more").arg(sentence, rest.join(QStringLiteral(", ")), QString::number(more))
            : Words::tr("%1; then %2").arg(sentence, joinedNames(rest));
    }
    QStringList holders;
    for (const int line : account.holders(kSpoken + 1))
        holders << session.nameAt(line);
    if (!holders.isEmpty())
        sentence
            = Words::tr("%1; %2 hold", nullptr, static_cast<int>(holders.size())).arg(sentence, joinedNames(holders));
    return sentence + u'.';
}

QString characterSentence(const Session& session, int line)
{
    const Tracker& tracker = session.tracker();
    const CombatAccount account(tracker);
    const Deed now = account.now(line);
    QStringList parts{Words::tr("%1, phase %2: %3")
                          .arg(session.nameAt(line))
                          .arg(tracker.phase())
                          .arg(now == Deed::None ? Words::tr("no action") : deedWord(now))};
    // Only lines below the combat's count have a combatant to look up; for others the sentence
    // ends after the deed.
    if (line < tracker.combat().count()) {
        const Combatant& c = tracker.combat().at(line);
        if (const auto pending = account.nextPending(line))
            parts << pendingText(*pending);
        parts << countersSpoken(c);
        for (const Note& note : c.notes)
            parts << noteSpoken(note);
    }
    // Parts without text are dropped before joining, or they would leave two semicolons in a row.
    parts.removeAll(QString());
    return parts.join(QStringLiteral("; ")) + u'.';
}

// Takes everything from the board made for the players rather than from the tracker, so that what
// is said cannot tell more than the board holds. Each piece is a sentence of its own, and they are
// joined by spaces at the end.
QString playersSeeSentence(const Session& session)
{
    // As many names as the view shows, about the one due next.
    constexpr std::size_t kRoom = 8;
    const PlayersBoard board = boardForPlayers(session.tracker(), kRoom);
    QStringList said{Words::tr("Players see: Turn %1, phase %2.").arg(board.turn).arg(board.phase)};
    if (board.before > 0)
        said << Words::tr("%1 done.").arg(board.before);
    for (const PlayersBoard::Actor& actor : board.actors) {
        const QString name = toQString(actor.name);
        // The first case that fits wins: someone next is called next whatever the deed, and
        // someone done who also aborted is only called done.
        said << (actor.next                    ? Words::tr("%1, next.").arg(name)
                : actor.done                   ? Words::tr("%1, done.").arg(name)
                : actor.deed == Deed::Aborted  ? Words::tr("%1, aborted.").arg(name)
                : actor.deed == Deed::Recovers ? Words::tr("%1, recovers.").arg(name)
                : actor.deed == Deed::Out      ? Words::tr("%1, out.").arg(name)
                                               : Words::tr("%1.").arg(name));
    }
    if (board.after > 0)
        said << Words::tr("And %1 more.").arg(board.after);
    if (board.actors.empty())
        said << Words::tr("Nobody acts in this phase.");
    if (!board.holders.empty()) {
        QStringList holders;
        for (const std::string& name : board.holders)
            holders << toQString(name);
        said << (board.moreHolders > 0
                ? Words::tr("Holding: %1 and %2 more.").arg(holders.join(QStringLiteral(", "))).arg(board.moreHolders)
                : Words::tr("Holding: %1.").arg(holders.join(QStringLiteral(", "))));
    }
    // A next phase of 0 stands for none, and the sentence is left out.
    if (board.nextPhase != 0)
        said << Words::tr("Next: phase %1, %2.").arg(board.nextPhase).arg(toQString(board.nextFirst));
    return said.join(u' ');
}

QString blockedOrderText(const Tracker& tracker)
{
    const CombatAccount account(tracker);
    const int line = account.blockingLine(tracker.phase());
    if (line < 0)
        return {};
    return Words::tr("Line %1, \"%2\", does not read: %3.")
        .arg(line + 1)
        .arg(toQString(tracker.lineAt(line)), failureText(*account.unreadFailure(line)));
}

// The turn's status is added only for a step that moved the turn, while the notes are added
// whenever given, so a caller passes an empty list to leave them out.
QString historySentence(const Session& session, bool undone, const QString& text, bool turn, const QStringList& ranOut)
{
    QString sentence = undone ? Words::tr("Undid %1.").arg(text) : Words::tr("Redid %1.").arg(text);
    if (turn)
        sentence += u' ' + turnStatus(session);
    for (const QString& note : ranOut)
        sentence += u' ' + note;
    return sentence;
}

// Each sentence starts with a space, so that the result can be put straight after another one, and
// no lines add nothing. With seven lines, five are named and "And 2 more." follows. The lines must
// be ones the combat has a combatant for.
QString valuesSentence(const Session& session, const QList<int>& lines)
{
    // The first five by name, then how many more.
    constexpr qsizetype kNamed = 5;
    QString said;
    for (qsizetype i = 0; i < lines.size() && i < kNamed; ++i)
        said += u' '
            + Words::tr("%1: %2.").arg(
                session.nameAt(lines[i]), countersSpoken(session.tracker().combat().at(lines[i])));
    if (lines.size() > kNamed)
        said += u' ' + Words::tr("And %1 more.").arg(lines.size() - kNamed);
    return said;
}

QString ranOutSentence(const Session& session, int line, const QString& note)
{
    return Words::tr("%1 on %2 has run out.").arg(note, session.nameAt(line));
}

// Compares top-level windows, so any widget inside the window may be passed.
bool speaksNow(const QWidget* window, bool main)
{
    const QWidget* active = QApplication::activeWindow();
    return active ? active == window->window() : main;
}

QString phaseCaptionText(const Tracker& tracker)
{
    if (tracker.showingPrevious())
        return Words::tr("Previous: %1").arg(tracker.shownPhase());
    return QString::number(tracker.phase());
}

QString phaseCaptionName(const Tracker& tracker)
{
    if (tracker.showingPrevious())
        return Words::tr("Previous phase order: %1").arg(tracker.shownPhase());
    return Words::tr("Current phase: %1").arg(tracker.phase());
}

// A name that is already set is not set again, so a refresh that changes nothing stays silent.
void tellAccessibleName(QWidget* control, const QString& name)
{
    // Qt tells assistive technology of the change itself.
    if (control->accessibleName() != name)
        control->setAccessibleName(name);
}

void describeFocused(const QList<QWidget*>& controls, const QString& text)
{
    // Setting a description tells assistive technology of the change.
    for (QWidget* control : controls) {
        // Controls without the focus keep the description they had, until a call finds them with
        // it.
        if (control->hasFocus() && control->accessibleDescription() != text)
            control->setAccessibleDescription(text);
    }
}

QString nextDueSentence(const Session& session, const QString& done)
{
    const Tracker& tracker = session.tracker();
    const int next = session.firstDue();
    // Negative when nobody is due. The phase state then tells a phase in which all have acted from
    // one where nobody is due for another reason.
    if (next < 0)
        return CombatAccount(tracker).phaseState() == CombatAccount::PhaseState::AllActed
            ? Words::tr("%1; all have acted in phase %2.").arg(done).arg(tracker.phase())
            : Words::tr("%1; nobody is due in phase %2.").arg(done).arg(tracker.phase());
    return Words::tr("%1; %2 is next.").arg(done, session.nameAt(next));
}

namespace {

// Qt asks this factory about objects of other classes too; null leaves those to its other
// factories. The widget test comes before the static cast, which needs it, and Qt takes over the
// interface returned.
QAccessibleInterface* notificationAccessible(const QString& className, QObject* object)
{
    if (className == QLatin1String(Announcer::staticMetaObject.className()) && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Notification);
    return nullptr;
}

} // namespace

Announcer::Announcer(QWidget* window)
    : QWidget(window)
{
    // A static's initializer runs once, so the factory is installed a single time, however many
    // windows have an announcer.
    static const bool installed = [] {
        QAccessible::installFactory(notificationAccessible);
        return true;
    }();
    Q_UNUSED(installed);
    setObjectName(QStringLiteral("announcer"));
    setGeometry(0, 0, 1, 1);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Hidden until there is something to say, as it is the showing that a screen reader notices. A
    // child hidden explicitly also stays hidden when its window is shown.
    hide();
}

// Connects the session's signals to speech. A turn change starts a new list in ranOut_, and the
// notes and recoveries reported after it are added there. Each of them says the whole status again
// with the list so far, because say keeps only the last sentence of an event, and that one must be
// complete.
void Announcer::tellTurns(const Session& session, bool main)
{
    // Asked anew at each signal, since the active window may have changed. An open modal dialog
    // silences the steps, as does any living TurnsHeld.
    const auto speaks = [this, main] {
        return turnsHeld == 0 && window()->isVisible() && speaksNow(window(), main)
            && !QApplication::activeModalWidget();
    };
    // The list is cleared even when nothing is spoken, or notes of an earlier step would be said
    // with a later one.
    connect(&session, &Session::turnChanged, this, [this, &session, speaks] {
        ranOut_.clear();
        if (speaks())
            say(turnStatus(session));
    });
    connect(&session, &Session::noteRanOut, this, [this, &session, speaks](int line, const QString& note) {
        ranOut_ << ranOutSentence(session, line, note);
        if (speaks())
            say(turnStatus(session) + u' ' + ranOut_.join(u' '));
    });
    // The recovery after phase 12 is said with the phase it leads into.
    connect(&session, &Session::countersRecovered, this,
        [this, &session, speaks](const QStringList&, int, const QList<int>& backIn, const QList<int>& recovered) {
            ranOut_ << recoverySentence(session, recovered, backIn);
            if (speaks())
                say(turnStatus(session) + u' ' + ranOut_.join(u' '));
        });
    // Only kept here; the historyStepped handler says the values, so this signal has to come
    // before that one.
    connect(&session, &Session::countersPutBack, this, [this](const QList<int>& lines) { putBack_ = lines; });
    connect(&session, &Session::historyStepped, this,
        [this, &session, speaks](bool undone, const QString& text, bool turn) {
            // Taken out and emptied whether or not it is spoken, so that the next step does not
            // repeat these lines.
            const QList<int> putBack = std::exchange(putBack_, {});
            // For a step that did not move the turn, ranOut_ still holds the notes of an earlier
            // phase step, so an empty list is passed instead.
            if (speaks())
                say(historySentence(session, undone, text, turn, turn ? ranOut_ : QStringList())
                    + valuesSentence(session, putBack));
        });
}

Announcer::TurnsHeld::TurnsHeld()
{
    ++turnsHeld;
}

Announcer::TurnsHeld::~TurnsHeld()
{
    --turnsHeld;
}

void Announcer::sayAfterFileDialog(QWidget* fallback, const QString& sentence)
{
    // Long enough for the screen reader to be through the dialog's events.
    constexpr int kSettleMilliseconds = 600;
    ++settling;
    // The application is the timer's context, so the timer fires, and settling goes down again,
    // even if the fallback window is gone by then. The QPointer turns null in that case and
    // nothing is said.
    QTimer::singleShot(kSettleMilliseconds, qApp, [fallback = QPointer<QWidget>(fallback), sentence] {
        --settling;
        if (fallback)
            active(fallback)->say(sentence);
    });
}

bool Announcer::fileDialogSettling()
{
    return settling > 0;
}

// Looks only among a window's direct children, where the constructor puts an announcer. An active
// window without one, such as a dialog, leaves it to the fallback's window; null if that has none
// either.
Announcer* Announcer::active(QWidget* fallback)
{
    if (const QWidget* window = QApplication::activeWindow())
        if (auto* own = window->findChild<Announcer*>(QString(), Qt::FindDirectChildrenOnly))
            return own;
    return fallback->window()->findChild<Announcer*>(QString(), Qt::FindDirectChildrenOnly);
}

// Keeps one sentence waiting and speaks it from a timer of zero length. If three sentences come in
// one event, the first starts the timer, the next two replace the text, and only the third is
// heard.
void Announcer::say(const QString& sentence)
{
    // Once the event at hand is done: a dialog that closed over the window
    // has gone by then, and of several sentences in one event the last says
    // how things are.
    const bool waiting = !pending_.isEmpty();
    // Set before the test below, so that a call made while the timer is pending still replaces the
    // sentence.
    pending_ = sentence;
    if (waiting)
        return;
    QTimer::singleShot(0, this, [this] {
        // Hidden first, so that the show below is a real change even after an earlier sentence,
        // and named before it, so that the new text is there when the notification appears.
        // Emptying pending_ lets the next say start a timer again.
        hide();
        setAccessibleName(std::exchange(pending_, QString()));
        show();
    });
}

} // namespace orvanel
