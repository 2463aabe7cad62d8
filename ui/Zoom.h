// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace orvanel {

// Ctrl++, Ctrl+− and Ctrl+0 for a window whose text can grow: each step is
// 15% more or less, from 4 steps down to 8 up, remembered under key. apply
// gets the factor at once and at every step.
void AddZoom(QWidget* window, const QString& key, const std::function<void(double factor)>& apply);

} // namespace orvanel
