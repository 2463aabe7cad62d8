// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "ui/Restore.h"

#include "files/Text.h"
#include "session/Journal.h"
#include "session/Session.h"
#include "ui/Modal.h"

#include <QMessageBox>
#include <QPushButton>
#include <cstring>
#include <utility>
#include <vector>

namespace orvanel {

namespace {

// Offers journals left on a JournalShelf back to the user and carries out each answer.
// offerJournals walks the shelf's list from the front: it drops empty journals, sets unreadable
// ones aside, and has journalQuestion word the question that ask then shows. The first record
// accepted moves into the session, its journal is adopted by the shelf, and the walk ends there.
QString shortName(const FileName& file)
{
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole name is kept.
    return displayName(file.substr(file.rfind('/') + 1));
}

// The box's answer by a name of its own: lupdate takes a function whose
// return type is QMessageBox's for one of QMessageBox's members, and finds
// no class of that name.
using Answer = QMessageBox::StandardButton;

// With others waiting, "Discard All" stands beside the two.
Answer ask(QWidget* parent, const QString& text, const QString& take, const QString& drop, bool others)
{
    QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No;
    if (others)
        buttons |= QMessageBox::NoToAll;
    QMessageBox box(QMessageBox::Question, QObject::tr("Orvanel"), text, buttons, parent);
    box.setObjectName(QStringLiteral("journalQuestion"));
    // File names reach this text; left to detect the format, Qt could take one holding markup for
    // rich text.
    box.setTextFormat(Qt::PlainText);
    // Only the labels change: the buttons keep their Yes and No codes, which the caller compares
    // against.
    box.button(QMessageBox::Yes)->setText(take);
    box.button(QMessageBox::No)->setText(drop);
    if (others)
        box.button(QMessageBox::NoToAll)->setText(QObject::tr("Discard All"));
    box.setDefaultButton(QMessageBox::Yes);
    makeAlert(box);
    return static_cast<QMessageBox::StandardButton>(runModal(box));
}

} // namespace

QString journalQuestion(const JournalRecord& record, const QDateTime& now)
{
    const QString turn = QObject::tr("turn %1, phase %2").arg(record.turn.combat.turn).arg(record.turn.phase);
    // Tested before saved, so a clean record is asked about even with no combat in progress.
    if (record.clean) {
        return QObject::tr("Resume the combat of %1 (%2)?").arg(shortName(record.file), turn);
    }
    // The empty string tells offerJournals to remove the journal without asking.
    if (record.saved && !record.turn.combat.inProgress())
        return {};
    const QDateTime written = QDateTime::fromSecsSinceEpoch(record.written);
    // Written on the same day as now, the time alone is enough, such as 21:14; otherwise the date
    // goes before it.
    const QString when = written.date() == now.date() ? written.toString(QStringLiteral("HH:mm"))
                                                      : written.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    QString what;
    if (record.file.empty())
        what = QObject::tr("the unsaved new roster");
    else if (record.saved)
        what = QObject::tr("the roster %1").arg(shortName(record.file));
    else
        what = QObject::tr("the unsaved roster %1").arg(shortName(record.file));
    // One arg call with all three strings fills the places in a single pass, so a "%2" inside a
    // file name stays as it is.
    return QObject::tr("Restore %1 from %2, %3?").arg(what, when, turn);
}

bool offerJournals(QWidget* parent, Session& session, JournalShelf& shelf)
{
    std::vector<JournalShelf::Left> shelved = shelf.leftBehind();
    // Runs over the whole list, entries already removed or set aside included.
    const auto releaseAll = [&] {
        for (JournalShelf::Left& left : shelved)
            shelf.release(left);
    };
    for (std::size_t at = 0; at < shelved.size(); ++at) {
        JournalShelf::Left& left = shelved[at];
        if (nothingStored(left.journal)) {
            shelf.remove(left);
            continue;
        }
        QString why;
        std::optional<JournalRecord> record = readStore(left.journal, &why);
        if (record) {
            try {
                // A record that reads well but fails this check throws NameError; resetting it
                // sends it down the same path as an unreadable one, with the error's text as the
                // reason.
                checkRestorable(*record);
            } catch (const NameError& e) {
                why = e.text();
                record.reset();
            }
        }
        if (!record) {
            const FileName aside = shelf.setAside(left);
            QMessageBox box(QMessageBox::Warning, QObject::tr("Orvanel"),
                QObject::tr("A session journal could not be read: %1. It is kept as %2.").arg(why, displayName(aside)),
                QMessageBox::Ok, parent);
            box.setObjectName(QStringLiteral("journalUnreadable"));
            box.setTextFormat(Qt::PlainText);
            box.setDefaultButton(QMessageBox::Ok);
            makeAlert(box);
            runModal(box);
            continue;
        }
        QString question = journalQuestion(*record, QDateTime::currentDateTime());
        if (question.isEmpty()) {
            shelf.remove(left);
            continue;
        }
        // The newest is asked of; the others are counted.
        const auto others = static_cast<int>(shelved.size() - at - 1);
        if (others == 1)
            question += QObject::tr("\n\nOne other session journal waits.");
        else if (others > 1)
            question += QObject::tr("\n\n%1 other session journals wait.").arg(others);
        const QMessageBox::StandardButton answer = record->clean
            ? ask(parent, question, QObject::tr("Resume"), QObject::tr("New Combat"), others > 0)
            : ask(parent, question, QObject::tr("Restore"), QObject::tr("Discard"), others > 0);
        if (answer == QMessageBox::NoToAll) {
            // Starts at the journal just asked about, so it goes too; the earlier ones were dealt
            // with in their own rounds.
            for (std::size_t rest = at; rest < shelved.size(); ++rest)
                shelf.remove(shelved[rest]);
            return false;
        }
        if (answer != QMessageBox::Yes) {
            shelf.remove(left);
            continue;
        }
        // Must come before restore, which is handed the record by move.
        const bool saved = stillSaved(*record);
        session.restore(std::move(*record), saved);
        // Leaves an empty Left in the list, so releaseAll below does not let go of the journal
        // just adopted.
        shelf.adopt(std::exchange(left, {}));
        // The rest wait for another start.
        releaseAll();
        return true;
    }
    releaseAll();
    return false;
}

} // namespace orvanel
