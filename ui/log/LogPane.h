// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QDockWidget>

class QListView;

namespace orvanel {

class CombatLogModel;
class Session;

// The board's Log pane: the combat log grouped by turn and phase, newest
// at the bottom and kept in view as entries come, while the list is at its
// bottom (one scrolled up to read an earlier entry stays where it is). Read-only: choosing an
// entry tells its turn and phase, which the board then shows.
class LogPane : public QDockWidget {
    Q_OBJECT

public:
    explicit LogPane(const Session& session, QWidget* parent = nullptr);

signals:
    void entryChosen(int turn, int phase);

private:
    CombatLogModel* model_;
    QListView* list_;
    // Whether the list is at its bottom, and so kept there as entries come.
    bool following_ = true;
};

} // namespace orvanel
