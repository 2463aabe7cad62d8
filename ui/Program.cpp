// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "ui/Program.h"

#include "core/Random.h"
#include "ui/Modal.h"

namespace orvanel {

// Wires the main window's requests to the dialogs and sends the dialogs' results back to it. A
// request runs its dialog through RunModal; an edit goes from editCharacters to characterEditor
// and returns through applyEdit; a roster change from either dialog ends in recordChange. The main
// window is built first, because the two roster dialogs take its tracker.
Program::Program(const std::vector<std::string>& arguments, std::unique_ptr<RandomSource> random)
    : mainWindow(arguments, std::move(random))
    , addCharacter(mainWindow.tracker(), &mainWindow)
    , editCharacters(mainWindow.tracker(), &mainWindow)
    , characterEditor(&editCharacters)
    , about(&mainWindow)
{
    QObject::connect(&mainWindow, &MainWindow::turnChartRequested, &mainWindow, [this] { turnChart().open(); });
    QObject::connect(
        &mainWindow, &MainWindow::addCharacterRequested, &addCharacter, [this] { RunModal(addCharacter); });
    QObject::connect(
        &mainWindow, &MainWindow::editCharactersRequested, &editCharacters, [this] { RunModal(editCharacters); });
    QObject::connect(&mainWindow, &MainWindow::aboutRequested, &about, [this] { RunModal(about); });
    QObject::connect(&editCharacters, &EditCharactersDialog::editRequested, &characterEditor, &CharacterEditor::edit);
    QObject::connect(
        &characterEditor, &CharacterEditor::characterEdited, &editCharacters, &EditCharactersDialog::applyEdit);
    QObject::connect(&addCharacter, &AddCharacterDialog::rosterChanged, &mainWindow, &MainWindow::recordChange);
    QObject::connect(&editCharacters, &EditCharactersDialog::rosterChanged, &mainWindow, &MainWindow::recordChange);
}

TurnChartWindow& Program::turnChart()
{
    if (!turnChart_) {
        turnChart_ = std::make_unique<TurnChartWindow>(mainWindow.tracker(), &mainWindow);
        // Made once, with the window: connected on each call instead, turnChanged would run
        // follow() once more for every time the chart had been asked for.
        QObject::connect(&mainWindow, &MainWindow::turnChanged, turnChart_.get(), &TurnChartWindow::follow);
    }
    return *turnChart_;
}

} // namespace orvanel
