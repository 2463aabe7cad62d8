// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "ui/controls/CommandActions.h"

#include "session/History.h"

#include <QCoreApplication>
#include <QPushButton>

namespace orvanel {

namespace {

// This unit's texts, in a translation context of their own.
class Words {
    Q_DECLARE_TR_FUNCTIONS(CommandActions)
};

} // namespace

namespace {

// The standard keys of a command, then any the program has always had.
QList<QKeySequence> keys(QKeySequence::StandardKey standard, const QList<QKeySequence>& more)
{
    QList<QKeySequence> keys = QKeySequence::keyBindings(standard);
    for (const QKeySequence& key : more)
        if (!keys.contains(key))
            keys << key;
    return keys;
}

} // namespace

QList<QAction*> CommandActions::all() const
{
    return {load, save, exit, about, turnChart, playersView, saveCombat, saveCombatAs, openCombat, firstDueActed, undo,
        redo, whosUp, playersSee, nothingToUndo, nothingToRedo};
}

CommandActions makeCommandActions(QWidget* window, const CommandButtons& buttons, History* history)
{
    const auto add = [window](QAction* action, const QString& name, const QList<QKeySequence>& keys) {
        action->setObjectName(name);
        action->setShortcuts(keys);
        window->addAction(action);
        return action;
    };
    // Each presses its button, whose tooltip shows the key.
    const auto pressing = [&](QPushButton* button, const QString& text, const QString& name,
                              QKeySequence::StandardKey standard, const QKeySequence& usual) {
        QAction* action = add(new QAction(text, window), name, keys(standard, {usual}));
        QObject::connect(action, &QAction::triggered, button, &QPushButton::click);
        button->setToolTip(Words::tr("%1 (%2)").arg(text, action->shortcut().toString(QKeySequence::NativeText)));
        return action;
    };
    // The menu entry shows its key; the key works anywhere in the window.
    const auto entry = [&](const QString& text, const QString& name, const QKeySequence& key) {
        auto* action = new QAction(text, window);
        action->setShortcutVisibleInContextMenu(true);
        return add(action, name, {key});
    };
    CommandActions actions;
    actions.load = pressing(buttons.load, Words::tr("Load"), QStringLiteral("loadAction"), QKeySequence::Open,
        QKeySequence(Qt::CTRL | Qt::Key_O));
    actions.save = pressing(buttons.save, Words::tr("Save"), QStringLiteral("saveAction"), QKeySequence::Save,
        QKeySequence(Qt::CTRL | Qt::Key_S));
    actions.exit = pressing(buttons.exit, Words::tr("Exit"), QStringLiteral("exitAction"), QKeySequence::Quit,
        QKeySequence(Qt::CTRL | Qt::Key_Q));
    actions.about = pressing(buttons.about, Words::tr("About"), QStringLiteral("aboutAction"),
        QKeySequence::HelpContents, QKeySequence(Qt::Key_F1));
    actions.turnChart
        = entry(Words::tr("Turn Chart\u2026"), QStringLiteral("turnChartAction"), QKeySequence(Qt::CTRL | Qt::Key_T));
    actions.playersView = entry(Words::tr("Players' View\u2026"), QStringLiteral("playersViewAction"),
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
    // A combat kept as a file of its own; Save Combat As and Open Combat
    // have Save's and Load's keys with Shift, Save Combat C for the combat,
    // which no other command of any window takes.
    actions.saveCombat = entry(
        Words::tr("Save Combat"), QStringLiteral("saveCombatAction"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    actions.saveCombatAs = entry(Words::tr("Save Combat As\u2026"), QStringLiteral("saveCombatAsAction"),
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    actions.openCombat = entry(Words::tr("Open Combat\u2026"), QStringLiteral("openCombatAction"),
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
    // A phase runs as: this key for each who acts, then Next Phase.
    actions.firstDueActed = add(new QAction(Words::tr("First Due Acted"), window),
        QStringLiteral("firstDueActedAction"), {QKeySequence(Qt::CTRL | Qt::Key_D)});
    actions.undo = add(history->createUndoAction(window), QStringLiteral("undoAction"),
        keys(QKeySequence::Undo, {QKeySequence(Qt::CTRL | Qt::Key_Z)}));
    actions.redo = add(history->createRedoAction(window), QStringLiteral("redoAction"),
        keys(QKeySequence::Redo, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)}));
    actions.whosUp = entry(Words::tr("Who's Up"), QStringLiteral("whosUpAction"), QKeySequence(Qt::CTRL | Qt::Key_U));
    actions.playersSee = entry(Words::tr("What the Players See"), QStringLiteral("playersSeeAction"),
        QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_P));
    // Enabled just while their step is not: one action to a key at a time.
    const auto nothing = [&](QAction* step, const QString& name) {
        QAction* action = add(new QAction(window), name, step->shortcuts());
        action->setEnabled(!step->isEnabled());
        QObject::connect(
            step, &QAction::enabledChanged, action, [action](bool enabled) { action->setEnabled(!enabled); });
        return action;
    };
    actions.nothingToUndo = nothing(actions.undo, QStringLiteral("nothingToUndoAction"));
    actions.nothingToRedo = nothing(actions.redo, QStringLiteral("nothingToRedoAction"));
    return actions;
}

} // namespace orvanel
