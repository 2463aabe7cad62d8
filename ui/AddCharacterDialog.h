// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "files/Commands.h"
#include "ui/Look.h"

namespace orvanel {

class CharacterForm;
class Tracker;

// The Add Character dialog. Its boxes keep what they held from one opening
// to the next, so a run of similar characters needs only what differs.
class AddCharacterDialog : public CentredDialog {
    Q_OBJECT

public:
    explicit AddCharacterDialog(Tracker& tracker, QWidget* parent = nullptr);

signals:
    // The roster changed so: for the history that undoes it.
    void rosterChanged(const orvanel::RosterChange& change);

private:
    void addCharacter();

    Tracker& tracker_;
    CharacterForm* form_;
};

} // namespace orvanel
