// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "ui/Announce.h"

#include "core/RosterLine.h"
#include "core/SpeedChart.h"
#include "core/Tracker.h"
#include "files/Text.h"

#include <QAccessible>
#include <QList>
#include <QObject>
#include <QWidget>

namespace orvanel {

namespace {

int ShownPhase(const Tracker& tracker)
{
    if (!tracker.ShowingPrevious())
        return tracker.Phase();
    return tracker.Phase() == 1 ? kPhases : tracker.Phase() - 1;
}

} // namespace

QString TurnStatus(const Tracker& tracker)
{
    const Order& order = tracker.ShownOrder();
    const QString phase = tracker.ShowingPrevious()
        ? QObject::tr("Previous phase order, phase %1").arg(ShownPhase(tracker))
        : QObject::tr("Phase %1").arg(ShownPhase(tracker));
    if (order.empty())
        return QObject::tr("%1: nobody acts.").arg(phase);
    return QObject::tr("%1: %2 act, %3 first.").arg(phase).arg(order.size()).arg(ToQString(order.front()));
}

QString PhaseCaptionName(const Tracker& tracker)
{
    if (tracker.ShowingPrevious())
        return QObject::tr("Previous phase order: %1").arg(ShownPhase(tracker));
    return QObject::tr("Current phase: %1").arg(tracker.Phase());
}

namespace {

void Tell(QWidget* control, QAccessible::Event change)
{
    QAccessibleEvent event(control, change);
    QAccessible::updateAccessibility(&event);
}

} // namespace

void SetAccessibleName(QWidget* control, const QString& name)
{
    if (control->accessibleName() == name)
        return;
    control->setAccessibleName(name);
    Tell(control, QAccessible::NameChanged);
}

void Announce(const QList<QWidget*>& controls, const QString& text)
{
    for (QWidget* control : controls) {
        if (control->accessibleDescription() == text)
            continue;
        control->setAccessibleDescription(text);
        Tell(control, QAccessible::DescriptionChanged);
    }
}

} // namespace orvanel
