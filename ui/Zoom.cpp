// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "ui/Zoom.h"

#include "files/Settings.h"

#include <QAction>
#include <QKeySequence>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace orvanel {

void AddZoom(QWidget* window, const QString& key, const std::function<void(double factor)>& apply)
{
    static constexpr int kFewest = -4;
    static constexpr int kMost = 8;
    const auto set = [key, apply](int step) {
        step = std::clamp(step, kFewest, kMost);
        Settings::User().setValue(key, QString::number(step));
        apply(std::pow(1.15, step));
    };
    const auto current = [key] { return Settings::User().value(key).toInt(); };
    // The desktop's own keys and ours, each once: a key bound twice in one
    // window is ambiguous to Qt, which then triggers neither binding.
    const auto keys = [](QKeySequence::StandardKey standard, const QKeySequence& ours) {
        QList<QKeySequence> all = QKeySequence::keyBindings(standard);
        if (!all.contains(ours))
            all << ours;
        return all;
    };
    const struct {
        const char* name;
        QList<QKeySequence> keys;
        int change; // 0: back to the usual size
    } steps[] = {{"zoomInAction", keys(QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Equal)), 1},
        {"zoomOutAction", keys(QKeySequence::ZoomOut, QKeySequence(Qt::CTRL | Qt::Key_Minus)), -1},
        {"zoomResetAction", {QKeySequence(Qt::CTRL | Qt::Key_0)}, 0}};
    for (const auto& step : steps) {
        auto* action = new QAction(window);
        action->setObjectName(QString::fromLatin1(step.name));
        // Named in a menu, not only by its key.
        action->setText(step.change > 0 ? QObject::tr("Zoom In")
                : step.change < 0       ? QObject::tr("Zoom Out")
                                        : QObject::tr("Actual Size"));
        action->setShortcutVisibleInContextMenu(true);
        action->setShortcuts(step.keys);
        const int change = step.change;
        QObject::connect(
            action, &QAction::triggered, window, [set, current, change] { set(change == 0 ? 0 : current() + change); });
        window->addAction(action);
    }
    apply(std::pow(1.15, std::clamp(current(), kFewest, kMost)));
}

} // namespace orvanel
