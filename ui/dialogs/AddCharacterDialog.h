// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "session/RosterEdits.h"
#include "ui/controls/Look.h"

namespace orvanel {

class CharacterForm;
class Session;

// The Add Character dialog. Its boxes keep what they held from one opening
// to the next, so a run of similar characters needs only what differs.
class AddCharacterDialog : public CentredDialog {
    Q_OBJECT

public:
    explicit AddCharacterDialog(Session& session, QWidget* parent = nullptr);

private:
    Session& session_;
    CharacterForm* form_;
};

} // namespace orvanel
