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
#include <optional>

namespace orvanel {

class JournalShelf;
class RandomSource;
class SessionJournal;

// The session and the program's windows, created once each in this order:
// the session, the main window, then the dialogs, which live hidden until
// the end; then the session starts with the command line's roster, which
// the program alone reads and hands the main window. The Turn Chart is
// made when it is first asked for, since few turns need it and start-up
// should not pay for it. The constructor and turnChart() are the one place
// where the windows are wired to each other; each follows the session by
// itself.
struct Program {
    // With a journal folder the session is journaled there, and a start
    // without a roster named offers back what a program gone before left.
    explicit Program(const std::vector<std::string>& arguments, std::unique_ptr<RandomSource> random = nullptr,
        const std::optional<FileName>& journalFolder = std::nullopt);
    ~Program();

    TurnChartWindow& turnChart();
    PlayersView& playersView();

    Session session;
    MainWindow mainWindow;
    AddCharacterDialog addCharacter;
    EditCharactersDialog editCharacters;
    CharacterEditor characterEditor;
    AboutBox about;

    // Null without a journal folder.
    SessionJournal* journal() const { return journal_.get(); }

private:
    std::unique_ptr<JournalShelf> shelf_;
    std::unique_ptr<SessionJournal> journal_;
    std::unique_ptr<TurnChartWindow> turnChart_;
    std::unique_ptr<PlayersView> playersView_;
};

} // namespace orvanel
