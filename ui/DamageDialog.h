// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "core/Combat.h"

#include <QDialog>
#include <string>
#include <vector>

class QSpinBox;

namespace orvanel {

// What an attack takes off: one box for each counter the characters hit
// carry, all at 0; a negative amount heals.
class DamageDialog : public QDialog {
    Q_OBJECT

public:
    DamageDialog(const QString& who, const std::vector<std::string>& counterNames, QWidget* parent = nullptr);

    // The amounts given, those of 0 left out.
    std::vector<CounterAmount> amounts() const;

private:
    std::vector<std::string> names_;
    std::vector<QSpinBox*> boxes_;
};

} // namespace orvanel
