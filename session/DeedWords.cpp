// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "session/DeedWords.h"

#include "files/Text.h"

#include <QCoreApplication>

namespace orvanel {

namespace {

// This unit's texts, in a translation context of their own.
class Words {
    Q_DECLARE_TR_FUNCTIONS(DeedWords)
};

} // namespace

// What a cell shows of a deed: a glyph and its word, which is also what a
// screen reader reads.
QString deedWord(Deed deed)
{
    switch (deed) {
    case Deed::Acts:
        return Words::tr("acts");
    case Deed::Acted:
        return Words::tr("acted");
    case Deed::Holds:
        return Words::tr("holds");
    case Deed::Aborted:
        return Words::tr("aborted");
    case Deed::Recovers:
        return Words::tr("recovers");
    case Deed::Out:
        return Words::tr("out");
    case Deed::Aborts:
        return Words::tr("aborts");
    case Deed::None:
        break;
    }
    return {};
}

QString deedGlyph(Deed deed)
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

QString noteSpoken(const Note& note)
{
    const QString text = toQString(note.text);
    if (note.ended)
        return Words::tr("%1, ended").arg(text);
    if (note.phasesLeft == 1)
        return Words::tr("%1, 1 phase left").arg(text);
    if (note.phasesLeft > 1)
        return Words::tr("%1, %2 phases left").arg(text).arg(note.phasesLeft);
    return Words::tr("%1, until taken off").arg(text);
}

} // namespace orvanel
