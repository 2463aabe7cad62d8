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
// then the dialogs, which live hidden until the end. The constructor is the
// one place where the windows are wired to each other.
struct Program {
    explicit Program(const std::vector<std::string>& arguments, std::unique_ptr<RandomSource> random = nullptr);

    MainWindow mainWindow;
    AddCharacterDialog addCharacter;
    EditCharactersDialog editCharacters;
    CharacterEditor characterEditor;
    AboutBox about;
    TurnChartWindow turnChart;
};

} // namespace orvanel
