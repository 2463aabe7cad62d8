// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "session/Deeds.h"

#include "core/Combat.h"
#include "core/CombatAccount.h"
#include "core/Tracker.h"
#include "files/Text.h"
#include "session/Session.h"

#include <QCoreApplication>
#include <QObject>
#include <QStringList>
#include <algorithm>

namespace orvanel {

namespace {

// This unit's texts, in a translation context of their own.
class Words {
    Q_DECLARE_TR_FUNCTIONS(Deeds)
};

} // namespace

QString missedWord()
{
    return Words::tr("missed");
}

QString missedText()
{
    return QStringLiteral("\u25CB ") + missedWord(); // an empty circle: the action left unused
}

QString notPlayedWord()
{
    return Words::tr("not played");
}

QString notPlayedText()
{
    // A dotted circle: the phase never came. Shorter than the word read,
    // so that the phases stay as narrow as their other deeds.
    return QStringLiteral("\u25CC ") + Words::tr("unplayed");
}

QString pendingTexts(const std::vector<CombatAccount::Upcoming>& pending)
{
    // The order of the pending deeds is kept, and with none the result is an empty string.
    QStringList texts;
    for (const CombatAccount::Upcoming& upcoming : pending)
        texts << pendingText(upcoming);
    return texts.join(QStringLiteral(", "));
}

QString pendingText(const CombatAccount::Upcoming& upcoming)
{
    const QString word = deedWord(upcoming.deed);
    // The longer sentence is needed for a deed of the next turn, as the phase number alone would
    // read as one of this turn. A deed in phase 3 thus reads "recovers in phase 3 of the next
    // turn" or "recovers in phase 3".
    return upcoming.nextTurn ? Words::tr("%1 in phase %2 of the next turn").arg(word).arg(upcoming.phase)
                             : Words::tr("%1 in phase %2").arg(word).arg(upcoming.phase);
}

QString notesText(const Combatant& combatant)
{
    QStringList notes;
    for (const Note& note : combatant.notes) {
        QString text = toQString(note.text);
        // Ended is tested first, so an ended note says so whatever count it still holds. A note
        // neither ended nor counting down, with no phases left to show, stays as its bare text.
        if (note.ended)
            text = Words::tr("%1 (ended)").arg(text);
        else if (note.phasesLeft > 0)
            text += QStringLiteral(" (%1)").arg(note.phasesLeft);
        notes << text;
    }
    return notes.join(QStringLiteral(", "));
}

QString downMark()
{
    return QStringLiteral("\u26A0 ") + Words::tr("down"); // a warning sign
}

QString spokenNumber(int value)
{
    // The value is widened before it is negated, because the lowest int has no positive
    // counterpart in an int. So -3 becomes 3 and then gets the true minus sign in front.
    return value < 0 ? QStringLiteral("\u2212%1").arg(-static_cast<long long>(value)) : QString::number(value);
}

QString counterSpoken(const Counter& counter)
{
    const QString value = Words::tr("%1 of %2").arg(spokenNumber(counter.value), spokenNumber(counter.maximum));
    return counter.down() ? Words::tr("%1, down").arg(value) : value;
}

QString countersSpoken(const Combatant& combatant, const std::vector<std::string>& only)
{
    QStringList said;
    // The walk is over the character's own counters, not over the names asked for: this keeps the
    // character's order, and a name the character lacks is passed over. An empty list of names
    // filters nothing, so every counter is said.
    for (const Counter& counter : combatant.counters)
        if (only.empty() || std::find(only.begin(), only.end(), counter.name) != only.end())
            said << Words::tr("%1 %2").arg(toQString(counter.name), counterSpoken(counter));
    return said.join(QStringLiteral(", "));
}

QString joinedNames(const QStringList& names)
{
    // None gives an empty string and one gives the name itself. The sentence below needs at least
    // two, since it takes the last name off the rest.
    if (names.size() < 2)
        return names.join(QString());
    return Words::tr("%1 and %2").arg(names.mid(0, names.size() - 1).join(QStringLiteral(", ")), names.back());
}

namespace {

// "Cy is out.", "Cy and Dov are out.", "5 characters are out."
QString whoSentence(const QStringList& names, const QString& one, const QString& some, const QString& many)
{
    // The empty string is a signal to the callers: damageSentence removes it from its list, and
    // recoverySentence tests for it before adding a space.
    if (names.isEmpty())
        return {};
    if (names.size() == 1)
        return one.arg(names.front());
    // Two or three are named; from four on only their number is said, so four names give "4
    // characters are out."
    if (names.size() <= 3)
        return some.arg(joinedNames(names));
    return many.arg(names.size());
}

} // namespace

QString damageSentence(const Session& session, const std::vector<CounterChange>& changes)
{
    if (changes.empty())
        return Words::tr("No counter changed.");
    QStringList out;
    QStringList in;
    // The flags say who crossed the line between in and out, while the values told below are read
    // from the combat as it stands. The damage must therefore be applied before this is called.
    for (const CounterChange& change : changes) {
        if (change.wentOut)
            out << session.nameAt(change.line);
        if (change.cameBack)
            in << session.nameAt(change.line);
    }
    QStringList sentences;
    // A single change is told as a sentence with the bare values; several are told as a list, each
    // value with its maximum.
    if (changes.size() == 1) {
        const CounterChange& change = changes.front();
        const Combatant& c = session.tracker().combat().at(change.line);
        // "Cy's STUN is at −3 and END at 18."
        QStringList values;
        // Only the first value carries the verb, so that joinedNames can make one clause of them:
        // "STUN is at −3" and "END at 18" become "STUN is at −3 and END at 18". A name the
        // character has no counter for is skipped.
        for (const std::string& name : change.changed) {
            if (const Counter* counter = c.counterNamed(name))
                values << (values.isEmpty() ? Words::tr("%1 is at %2") : Words::tr("%1 at %2"))
                              .arg(toQString(name), spokenNumber(counter->value));
        }
        sentences << Words::tr("%1's %2.").arg(session.nameAt(change.line), joinedNames(values));
    } else {
        // "Eve: STUN 22 of 30, END 35 of 40. Bea: ...", the first five, then
        // how many more.
        constexpr std::size_t kNamed = 5;
        for (std::size_t i = 0; i < changes.size() && i < kNamed; ++i)
            sentences << Words::tr("%1: %2.").arg(session.nameAt(changes[i].line),
                countersSpoken(session.tracker().combat().at(changes[i].line), changes[i].changed));
        // With seven changes, five are told by name and this adds "And 2 more."
        if (changes.size() > kNamed)
            sentences << Words::tr("And %1 more.").arg(changes.size() - kNamed);
    }
    sentences << whoSentence(
        out, Words::tr("%1 is out."), Words::tr("%1 are out."), Words::tr("%1 characters are out."));
    sentences << whoSentence(
        in, Words::tr("%1 is back in."), Words::tr("%1 are back in."), Words::tr("%1 characters are back in."));
    // One taken out or brought back changes who is next.
    if (!out.isEmpty() || !in.isEmpty())
        sentences << nextSentence(session);
    // whoSentence gives an empty string where nobody went out or came back. Left in the list, it
    // would put a stray space into the joined text.
    sentences.removeAll(QString());
    return sentences.join(u' ');
}

QString recoverySentence(const Session& session, const QList<int>& recovered, const QList<int>& backIn)
{
    // "Recovery: Eve to STUN 30 of 30, END 40 of 40; Bea to STUN 25 of 30;
    // and 3 more.", the first five by name.
    constexpr qsizetype kNamed = 5;
    QStringList who;
    // No counter names are passed to countersSpoken, so each character is told with every counter,
    // not just those that rose.
    for (qsizetype i = 0; i < recovered.size() && i < kNamed; ++i)
        who << Words::tr("%1 to %2")
                   .arg(session.nameAt(recovered[i]), countersSpoken(session.tracker().combat().at(recovered[i])));
    // The rest goes into the same list, so it is set off by a semicolon like a character: with
    // eight recovered, five are named and "and 3 more" follows.
    if (recovered.size() > kNamed)
        who << Words::tr("and %1 more").arg(recovered.size() - kNamed);
    const QString sentence = Words::tr("Recovery: %1.").arg(who.join(QStringLiteral("; ")));
    QStringList in;
    for (const int line : backIn)
        in << session.nameAt(line);
    const QString back = whoSentence(
        in, Words::tr("%1 is back in."), Words::tr("%1 are back in."), Words::tr("%1 characters are back in."));
    return back.isEmpty() ? sentence : sentence + u' ' + back;
}

QString nextSentence(const Session& session)
{
    // A negative line means that nobody is due. Only then is the account built, to tell a phase in
    // which all have acted from one in which nobody is due.
    const int next = session.firstDue();
    if (next >= 0)
        return Words::tr("%1 is next.").arg(session.nameAt(next));
    const Tracker& tracker = session.tracker();
    return CombatAccount(tracker).allActed() ? Words::tr("All have acted in phase %1.").arg(tracker.phase())
                                             : Words::tr("Nobody is due in phase %1.").arg(tracker.phase());
}

} // namespace orvanel
