// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QAction>
#include <QList>

class QPushButton;
class QWidget;

namespace orvanel {

class History;

// The buttons whose commands have keys of their own.
struct CommandButtons {
    QPushButton* load;
    QPushButton* save;
    QPushButton* exit;
    QPushButton* about;
};

// The program's commands as actions of the window, with the platform's
// standard keys (and the usual ones where it has none): Load, Save, Exit
// and About press their buttons, each of which then shows its key in its
// tooltip; Turn Chart (Ctrl+T), Players' View, the combat file's three,
// First Due Acted (Ctrl+D), Who's Up and What the Players See are for the
// window to connect; Undo and Redo
// come from the history, so their text says what they take back ("Undo
// Delete Bea").
struct CommandActions {
    QAction* load = nullptr;
    QAction* save = nullptr;
    QAction* exit = nullptr;
    QAction* about = nullptr;
    QAction* turnChart = nullptr;
    QAction* playersView = nullptr;
    // Save Combat: to the combat's own file, once it has one.
    QAction* saveCombat = nullptr;
    QAction* saveCombatAs = nullptr;
    QAction* openCombat = nullptr;
    QAction* firstDueActed = nullptr;
    QAction* undo = nullptr;
    QAction* redo = nullptr;
    // Who is up now, with the due one's counters (Ctrl+U), and what the
    // players' view shows (Ctrl+Alt+P), said from any window.
    QAction* whosUp = nullptr;
    QAction* playersSee = nullptr;
    // Undo's and Redo's keys while there is nothing to take back or make
    // again, so that the key says so rather than nothing.
    QAction* nothingToUndo = nullptr;
    QAction* nothingToRedo = nullptr;

    // Every one, for another window in which the keys are to work.
    QList<QAction*> all() const;
};

CommandActions makeCommandActions(QWidget* window, const CommandButtons& buttons, History* history);

} // namespace orvanel
