// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "core/Combat.h"

#include <QDialog>
#include <QStringList>
#include <string>
#include <vector>

class QRadioButton;
class QSpinBox;
class QWidget;

namespace orvanel {

// What an attack takes off: one box for each counter the characters hit
// carry, all at 0; a negative amount heals. On several targets it offers
// the same to all, or a column of boxes for each target, so that an area
// attack does different amounts to each in one step.
class DamageDialog : public QDialog {
    Q_OBJECT

public:
    // targets: the names of those hit, in order; with two or more the
    // dialog offers a column for each.
    DamageDialog(const QString& who, const std::vector<std::string>& counterNames, QWidget* parent = nullptr,
        const QStringList& targets = {});

    // Whether each target has amounts of its own.
    bool perTarget() const;
    // The amounts given, those of 0 left out: the same to all.
    std::vector<CounterAmount> amounts() const;
    // Each target's, in the order of the targets given.
    std::vector<std::vector<CounterAmount>> amountsEach() const;

private:
    // Counters down the side, a column of boxes for each target.
    void makeColumns(const QStringList& targets);

    std::vector<std::string> names_;
    std::vector<QSpinBox*> boxes_;
    // Counter by counter, target by target.
    std::vector<std::vector<QSpinBox*>> eachBoxes_;
    QRadioButton* eachChoice_ = nullptr;
    QWidget* eachArea_ = nullptr;
};

} // namespace orvanel
