// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "ui/controls/Look.h"

#include <cstdint>

namespace orvanel {

class CharacterForm;

// The character editor: shows one character's name, Speed and Dexterity and
// tells, on Make Edit, what they became. It changes nothing itself.
class CharacterEditor : public CentredDialog {
    Q_OBJECT

public:
    explicit CharacterEditor(QWidget* parent = nullptr);

    // Fills the boxes and the caption ("Editing Character " and the name,
    // shown literally), then shows the editor modally.
    void edit(const QString& name, std::int32_t speed, std::int32_t dexterity);

signals:
    // Make Edit: the character as the boxes now hold it.
    void characterEdited(const QString& name, std::int32_t speed, std::int32_t dexterity);

private:
    CharacterForm* form_;
};

} // namespace orvanel
