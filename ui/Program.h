// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "session/Session.h"
#include "ui/AboutBox.h"
#include "ui/AddCharacterDialog.h"
#include "ui/CharacterEditor.h"
#include "ui/EditCharactersDialog.h"
#include "ui/MainWindow.h"
#include "ui/PlayersView.h"
#include "ui/TurnChartWindow.h"

#include <memory>

namespace orvanel {

class RandomSource;

// The session and the program's windows, created once each in this order:
// the session, the main window, then the dialogs, which live hidden until
// the end; then the session starts with the command line's roster. The Turn
// Chart is made when it is first asked for, since few turns need it and
// start-up should not pay for it. The constructor and turnChart() are the
// one place where the windows are wired to each other; each follows the
// session by itself.
struct Program {
    explicit Program(const std::vector<std::string>& arguments, std::unique_ptr<RandomSource> random = nullptr);

    TurnChartWindow& turnChart();
    PlayersView& playersView();

    Session session;
    MainWindow mainWindow;
    AddCharacterDialog addCharacter;
    EditCharactersDialog editCharacters;
    CharacterEditor characterEditor;
    AboutBox about;

private:
    std::unique_ptr<TurnChartWindow> turnChart_;
    std::unique_ptr<PlayersView> playersView_;
};

} // namespace orvanel
