// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QDateTime>
#include <QString>

class QWidget;

namespace orvanel {

class JournalShelf;
class Session;
struct JournalRecord;

// What the start asks of a journal left behind: "Restore the unsaved roster
// r5.orv from 21:14, turn 3, phase 7?" after a crash, "Resume the combat of
// r5.orv (turn 3, phase 7)?" after an Exit, each naming the combat file the
// session came from, if any; empty when there is nothing in it to lose.
QString journalQuestion(const JournalRecord& record, const QDateTime& now);

// At a start without a roster named, before the main window is shown: one
// box says every journal that could not be read and is kept aside, then one
// question offers the newest that programs now gone left, counting the
// others. Restore or Resume puts it in the session, which then keeps it as
// its own journal; Discard or New Combat removes it, Discard All every one
// that waits; Ask Later, Esc or the box closed keeps them all for the next
// start. Returns whether one was taken. What is done with each is
// JournalRecovery's; this only asks.
bool offerJournals(QWidget* parent, Session& session, JournalShelf& shelf);

} // namespace orvanel
