// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "ui/Announce.h"

#include "core/RosterLine.h"
#include "core/SpeedChart.h"
#include "core/Tracker.h"
#include "files/Text.h"
#include "session/Session.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QList>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <utility>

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

void SetAccessibleName(QWidget* control, const QString& name)
{
    // Qt tells assistive technology of the change itself.
    if (control->accessibleName() != name)
        control->setAccessibleName(name);
}

void Announce(const QList<QWidget*>& controls, const QString& text)
{
    // Setting a description tells assistive technology of the change.
    for (QWidget* control : controls) {
        if (control->hasFocus() && control->accessibleDescription() != text)
            control->setAccessibleDescription(text);
    }
}

QString NextDueSentence(const Session& session, const QString& done)
{
    const Tracker& tracker = session.tracker();
    const int next = session.firstDue();
    if (next < 0)
        return QObject::tr("%1; all have acted in phase %2.").arg(done).arg(tracker.Phase());
    return QObject::tr("%1; %2 is next.").arg(done, ToQString(NameOf(tracker.LineAt(next))));
}

namespace {

QAccessibleInterface* NotificationAccessible(const QString& className, QObject* object)
{
    if (className == QLatin1String(Announcer::staticMetaObject.className()) && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Notification);
    return nullptr;
}

} // namespace

Announcer::Announcer(QWidget* window)
    : QWidget(window)
{
    static const bool installed = [] {
        QAccessible::installFactory(NotificationAccessible);
        return true;
    }();
    Q_UNUSED(installed);
    setObjectName(QStringLiteral("announcer"));
    setGeometry(0, 0, 1, 1);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

void Announcer::say(const QString& sentence)
{
    // Once the event at hand is done: a dialog that closed over the window
    // has gone by then, and of several sentences in one event the last says
    // how things are.
    const bool waiting = !pending_.isEmpty();
    pending_ = sentence;
    if (waiting)
        return;
    QTimer::singleShot(0, this, [this] {
        hide();
        setAccessibleName(std::exchange(pending_, QString()));
        show();
    });
}

} // namespace orvanel
