// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "ui/main/CarryCommands.h"

#include "core/Tracker.h"
#include "session/Carry.h"
#include "session/RosterEdits.h"
#include "session/Session.h"
#include "ui/dialogs/CarryDialog.h"
#include "ui/dialogs/Modal.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace orvanel {

namespace {

// This unit's texts, in a translation context of their own.
class Words {
    // Gives listFilters(), a free function, a tr() to call. Its context is the bare name written
    // here, while tr() in the members uses the class's name with its namespace.
    Q_DECLARE_TR_FUNCTIONS(CarryCommands)
};

} // namespace

namespace {

QStringList listFilters()
{
    return {Words::tr("Comma separated values (*.csv)"), Words::tr("All Files (*)")};
}

} // namespace

// The window is both the parent, which deletes this object with it, and the fallback that dialogs
// open over. The session is only referred to and has to outlive the commands.
CarryCommands::CarryCommands(Session& session, QWidget* window)
    : QObject(window)
    , session_(session)
    , window_(window)
{
    createActions();
}

void CarryCommands::createActions()
{
    addFromFile_ = new QAction(tr("Add from &File\u2026"), this);
    addFromFile_->setObjectName(QStringLiteral("addFromFileAction"));
    import_ = new QAction(tr("&Import\u2026"), this);
    import_->setObjectName(QStringLiteral("importAction"));
    export_ = new QAction(tr("&Export Characters\u2026"), this);
    export_->setObjectName(QStringLiteral("exportCharactersAction"));
    // over() is asked at each trigger, not once here, so guard() gets the window active at that
    // moment.
    connect(addFromFile_, &QAction::triggered, this, [this] { guard(over(), [this] { addFrom(false); }); });
    connect(import_, &QAction::triggered, this, [this] { guard(over(), [this] { addFrom(true); }); });
    connect(export_, &QAction::triggered, this, [this] { guard(over(), [this] { exportAll(); }); });
}

QWidget* CarryCommands::over() const
{
    // Null while no window of the program has the focus.
    QWidget* active = QApplication::activeWindow();
    return active ? active : window_;
}

// The dialog is made on the first call and kept through the caller's pointer, so `save`, `title`
// and `filters` count only then: a pointer has to be passed with the same ones each time.
std::optional<FileName> CarryCommands::ask(
    QWidget* from, QFileDialog*& dialog, bool save, const QString& title, const QStringList& filters)
{
    if (!dialog) {
        dialog = new QFileDialog(window_);
        dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dialog->setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        dialog->setNameFilters(filters);
        dialog->setWindowTitle(title);
        // A name typed as "party" becomes "party.csv"; one that has a suffix keeps it.
        if (save)
            dialog->setDefaultSuffix(QStringLiteral("csv"));
    }
    // The flags are passed along because setParent() with a parent alone resets them, and the
    // dialog would no longer be a window of its own.
    dialog->setParent(from, dialog->windowFlags());
    if (runModal(*dialog) != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return std::nullopt;
    return dialogFileName(dialog->selectedFiles().constFirst(), save ? FileUse::Save : FileUse::Load);
}

// With `list` true this is Import, else Add from File. The session is not changed until the
// preview is accepted, so cancelling either dialog leaves the roster as it was.
void CarryCommands::addFrom(bool list)
{
    // Both dialogs over the window the command came from, which the user
    // is back in once they close.
    QWidget* from = over();
    const auto name = list ? ask(from, importDialog_, false, tr("Import"), listFilters())
                           : ask(from, fromDialog_, false, tr("Add from File"),
                               {tr("Orvanel rosters and combats (*.orv *.orvc)"), tr("All Files (*)")});
    if (!name)
        return;
    CharacterOffer offer = list ? readCharacterCsv(*name) : readCharacterSource(*name);
    // The second argument is the number of lines still free: were the limit 100 and the roster at
    // 97 lines, it would be 3.
    keepRoom(offer, Tracker::kMaxLines - session_.tracker().lineCount());
    CarryDialog preview(list ? CarryDialog::Kind::Import : CarryDialog::Kind::AddFromFile,
        QFileInfo(displayName(*name)).fileName(), std::move(offer), from);
    if (runModal(preview) != QDialog::Accepted)
        return;
    session_.addCharacters(preview.chosen());
}

void CarryCommands::exportAll()
{
    QWidget* from = over();
    const auto name = ask(from, exportDialog_, true, tr("Export Characters"), listFilters());
    if (!name)
        return;
    int skipped = 0;
    const std::vector<Carried> characters = carriedCharacters(session_.tracker(), &skipped);
    // This trouble comes back as a value instead of being thrown, and is thrown below into the
    // guard() around the command.
    const auto unsynced = writeCharacterCsv(*name, characters);
    if (unsynced)
        throw *unsynced;
    // Told only once the list is written; %n takes the count, so 3 skipped reads "without 3
    // lines".
    if (skipped > 0)
        showError(
            from, tr("The list was written without %n lines whose Speed or Dexterity does not read", nullptr, skipped));
}

} // namespace orvanel
