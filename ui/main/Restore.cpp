// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "ui/main/Restore.h"

#include "files/Text.h"
#include "session/Journal.h"
#include "session/Recovery.h"
#include "session/Session.h"
#include "ui/dialogs/Modal.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>
#include <cstring>
#include <utility>
#include <vector>

namespace orvanel {

namespace {

// This unit's texts, in a translation context of their own.
class Words {
    Q_DECLARE_TR_FUNCTIONS(Restore)
};

} // namespace

namespace {

QString shortName(const FileName& file)
{
    return displayName(file.substr(file.rfind('/') + 1));
}

// The box's answer by a name of its own: lupdate takes a function whose
// return type is QMessageBox's for one of QMessageBox's members, and finds
// no class of that name.
using Answer = QMessageBox::StandardButton;

// Take (Yes), drop (No) and Ask Later (Cancel), which Esc and the window's
// close button answer too, so that no key or close loses the journal; with
// others waiting, "Discard All" stands beside them.
Answer ask(QWidget* parent, const QString& text, const QString& take, const QString& drop, bool others)
{
    QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    if (others)
        buttons |= QMessageBox::NoToAll;
    QMessageBox box(QMessageBox::Question, Words::tr("Orvanel"), text, buttons, parent);
    box.setObjectName(QStringLiteral("journalQuestion"));
    box.setTextFormat(Qt::PlainText);
    box.button(QMessageBox::Yes)->setText(take);
    box.button(QMessageBox::No)->setText(drop);
    box.button(QMessageBox::Cancel)->setText(Words::tr("Ask Later"));
    if (others)
        box.button(QMessageBox::NoToAll)->setText(Words::tr("Discard All"));
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::Cancel);
    makeAlert(box);
    return static_cast<QMessageBox::StandardButton>(runModal(box));
}

// Every journal set aside, in one box.
void tellSetAside(QWidget* parent, const std::vector<JournalRecovery::SetAside>& aside, const FileName& folder)
{
    if (aside.empty())
        return;
    const auto count = static_cast<int>(aside.size());
    // One is named where it is kept; of more, the folder they are kept in.
    QString text = Words::tr("A session journal could not be read: %1. It is kept as %2.")
                       .arg(aside.front().why, displayName(aside.front().kept));
    if (count > 1)
        text
            = Words::tr("%n session journals could not be read (the newest: %1). They are kept aside in %2.", "", count)
                  .arg(aside.front().why, displayName(folder));
    QMessageBox box(QMessageBox::Warning, Words::tr("Orvanel"), text, QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("journalUnreadable"));
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Ok);
    makeAlert(box);
    runModal(box);
}

} // namespace

QString journalQuestion(const JournalRecord& record, const QDateTime& now)
{
    const QString turn = Words::tr("turn %1, phase %2").arg(record.turn.combat.turn).arg(record.turn.phase);
    if (record.clean) {
        if (!record.combat.empty())
            return Words::tr("Resume the combat %1 of %2 (%3)?")
                .arg(shortName(record.combat), shortName(record.file), turn);
        return Words::tr("Resume the combat of %1 (%2)?").arg(shortName(record.file), turn);
    }
    if (!worthOffering(record))
        return {};
    // A time past what a date can show is said as unknown, never as nothing.
    const QDateTime written = QDateTime::fromSecsSinceEpoch(record.written);
    QString when;
    if (!written.isValid())
        when = Words::tr("an unknown time");
    else if (written.date() == now.date())
        when = written.toString(QStringLiteral("HH:mm"));
    else
        when = written.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    QString what;
    if (record.file.empty())
        what = Words::tr("the unsaved new roster");
    else if (record.saved)
        what = Words::tr("the roster %1").arg(shortName(record.file));
    else
        what = Words::tr("the unsaved roster %1").arg(shortName(record.file));
    // Two sessions from one roster are told apart by the combat file one
    // came from.
    if (!record.combat.empty())
        what = Words::tr("the combat %1 of %2").arg(shortName(record.combat), what);
    return Words::tr("Restore %1 from %2, %3?").arg(what, when, turn);
}

bool offerJournals(QWidget* parent, Session& session, JournalShelf& shelf)
{
    JournalRecovery recovery(shelf);
    tellSetAside(parent, recovery.setAside(), shelf.folder());
    const JournalRecord* offer = recovery.offer();
    if (!offer)
        return false;
    QString question = journalQuestion(*offer, QDateTime::currentDateTime());
    // The newest is asked of; the others are counted.
    const int others = recovery.othersWaiting();
    if (others > 0)
        question += Words::tr("\n\n%n other session journals wait.", nullptr, others);
    const Answer answer = offer->clean ? ask(parent, question, Words::tr("Resume"), Words::tr("New Combat"), others > 0)
                                       : ask(parent, question, Words::tr("Restore"), Words::tr("Discard"), others > 0);
    switch (answer) {
    case QMessageBox::Yes:
        recovery.take(session);
        return true;
    case QMessageBox::No:
        recovery.discard();
        return false;
    case QMessageBox::NoToAll:
        recovery.discardAll();
        return false;
    default:
        recovery.later();
        return false;
    }
}

} // namespace orvanel
