// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

// What each of the board's cells says, shown and read.
#include "ui/board/TurnChartModel.h"

#include "core/Combat.h"
#include "core/CombatAccount.h"
#include "core/Tracker.h"
#include "files/Text.h"
#include "session/Deeds.h"
#include "session/Session.h"

#include <QStringList>

namespace orvanel {

// Builds the words of a board cell: the short form shown for Qt::DisplayRole, a fuller sentence
// for the other roles. cellText() picks a builder by column, and each builder reads the session's
// tracker afresh, so nothing worded here is kept between calls. The line is the roster's, already
// turned from a row by the caller. A line may lie past the combat's count, so the builders check
// it before they reach for a combatant.
QString TurnChartModel::cellText(int line, int column, int role) const
{
    switch (column) {
    case kNameColumn:
        return nameCell(line, role);
    case kSpeedColumn:
    case kDexterityColumn:
        return readingCell(line, column, role);
    default:
        break;
    }
    // The named columns have returned above, so what is left before the first phase is a counter,
    // and counterCell() can index counterNames_ by it.
    if (column < firstPhaseColumn())
        return counterCell(line, column, role);
    if (column == notesColumn())
        return notesCell(line, role);
    return phaseCell(line, column, role);
}

QString TurnChartModel::nameCell(int line, int role) const
{
    const Tracker& tracker = session_.tracker();
    const CombatAccount account(tracker);
    const QString name = session_.nameAt(line);
    const bool display = role == Qt::DisplayRole;
    // A secret character shows as usual here, marked. Read, the name
    // comes with its deed in the current phase: a screen reader reading
    // the row says that first.
    const bool hidden = line < tracker.combat().count() && tracker.combat().at(line).hidden;
    if (display)
        return hidden ? tr("%1 (hidden)").arg(name) : name;
    const Deed now = account.now(line);
    QString text = hidden ? tr("%1, hidden from the players").arg(name) : name;
    // Only AccessibleTextRole adds the deed. The row's heading asks with ToolTipRole and so gets
    // the name and the hidden mark alone, while data() turns a name cell's tooltip into
    // AccessibleTextRole, deed included.
    if (role == Qt::AccessibleTextRole)
        text = tr("%1, phase %2: %3")
                   .arg(text, QString::number(tracker.phase()), now == Deed::None ? tr("no action") : deedWord(now));
    return text;
}

// Serves both columns; each value has its own flag, so an unreadable Speed still leaves the
// Dexterity shown.
QString TurnChartModel::readingCell(int line, int column, int role) const
{
    const Tracker& tracker = session_.tracker();
    const CombatAccount account(tracker);
    const QString name = session_.nameAt(line);
    const bool display = role == Qt::DisplayRole;
    const auto unreadable = [] { return tr("unreadable"); };
    const LineReading r = tracker.readingAt(line);
    const bool speed = column == kSpeedColumn;
    QString value
        = (speed ? r.speedReads : r.dexterityReads) ? QString::number(speed ? r.speed : r.dexterity) : unreadable();
    if (display)
        return value;
    if (!speed)
        return tr("%1, Dexterity %2").arg(name, value);
    // The first cell a row is read by: the character and its deed in
    // the current phase come first.
    const Deed now = account.now(line);
    return tr("%1, phase %2: %3; Speed %4")
        .arg(name)
        .arg(tracker.phase())
        .arg(now == Deed::None ? tr("no action") : deedWord(now), value);
}

QString TurnChartModel::counterCell(int line, int column, int role) const
{
    const Tracker& tracker = session_.tracker();
    const QString name = session_.nameAt(line);
    const bool display = role == Qt::DisplayRole;
    // The column fixes the name, not the counter's place in the combatant's own list, as
    // characters may carry different counters. The subtraction is valid only for counter columns.
    const std::string& counterName = counterNames_[static_cast<std::size_t>(column - kFirstCounterColumn)];
    const Counter* counter
        = line < tracker.combat().count() ? tracker.combat().at(line).counterNamed(counterName) : nullptr;
    // A line outside the combat and a character without this counter end alike: blank on the
    // board, but said aloud, so that a reader isn't left with an empty cell.
    if (!counter)
        return display ? QString() : tr("%1, no %2").arg(name, toQString(counterName));
    if (display) {
        // A counter at 7 of 12 shows as 7/12; one that is down has the mark after a space, so it
        // doesn't rest on colour alone.
        const QString value = QStringLiteral("%1/%2").arg(counter->value).arg(counter->maximum);
        return counter->down() ? value + u' ' + downMark() : value;
    }
    return tr("%1, %2: %3").arg(name, toQString(counterName), counterSpoken(*counter));
}

QString TurnChartModel::notesCell(int line, int role) const
{
    const Tracker& tracker = session_.tracker();
    const CombatAccount account(tracker);
    const QString name = session_.nameAt(line);
    const bool display = role == Qt::DisplayRole;
    // Notes and pending deeds belong to a combatant, so a line without one is empty in every role.
    if (line >= tracker.combat().count())
        return {};
    const Combatant& c = tracker.combat().at(line);
    // Both deeds queued, each where it falls.
    const auto pending = account.pendingAhead(line);
    if (display) {
        QString text = notesText(c);
        // The comma goes in only between the two parts: pending deeds without notes start the
        // cell.
        if (!pending.empty())
            text += (text.isEmpty() ? QString() : QStringLiteral(", ")) + pendingTexts(pending);
        return text;
    }
    QStringList parts;
    for (const Note& note : c.notes)
        parts << noteSpoken(note);
    for (const CombatAccount::Upcoming& upcoming : pending)
        parts << pendingText(upcoming);
    // An empty tooltip keeps Qt from popping one up, whereas a screen reader is told there are no
    // notes.
    if (parts.isEmpty())
        return role == Qt::ToolTipRole ? QString() : tr("%1, no notes").arg(name);
    // The tooltip leaves the name out; the reading, heard without the row around it, begins with
    // it.
    return role == Qt::ToolTipRole ? parts.join(QStringLiteral("; "))
                                   : tr("%1, notes: %2").arg(name, parts.join(QStringLiteral("; ")));
}

// Words one line's deed in one phase. No deed comes first, then not played, then missed, then the
// deed itself; the shown and the spoken forms test in that same order and must stay in step.
QString TurnChartModel::phaseCell(int line, int column, int role) const
{
    const Tracker& tracker = session_.tracker();
    const CombatAccount account(tracker);
    const QString name = session_.nameAt(line);
    const bool display = role == Qt::DisplayRole;
    // Phases count from 1: were the first phase in column 7, column 9 would be phase 3.
    const int phase = column - firstPhaseColumn() + 1;
    const Deed deed = account.in(line, phase);
    // An action never taken reads so, in a phase left as before the combat.
    const bool notPlayed = deed != Deed::None && account.standing(phase) == CombatAccount::Standing::NotPlayed;
    // Not played rules out missed, so a phase left as before the combat never reads as an action
    // the character missed.
    const bool missed = !notPlayed && account.missed(line, phase);
    if (display)
        return deed == Deed::None ? QString()
            : notPlayed           ? notPlayedText()
            : missed              ? missedText()
                                  : deedGlyph(deed) + u' ' + deedWord(deed);
    const QString word = deed == Deed::None ? tr("no action")
        : notPlayed                         ? notPlayedWord()
        : missed                            ? missedWord()
                                            : deedWord(deed);
    const QString cell = tr("%1, phase %2: %3").arg(name).arg(phase).arg(word);
    // The current phase's cell is where the focus comes to a row: read with
    // the character's counters, the rest of the row need not be.
    const QString counters = phase == tracker.phase() && line < tracker.combat().count()
        ? countersSpoken(tracker.combat().at(line))
        : QString();
    // Cells of other phases, and lines without a combatant, have no counters to add and read
    // without the trailing semicolon.
    return counters.isEmpty() ? cell : tr("%1; %2").arg(cell, counters);
}

} // namespace orvanel
