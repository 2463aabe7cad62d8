// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "files/Settings.h"

#include <functional>

class QAction;
class QWidget;

namespace orvanel {

// The window's zoom commands, for its menus.
struct ZoomActions {
    QAction* zoomIn;
    QAction* zoomOut;
    QAction* actualSize;
};

// Ctrl++, Ctrl+− and Ctrl+0 for a window whose text can grow: each step is
// 15% more or less, from 4 steps down to 8 up, remembered under setting.
// apply gets the factor at once and at every step.
ZoomActions addZoom(QWidget* window, Setting setting, const std::function<void(double factor)>& apply);

} // namespace orvanel
