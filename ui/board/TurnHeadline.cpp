// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "ui/board/TurnHeadline.h"

#include "core/CombatAccount.h"
#include "core/Tracker.h"
#include "session/Session.h"
#include "ui/board/Deeds.h"

#include <QObject>
#include <QStringList>

namespace orvanel {

QString turnHeadline(const Session& session)
{
    const Tracker& tracker = session.tracker();
    const CombatAccount account(tracker);
    const int next = account.next();
    const QString where = QObject::tr("Turn %1 \u00B7 Phase %2").arg(tracker.combat().turn()).arg(tracker.phase());
    if (next >= 0)
        return QObject::tr("%1 \u2014 next: %2").arg(where, session.nameAt(next));
    // No more than four holders by name: the line is one line.
    const std::vector<int> holders = account.holders(4);
    if (!holders.empty()) {
        QStringList names;
        for (const int line : holders)
            names << session.nameAt(line);
        return QObject::tr("%1 \u2014 holding: %2").arg(where, joinedNames(names));
    }
    if (!tracker.phaseOrderLines().empty() && account.allActed())
        return QObject::tr("%1 \u2014 all have acted").arg(where);
    return QObject::tr("%1 \u2014 nobody is due").arg(where);
}

} // namespace orvanel
