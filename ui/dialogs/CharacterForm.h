// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "core/TenStep.h"

#include <QWidget>
#include <cstdint>
#include <string>

class QLabel;

namespace orvanel {

class NameBox;
class NumberBox;

// What the Add Character dialog and the character editor share: the Name
// box and the Speed and Dexterity boxes, each with its x10 button. It covers
// its dialog and places its controls in the dialog's coordinates.
class CharacterForm : public QWidget {
    Q_OBJECT

public:
    struct Layout {
        int nameWidth; // the Name box's width
        int numbersLeft; // where the number boxes start
        TenStep speedStep; // the dialog's x10 rule for Speed
        bool dexterityTyped; // whether the Dexterity box takes typing
        bool nameFirst; // the Name box first in the tab order, or last
    };

    CharacterForm(const Layout& layout, QWidget* dialog);

    std::string rosterName() const; // the name as roster text
    QString nameText() const; // the same as the box shows it
    std::int32_t speed() const;
    std::int32_t dexterity() const;
    void setCharacter(const QString& name, std::int32_t speed, std::int32_t dexterity);

    QWidget* firstInTabOrder() const;
    QWidget* lastInTabOrder() const;

private:
    // A labelled number box, its "x1" label, its x10 button and "x10" label.
    struct NumberRow {
        QString what; // the label, also the accessible name
        QString key; // the start of its controls' object names
        int labelWidth;
        int top; // of the label; the box is below it
        int left; // of the box
        int minValue;
        int maxValue;
        bool typed;
        TenStep step;
    };
    NumberBox* addNumberRow(const NumberRow& row);

    NameBox* nameEdit_;
    NumberBox* speedBox_;
    NumberBox* dexterityBox_;
    bool nameFirst_;
};

} // namespace orvanel
