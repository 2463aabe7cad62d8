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
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <utility>

namespace orvanel {

namespace {

// Puts the state of the combat into sentences and gets a screen reader to speak them. The upper
// functions build text from the tracker or session, for the order shown, its phase caption and who
// is due next. That text reaches the user in two ways: as the name or description of a control, or
// through an Announcer, a tiny widget with the notification role that is hidden and shown again
// for each sentence it speaks.
int ShownPhase(const Tracker& tracker)
{
    if (!tracker.ShowingPrevious())
        return tracker.Phase();
    // The phase before phase 1 is the last one of the turn before, so 1 gives kPhases, while 5
    // gives 4.
    return tracker.Phase() == 1 ? kPhases : tracker.Phase() - 1;
}

} // namespace

// The names must not be empty, as back() needs one; callers check first. With ", then " as last,
// two names give "A, then B" and three give "A, B, then C".
QString SpokenList(const QStringList& names, const QString& last)
{
    if (names.size() == 1)
        return names.front();
    return QStringList(names.begin(), names.end() - 1).join(QStringLiteral(", ")) + last + names.back();
}

QString TurnStatus(const Tracker& tracker)
{
    const Order& order = tracker.ShownOrder();
    const QString phase = tracker.ShowingPrevious()
        ? QObject::tr("Previous phase order, phase %1").arg(ShownPhase(tracker))
        : QObject::tr("Turn %1, phase %2").arg(tracker.Combat().Turn()).arg(ShownPhase(tracker));
    // The whole order when it is short, so that it can be heard through
    // without walking the list; past eight, the first eight and how many more.
    constexpr std::size_t kSpoken = 8;
    QString acting;
    if (order.empty()) {
        acting = QObject::tr("nobody acts");
    } else {
        QStringList names;
        for (std::size_t i = 0; i < std::min(order.size(), kSpoken); ++i)
            names << ToQString(order[i]);
        // With ten acting, eight are named and " and 2 more" follows. Here arg() fills only the
        // tail, so a percent sign in a name is left as it is.
        acting = order.size() > kSpoken
            ? names.join(QStringLiteral(", ")) + QObject::tr(" and %1 more").arg(order.size() - kSpoken)
            : SpokenList(names, QObject::tr(", then "));
    }
    QStringList holders;
    // Who holds is read from the combat as it stands now, so it is left out beside the previous
    // order. One line number picks both the combatant and its roster line.
    if (!tracker.ShowingPrevious()) {
        const Combat& combat = tracker.Combat();
        for (int line = 0; line < combat.Count() && holders.size() <= static_cast<qsizetype>(kSpoken); ++line)
            if (combat.At(line).holding && !combat.At(line).out)
                holders << ToQString(NameOf(tracker.LineAt(line)));
    }
    if (holders.isEmpty())
        return QObject::tr("%1: %2.").arg(phase, acting);
    const QString hold = holders.size() == 1 ? QObject::tr("holds") : QObject::tr("hold");
    // All four texts go in with a single arg() call, so a "%1" inside a name is not taken for a
    // place to fill.
    return QObject::tr("%1: %2; %3 %4.").arg(phase, acting, SpokenList(holders, QObject::tr(" and ")), hold);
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
        // Only the control with the focus is given the text; the others keep their old
        // description. A text equal to the present one is not set again.
        if (control->hasFocus() && control->accessibleDescription() != text)
            control->setAccessibleDescription(text);
    }
}

QString NextDueSentence(const Session& session, const QString& done)
{
    const Tracker& tracker = session.tracker();
    const int next = session.firstDue();
    // A negative line means that nobody is left to act in this phase.
    if (next < 0)
        return QObject::tr("%1; all have acted in phase %2.").arg(done).arg(tracker.Phase());
    return QObject::tr("%1; %2 is next.").arg(done, ToQString(NameOf(tracker.LineAt(next))));
}

namespace {

QAccessibleInterface* NotificationAccessible(const QString& className, QObject* object)
{
    // The widget check makes the cast below valid. For other classes the null result leaves Qt to
    // find an interface elsewhere.
    if (className == QLatin1String(Announcer::staticMetaObject.className()) && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Notification);
    return nullptr;
}

} // namespace

Announcer::Announcer(QWidget* window)
    : QWidget(window)
{
    // A static local runs this once for the whole program, however many announcers are made.
    static const bool installed = [] {
        QAccessible::installFactory(NotificationAccessible);
        return true;
    }();
    Q_UNUSED(installed);
    setObjectName(QStringLiteral("announcer"));
    setGeometry(0, 0, 1, 1);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Starts hidden, so that the first sentence also comes with a change from hidden to shown.
    hide();
}

void Announcer::say(const QString& sentence)
{
    // Once the event at hand is done: a dialog that closed over the window
    // has gone by then, and of several sentences in one event the last says
    // how things are.
    const bool waiting = !pending_.isEmpty();
    // A pending sentence that is not empty also marks that the timer is already set, so a second
    // call only replaces the text.
    pending_ = sentence;
    if (waiting)
        return;
    QTimer::singleShot(0, this, [this] {
        // Hiding first makes show() a real change each time, even when the same sentence is said
        // twice. The exchange empties pending_ before the widget is shown, so a later say() sets a
        // new timer.
        hide();
        setAccessibleName(std::exchange(pending_, QString()));
        show();
    });
}

} // namespace orvanel
