// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "session/Session.h"
#include "ui/board/TurnChartWindow.h"
#include "ui/dialogs/AddCharacterDialog.h"
#include "ui/dialogs/CharacterEditor.h"
#include "ui/dialogs/EditCharactersDialog.h"
#include "ui/main/AboutBox.h"
#include "ui/main/CarryCommands.h"
#include "ui/main/MainWindow.h"
#include "ui/players/PlayersView.h"
#include "ui/players/ShareDialog.h"

#include <memory>
#include <optional>

namespace orvanel {

class JournalShelf;
class PlayersShare;
class RandomSource;
class SessionJournal;

// The session and the program's windows: the session, then the main
// window; the session starts with the command line's roster, which the
// program alone reads and hands the main window. Every other window - the
// Turn Chart, the Players' View and the dialogs - is made when it is first
// asked for and then lives hidden until the end: few turns need each, and
// start-up should not pay for them. The constructor and the accessors below
// are the one place where the windows are wired to each other; each follows
// the session by itself.
struct Program {
    // With a journal folder the session is journaled there, and a start
    // without a roster named offers back what a program gone before left.
    explicit Program(const std::vector<std::string>& arguments, std::unique_ptr<RandomSource> random = nullptr,
        const std::optional<FileName>& journalFolder = std::nullopt);
    ~Program();

    TurnChartWindow& turnChart();
    PlayersView& playersView();
    AddCharacterDialog& addCharacter();
    EditCharactersDialog& editCharacters();
    // The editor of one character, opened from the Edit dialog.
    CharacterEditor& characterEditor();
    AboutBox& about();
    // Sharing the Players' View with the players' phones, and its dialog,
    // opened by the Share with Players action of the board and the view.
    PlayersShare& share();
    ShareDialog& shareDialog();

    Session session;
    MainWindow mainWindow;
    // Add from File, Import and Export Characters, on the main window's
    // order list and in the board's File menu; the main window owns them.
    CarryCommands* carry;

    // Null without a journal folder.
    SessionJournal* journal() const { return journal_.get(); }

private:
    std::unique_ptr<JournalShelf> shelf_;
    std::unique_ptr<SessionJournal> journal_;
    std::unique_ptr<TurnChartWindow> turnChart_;
    std::unique_ptr<PlayersView> playersView_;
    std::unique_ptr<AddCharacterDialog> addCharacter_;
    std::unique_ptr<EditCharactersDialog> editCharacters_;
    std::unique_ptr<CharacterEditor> characterEditor_;
    std::unique_ptr<AboutBox> about_;
    std::unique_ptr<PlayersShare> share_;
    std::unique_ptr<ShareDialog> shareDialog_;
    QAction* shareAction_ = nullptr;
};

} // namespace orvanel
