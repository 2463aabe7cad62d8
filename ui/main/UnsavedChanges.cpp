// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "ui/main/UnsavedChanges.h"

#include "ui/dialogs/Modal.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>

namespace orvanel {

namespace {

// This unit's texts, in a translation context of their own.
class Words {
    Q_DECLARE_TR_FUNCTIONS(UnsavedChanges)
};

} // namespace

namespace {

// The box's answer by a name of its own: lupdate takes a function whose
// return type is QMessageBox's for one of QMessageBox's members, and finds
// no class of that name.
using Answer = QMessageBox::StandardButton;

} // namespace

Answer askToSaveChanges(QWidget* parent, const FileName& rosterFile)
{
    const QString text = rosterFile.empty()
        ? Words::tr("Save the new roster?")
        : Words::tr("Save the changes to %1?").arg(displayName(rosterFile.substr(rosterFile.rfind('/') + 1)));
    QMessageBox box(QMessageBox::Question, Words::tr("Orvanel"), text,
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
    box.setObjectName(QStringLiteral("unsavedChanges"));
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Save);
    makeAlert(box);
    return static_cast<QMessageBox::StandardButton>(runModal(box));
}

Answer askToSaveCombat(QWidget* parent, int turn, int phase)
{
    QMessageBox box(QMessageBox::Question, Words::tr("Orvanel"),
        Words::tr("Save the combat at turn %1, phase %2 first?").arg(turn).arg(phase),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
    box.setObjectName(QStringLiteral("unsavedCombat"));
    box.setTextFormat(Qt::PlainText);
    box.button(QMessageBox::Save)->setText(Words::tr("Save Combat"));
    box.setDefaultButton(QMessageBox::Save);
    makeAlert(box);
    return static_cast<QMessageBox::StandardButton>(runModal(box));
}

std::optional<QString> droppedRosterFile(const QMimeData* data)
{
    if (!data || data->urls().size() != 1 || !data->urls().constFirst().isLocalFile())
        return std::nullopt;
    const QString path = data->urls().constFirst().toLocalFile();
    if (QFileInfo(path).isDir())
        return std::nullopt;
    return path;
}

} // namespace orvanel
