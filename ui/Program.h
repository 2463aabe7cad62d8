// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "core/Random.h"
#include "ui/AboutBox.h"
#include "ui/AddCharacterDialog.h"
#include "ui/CharacterEditor.h"
#include "ui/EditCharactersDialog.h"
#include "ui/MainWindow.h"
#include "ui/TurnChartWindow.h"

#include <memory>

namespace orvanel {

// The program's windows, created once each in this order: the main window
// (whose creation starts the tracker and loads the command line's roster),
// then the dialogs, which live hidden until the end. The Turn Chart is made
// when it is first asked for, since few turns need it and start-up should
// not pay for it. The constructor and turnChart() are the one place where the
// windows are wired to each other.
struct Program {
    explicit Program(const std::vector<std::string>& arguments, std::unique_ptr<RandomSource> random = nullptr);

    TurnChartWindow& turnChart();

    MainWindow mainWindow;
    AddCharacterDialog addCharacter;
    EditCharactersDialog editCharacters;
    CharacterEditor characterEditor;
    AboutBox about;

private:
    std::unique_ptr<TurnChartWindow> turnChart_;
};

} // namespace orvanel
