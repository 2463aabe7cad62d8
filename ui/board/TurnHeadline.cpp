// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "ui/board/TurnHeadline.h"

#include "core/CombatAccount.h"
#include "core/Tracker.h"
#include "session/Deeds.h"
#include "session/Session.h"

#include <QCoreApplication>
#include <QStringList>

namespace orvanel {

namespace {

// This unit's texts, in a translation context of their own.
class Words {
    Q_DECLARE_TR_FUNCTIONS(TurnHeadline)
};

} // namespace

QString turnHeadline(const Session& session)
{
    const Tracker& tracker = session.tracker();
    const CombatAccount account(tracker);
    const int next = account.next();
    const QString where = Words::tr("Turn %1 \u00B7 Phase %2").arg(tracker.combat().turn()).arg(tracker.phase());
    if (next >= 0)
        return Words::tr("%1 \u2014 next: %2").arg(where, session.nameAt(next));
    // No more than four holders by name: the line is one line.
    const std::vector<int> holders = account.holders(4);
    if (!holders.empty()) {
        QStringList names;
        for (const int line : holders)
            names << session.nameAt(line);
        return Words::tr("%1 \u2014 holding: %2").arg(where, joinedNames(names));
    }
    if (account.phaseState() == CombatAccount::PhaseState::AllActed)
        return Words::tr("%1 \u2014 all have acted").arg(where);
    return Words::tr("%1 \u2014 nobody is due").arg(where);
}

} // namespace orvanel
