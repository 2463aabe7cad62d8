// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "ui/main/Program.h"

#include "core/Random.h"
#include "files/CommandLine.h"
#include "session/Journal.h"
#include "session/PlayersShare.h"
#include "ui/dialogs/Modal.h"
#include "ui/main/Restore.h"
#include "ui/speech/Announce.h"

#include <QCoreApplication>

namespace orvanel {

namespace {

// This unit's texts, in a translation context of their own.
class Words {
    Q_DECLARE_TR_FUNCTIONS(Program)
};

} // namespace

Program::Program(const std::vector<std::string>& arguments, std::unique_ptr<RandomSource> random,
    const std::optional<FileName>& journalFolder)
    : session(std::move(random))
    , mainWindow(session)
    , carry(new CarryCommands(session, &mainWindow))
{
    mainWindow.addContextActions(carry->all());
    // The command line is read here alone: the main window is handed the
    // file it names.
    const std::optional<FileName> roster = rosterArgument(arguments);
    // What saves of it killed part way left beside it goes.
    if (roster)
        removeStaleTemporaries(*roster);
    QObject::connect(&mainWindow, &MainWindow::turnChartRequested, &mainWindow, [this] { turnChart().open(); });
    QObject::connect(&mainWindow, &MainWindow::playersViewRequested, &mainWindow, [this] {
        playersView().open();
        // Opened without the focus: what the players now see is said where
        // the user is.
        Announcer::active(&mainWindow)->say(playersSeeSentence(session));
    });
    QObject::connect(
        &mainWindow, &MainWindow::addCharacterRequested, &mainWindow, [this] { runModal(addCharacter()); });
    QObject::connect(
        &mainWindow, &MainWindow::editCharactersRequested, &mainWindow, [this] { runModal(editCharacters()); });
    QObject::connect(&mainWindow, &MainWindow::aboutRequested, &mainWindow, [this] { runModal(about()); });
    shareAction_ = new QAction(Words::tr("Share with Players\u2026"), &mainWindow);
    shareAction_->setObjectName(QStringLiteral("shareAction"));
    QObject::connect(shareAction_, &QAction::triggered, &mainWindow, [this] { shareDialog().open(); });
    mainWindow.start(roster);
    if (!journalFolder)
        return;
    shelf_ = std::make_unique<JournalShelf>(*journalFolder);
    // A roster named at start is loaded as asked, with nothing offered.
    if (!roster)
        offerJournals(&mainWindow, session, *shelf_);
    journal_ = std::make_unique<SessionJournal>(session, *shelf_, SessionJournal::Threading::Own);
    QObject::connect(journal_.get(), &SessionJournal::failed, &mainWindow,
        [this](const QString& message) { showError(&mainWindow, message); });
    QObject::connect(&mainWindow, &MainWindow::closing, journal_.get(), &SessionJournal::end);
}

Program::~Program()
{
    // Every device cut off before the windows go.
    shareDialog_.reset();
    share_.reset();
}

TurnChartWindow& Program::turnChart()
{
    if (!turnChart_) {
        turnChart_ = std::make_unique<TurnChartWindow>(session, &mainWindow);
        // Closing the board takes the user back to the main window, not to
        // whichever window stood behind it.
        QObject::connect(turnChart_.get(), &TurnChartWindow::closed, &mainWindow, [this] {
            mainWindow.raise();
            mainWindow.activateWindow();
        });
        // The program's keys work while the chart has the focus, too.
        turnChart_->addCommands(mainWindow.commandActions());
        turnChart_->addSharing(shareAction_);
        turnChart_->addFileCommands(carry->all());
        if (playersView_)
            playersView_->addKeys(turnChart_->combatActions());
    }
    return *turnChart_;
}

AddCharacterDialog& Program::addCharacter()
{
    if (!addCharacter_)
        addCharacter_ = std::make_unique<AddCharacterDialog>(session, &mainWindow);
    return *addCharacter_;
}

EditCharactersDialog& Program::editCharacters()
{
    if (!editCharacters_) {
        editCharacters_ = std::make_unique<EditCharactersDialog>(session, &mainWindow);
        // The editor of one character opens from the list, and gives the
        // list back what was edited.
        QObject::connect(editCharacters_.get(), &EditCharactersDialog::editRequested, editCharacters_.get(),
            [this](const QString& name, std::int32_t speed, std::int32_t dexterity) {
                characterEditor().edit(name, speed, dexterity);
            });
    }
    return *editCharacters_;
}

CharacterEditor& Program::characterEditor()
{
    if (!characterEditor_) {
        EditCharactersDialog& list = editCharacters();
        characterEditor_ = std::make_unique<CharacterEditor>(&list);
        QObject::connect(
            characterEditor_.get(), &CharacterEditor::characterEdited, &list, &EditCharactersDialog::applyEdit);
    }
    return *characterEditor_;
}

AboutBox& Program::about()
{
    if (!about_)
        about_ = std::make_unique<AboutBox>(&mainWindow);
    return *about_;
}

PlayersView& Program::playersView()
{
    // Made on first use, as the chart is.
    if (!playersView_) {
        playersView_ = std::make_unique<PlayersView>(session, &mainWindow);
        playersView_->addSharing(shareAction_);
        // Should it get the focus, the keys work there as on the board.
        playersView_->addKeys(mainWindow.commandActions().all());
        if (turnChart_)
            playersView_->addKeys(turnChart_->combatActions());
    }
    return *playersView_;
}

PlayersShare& Program::share()
{
    // Off until started; it stops with the program.
    if (!share_)
        share_ = std::make_unique<PlayersShare>(session);
    return *share_;
}

ShareDialog& Program::shareDialog()
{
    if (!shareDialog_)
        shareDialog_ = std::make_unique<ShareDialog>(share(), &mainWindow);
    return *shareDialog_;
}

} // namespace orvanel
