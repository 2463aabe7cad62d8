// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "ui/main/FileDialogs.h"

#include "files/Settings.h"
#include "session/RosterEdits.h"
#include "ui/dialogs/Modal.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>

namespace orvanel {

namespace {

// This unit's texts, in a translation context of their own.
class Words {
    Q_DECLARE_TR_FUNCTIONS(FileDialogs)
};

} // namespace

namespace {

QStringList rosterFilters()
{
#ifdef Q_OS_WIN
    return {Words::tr("Orvanel (*.orv)"), Words::tr("All Files (*.*)")};
#else
    // Here "*.*" would hide every name without a dot; "*" is all files.
    return {Words::tr("Orvanel (*.orv)"), Words::tr("All Files (*)")};
#endif
}

QStringList combatFilters()
{
    return {Words::tr("Orvanel combat (*.orvc)"), Words::tr("All Files (*)")};
}

QFileDialog* makeFileDialog(QWidget* parent, QFileDialog::AcceptMode mode, bool combat = false)
{
    auto* dialog = new QFileDialog(parent);
    dialog->setObjectName(
        mode == QFileDialog::AcceptSave ? QStringLiteral("saveDialog") : QStringLiteral("openDialog"));
    dialog->setAcceptMode(mode);
    // Load takes names that do not exist yet: that is how a new roster starts.
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilters(combat ? combatFilters() : rosterFilters());
    if (combat) {
        dialog->setObjectName(
            mode == QFileDialog::AcceptSave ? QStringLiteral("saveCombatDialog") : QStringLiteral("openCombatDialog"));
        dialog->setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        dialog->setWindowTitle(
            mode == QFileDialog::AcceptSave ? Words::tr("Save Combat As") : Words::tr("Open Combat"));
    }
    if (mode == QFileDialog::AcceptSave)
        dialog->setOption(QFileDialog::DontConfirmOverwrite);
    // A first run starts where the dialog starts.
    const QString folder = Settings::user().value(Setting::LastFolder);
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        dialog->setDirectory(folder);
    return dialog;
}

// Shows the dialog with the first filter and the last confirmed name; gives
// the chosen name, or nothing when the user cancelled.
std::optional<QString> askFileName(QFileDialog& dialog, QString& lastName)
{
    dialog.selectNameFilter(dialog.nameFilters().constFirst());
    if (!lastName.isEmpty())
        dialog.selectFile(lastName);
    // A screen reader says where the dialog stands as it opens.
    dialog.setAccessibleDescription(Words::tr("Folder %1.").arg(dialog.directory().absolutePath()));
    if (runModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    lastName = dialog.selectedFiles().constFirst();
    return lastName;
}

} // namespace

FileDialogs::FileDialogs(QWidget* parent)
    : parent_(parent)
{ }

QFileDialog* FileDialogs::openDialog()
{
    if (!openDialog_)
        openDialog_ = makeFileDialog(parent_, QFileDialog::AcceptOpen);
    return openDialog_;
}

QFileDialog* FileDialogs::saveDialog()
{
    if (!saveDialog_)
        saveDialog_ = makeFileDialog(parent_, QFileDialog::AcceptSave);
    return saveDialog_;
}

std::optional<FileName> FileDialogs::askLoad()
{
    return dialogFileName(askFileName(*openDialog(), lastOpened_), FileUse::Load);
}

std::optional<FileName> FileDialogs::askSave()
{
    return dialogFileName(askFileName(*saveDialog(), lastSaved_), FileUse::Save);
}

std::optional<FileName> FileDialogs::askOpenCombat()
{
    if (!openCombatDialog_)
        openCombatDialog_ = makeFileDialog(parent_, QFileDialog::AcceptOpen, true);
    return dialogFileName(askFileName(*openCombatDialog_, lastCombatOpened_), FileUse::Load);
}

std::optional<FileName> FileDialogs::askSaveCombat()
{
    if (!saveCombatDialog_)
        saveCombatDialog_ = makeFileDialog(parent_, QFileDialog::AcceptSave, true);
    return dialogFileName(askFileName(*saveCombatDialog_, lastCombatSaved_), FileUse::Save);
}

void FileDialogs::rememberFolder(const FileName& file)
{
    const QString folder = QFileInfo(displayName(file)).absolutePath();
    Settings::user().setValue(Setting::LastFolder, folder);
    for (QFileDialog* dialog : {openDialog_, saveDialog_, openCombatDialog_, saveCombatDialog_})
        if (dialog)
            dialog->setDirectory(folder);
}

} // namespace orvanel
