// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "ui/CommandActions.h"

#include "session/History.h"

#include <QPushButton>

namespace orvanel {

namespace {

// The standard keys of a command, then any the program has always had.
QList<QKeySequence> Keys(QKeySequence::StandardKey standard, const QList<QKeySequence>& more)
{
    // The platform's own keys come first, so shortcut(), which gives the first key, names the one
    // usual there. A key already in the list is not added twice: where Open is Ctrl+O, the result
    // holds it once.
    QList<QKeySequence> keys = QKeySequence::keyBindings(standard);
    for (const QKeySequence& key : more)
        if (!keys.contains(key))
            keys << key;
    return keys;
}

} // namespace

// The four buttons and the history are used without a check, so none may be null. The actions come
// back in the order they are made here, each with an object name to find it by.
QList<QAction*> MakeCommandActions(QWidget* window, const CommandButtons& buttons, History* history)
{
    QList<QAction*> actions;
    const auto add = [&](QAction* action, const QString& name, const QList<QKeySequence>& keys) {
        action->setObjectName(name);
        action->setShortcuts(keys);
        // A shortcut works only once its action belongs to a widget; without this the keys would
        // do nothing.
        window->addAction(action);
        actions << action;
    };
    // Each row pairs a button with its command. The last key is there for platforms that bind
    // nothing to the standard one.
    const struct {
        QPushButton* button;
        QString text;
        QString name;
        QKeySequence::StandardKey keys;
        QKeySequence usual;
    } commands[] = {{buttons.load, QObject::tr("Load"), QStringLiteral("loadAction"), QKeySequence::Open,
                        QKeySequence(Qt::CTRL | Qt::Key_O)},
        {buttons.save, QObject::tr("Save"), QStringLiteral("saveAction"), QKeySequence::Save,
            QKeySequence(Qt::CTRL | Qt::Key_S)},
        {buttons.exit, QObject::tr("Exit"), QStringLiteral("exitAction"), QKeySequence::Quit,
            QKeySequence(Qt::CTRL | Qt::Key_Q)},
        {buttons.about, QObject::tr("About"), QStringLiteral("aboutAction"), QKeySequence::HelpContents,
            QKeySequence(Qt::Key_F1)}};
    for (const auto& command : commands) {
        auto* action = new QAction(command.text, window);
        add(action, command.name, Keys(command.keys, {command.usual}));
        // The key goes through the button's click(), so it does just what the button does, and
        // nothing while the button is disabled.
        QObject::connect(action, &QAction::triggered, command.button, &QPushButton::click);
        // Must follow add(), which sets the shortcut read here; the tip then reads, for example,
        // "Save (Ctrl+S)".
        command.button->setToolTip(command.text + QStringLiteral(" (")
            + action->shortcut().toString(QKeySequence::NativeText) + QStringLiteral(")"));
    }
    // The menu entry shows its key; the key works anywhere in the window.
    auto* chart = new QAction(QObject::tr("Turn Chart\u2026"), window);
    chart->setShortcutVisibleInContextMenu(true);
    // From here to First Due Acted the actions have no button, and nothing is connected to them in
    // this function.
    add(chart, QStringLiteral("turnChartAction"), {QKeySequence(Qt::CTRL | Qt::Key_T)});
    auto* players = new QAction(QObject::tr("Players' View\u2026"), window);
    players->setShortcutVisibleInContextMenu(true);
    add(players, QStringLiteral("playersViewAction"), {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P)});
    // A combat kept as a file of its own; the keys are Save's and Load's
    // with Shift.
    auto* saveCombat = new QAction(QObject::tr("Save Combat As\u2026"), window);
    saveCombat->setShortcutVisibleInContextMenu(true);
    add(saveCombat, QStringLiteral("saveCombatAction"), {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)});
    auto* openCombat = new QAction(QObject::tr("Open Combat\u2026"), window);
    openCombat->setShortcutVisibleInContextMenu(true);
    add(openCombat, QStringLiteral("openCombatAction"), {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O)});
    // A phase runs as: this key for each who acts, then Next Phase.
    add(new QAction(QObject::tr("First Due Acted"), window), QStringLiteral("firstDueActedAction"),
        {QKeySequence(Qt::CTRL | Qt::Key_D)});
    // The history makes these two itself, so they get only a name and keys here.
    add(history->createUndoAction(window), QStringLiteral("undoAction"),
        Keys(QKeySequence::Undo, {QKeySequence(Qt::CTRL | Qt::Key_Z)}));
    // Both common redo keys are given, so each works whichever one the platform prefers.
    add(history->createRedoAction(window), QStringLiteral("redoAction"),
        Keys(QKeySequence::Redo, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)}));
    return actions;
}

} // namespace orvanel
