// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "ui/Deeds.h"

#include "core/Combat.h"
#include "files/Text.h"

#include <QObject>
#include <QStringList>

namespace orvanel {

// What a cell shows of a deed: a glyph and its word, which is also what a
// screen reader reads.
QString DeedWord(Deed deed)
{
    switch (deed) {
    case Deed::Acts:
        return QObject::tr("acts");
    case Deed::Acted:
        return QObject::tr("acted");
    case Deed::Holds:
        return QObject::tr("holds");
    case Deed::Aborted:
        return QObject::tr("aborted");
    case Deed::Recovers:
        return QObject::tr("recovers");
    case Deed::Out:
        return QObject::tr("out");
    case Deed::Aborts:
        return QObject::tr("aborts");
    case Deed::None:
        break;
    }
    return {};
}

QString DeedGlyph(Deed deed)
{
    switch (deed) {
    case Deed::Acts:
        return QStringLiteral("\u25CF"); // a filled circle
    case Deed::Acted:
        return QStringLiteral("\u2713"); // a check mark
    case Deed::Holds:
        return QStringLiteral("\u2016"); // a pause
    case Deed::Aborted:
        return QStringLiteral("\u2717"); // a cross
    case Deed::Recovers:
        return QStringLiteral("\u21BA"); // a turning arrow
    case Deed::Out:
        return QStringLiteral("\u2013"); // a dash
    case Deed::Aborts:
        return QStringLiteral("\u2298"); // a circled slash: given up to come
    case Deed::None:
        break;
    }
    return {};
}

QString PendingText(const CombatAccount::Upcoming& upcoming)
{
    const QString word = DeedWord(upcoming.deed);
    return upcoming.nextTurn ? QObject::tr("%1 in phase %2 of the next turn").arg(word).arg(upcoming.phase)
                             : QObject::tr("%1 in phase %2").arg(word).arg(upcoming.phase);
}

QString NoteSpoken(const Note& note)
{
    const QString text = ToQString(note.text);
    if (note.ended)
        return QObject::tr("%1, ended").arg(text);
    if (note.phasesLeft == 1)
        return QObject::tr("%1, 1 phase left").arg(text);
    if (note.phasesLeft > 1)
        return QObject::tr("%1, %2 phases left").arg(text).arg(note.phasesLeft);
    return QObject::tr("%1, until taken off").arg(text);
}

QString NotesText(const Combatant& combatant)
{
    QStringList notes;
    for (const Note& note : combatant.notes) {
        QString text = ToQString(note.text);
        if (note.ended)
            text += QObject::tr(" (ended)");
        else if (note.phasesLeft > 0)
            text += QStringLiteral(" (%1)").arg(note.phasesLeft);
        notes << text;
    }
    return notes.join(QStringLiteral(", "));
}

} // namespace orvanel
