// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

// What a plain Qt program does to show a list of names: a list view of rows
// of one size over the least list model there is, in a window the size of
// the main window, refilled by a reset of its model. A window step's floor
// is the core's step on a bare tracker in the program's state and this list
// refilled with the order the tracker then shows, laid out and painted.
#include "core/Tracker.h"
#include "session/RosterEdits.h"
#include "session/Session.h"

#include <QAbstractListModel>
#include <QLabel>
#include <QListView>
#include <QWidget>

#include <memory>

namespace orvanel::bench {

// An order's names read in place, as a plain program would hold them.
class PlainNames : public QAbstractListModel {
public:
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // Asked for every row as a reset list is laid out: answered directly,
    // as a list model that cares does.
    QModelIndex index(int row, int column = 0, const QModelIndex& parent = {}) const override;
    // The list shows this order from now on: one reset, the cheapest
    // refill there is.
    void refill(const Order& order);
    const Order* order() const { return order_; }

private:
    const Order* order_ = nullptr;
    int rows_ = 0;
};

class PlainWindow : public QWidget {
public:
    PlainWindow();
    // The order the tracker shows, and its caption above it.
    void follow(const Tracker& tracker);
    // One row's mark changed: the row painted again where it is, the
    // least a list view can do for it.
    void changed(int row);
    const PlainNames& names() const { return names_; }
    QListView& list() { return *list_; }

private:
    PlainNames names_;
    QLabel* caption_;
    QListView* list_;
};

// A bare tracker in the state of the one given: the same roster, phase and
// orders built, ties drawn from the same seed.
std::unique_ptr<Tracker> bareTracker(const Tracker& shown);

// A roster command through the session, and the same change on a bare
// tracker, at the same line (Add puts a "Newcomer" in; Make Edit turns the
// line into "Edited").
enum Command { Add, Delete, Edit };
void doCommand(Session& session, Command command, int line);
RosterChange doBare(Tracker& bare, Command command, int line);

} // namespace orvanel::bench
