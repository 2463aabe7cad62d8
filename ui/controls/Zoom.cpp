// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "ui/controls/Zoom.h"

#include "files/Settings.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeySequence>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace orvanel {

namespace {

// This unit's texts, in a translation context of their own.
class Words {
    Q_DECLARE_TR_FUNCTIONS(Zoom)
};

} // namespace

ZoomActions addZoom(QWidget* window, Setting setting, const std::function<void(double factor)>& apply)
{
    static constexpr int kFewest = -4;
    static constexpr int kMost = 8;
    const auto set = [setting, apply](int step) {
        step = std::clamp(step, kFewest, kMost);
        Settings::user().setValue(setting, QString::number(step));
        apply(std::pow(1.15, step));
    };
    const auto current = [setting] { return Settings::user().value(setting).toInt(); };
    // The desktop's own keys and ours, each once: a key bound twice in one
    // window is ambiguous to Qt, which then triggers neither binding.
    const auto keys = [](QKeySequence::StandardKey standard, const QKeySequence& ours) {
        QList<QKeySequence> all = QKeySequence::keyBindings(standard);
        if (!all.contains(ours))
            all << ours;
        return all;
    };
    // Named in a menu, not only by its key.
    const auto add = [&](const QString& text, const QString& name, const QList<QKeySequence>& shortcuts, int change) {
        auto* action = new QAction(text, window);
        action->setObjectName(name);
        action->setShortcutVisibleInContextMenu(true);
        action->setShortcuts(shortcuts);
        // 0: back to the usual size.
        QObject::connect(
            action, &QAction::triggered, window, [set, current, change] { set(change == 0 ? 0 : current() + change); });
        window->addAction(action);
        return action;
    };
    ZoomActions actions{};
    actions.zoomIn = add(Words::tr("Zoom In"), QStringLiteral("zoomInAction"),
        keys(QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Equal)), 1);
    actions.zoomOut = add(Words::tr("Zoom Out"), QStringLiteral("zoomOutAction"),
        keys(QKeySequence::ZoomOut, QKeySequence(Qt::CTRL | Qt::Key_Minus)), -1);
    actions.actualSize
        = add(Words::tr("Actual Size"), QStringLiteral("zoomResetAction"), {QKeySequence(Qt::CTRL | Qt::Key_0)}, 0);
    apply(std::pow(1.15, std::clamp(current(), kFewest, kMost)));
    return actions;
}

} // namespace orvanel
