// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "ui/speech/BoardFocus.h"

#include <QAbstractItemView>
#include <QAccessible>

namespace orvanel {

namespace {

const QObject* quiet = nullptr; // the view whose focus is not told now
QAccessible::UpdateHandler passOn = nullptr;

void update(QAccessibleEvent* event)
{
    // Only focus events raised on the quiet view are dropped; its other events still go on.
    if (event->type() == QAccessible::Focus && quiet && event->object() == quiet)
        return;
    if (passOn) {
        passOn(event);
        return;
    }
    // No handler before ours: the platform's own path, ours put back after.
    QAccessible::installUpdateHandler(nullptr);
    // updateAccessibility calls whichever handler is installed, so with ours still in place this
    // would recurse without end.
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(&update);
}

void installOnce()
{
    // The static runs this once: a second install would return update itself as the previous
    // handler, and passOn would call it forever.
    static const bool installed = [] {
        passOn = QAccessible::installUpdateHandler(&update);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace

QuietFocus::QuietFocus(const QObject* view)
    : before_(quiet)
{
    installOnce();
    quiet = view;
}

QuietFocus::~QuietFocus()
{
    // Guards must end in reverse order: with B opened inside A, B's end makes A's view quiet
    // again.
    quiet = before_;
}

void tellCurrentCell(QAbstractItemView* view)
{
    const QModelIndex current = view->currentIndex();
    if (!current.isValid() || !view->hasFocus() || !QAccessible::isActive())
        return;
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(view);
    QAccessibleTableInterface* cells = table ? table->tableInterface() : nullptr;
    QAccessibleInterface* cell = cells ? cells->cellAt(current.row(), current.column()) : nullptr;
    // Null also when the view offers no table interface; nothing is told then.
    if (!cell)
        return;
    QAccessibleEvent event(cell, QAccessible::Focus);
    QAccessible::updateAccessibility(&event);
}

} // namespace orvanel
