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
// r5.orv (turn 3, phase 7)?" after an Exit; empty when there is nothing in
// it to lose.
QString journalQuestion(const JournalRecord& record, const QDateTime& now);

// At a start without a roster named, before the main window is shown: the
// journals that programs now gone left are offered back, newest first,
// until one is taken. Restore or Resume puts it in the session, which then
// keeps it as its own journal; Discard or New Combat removes it; one that
// cannot be read is said and kept aside. Returns whether one was taken.
bool offerJournals(QWidget* parent, Session& session, JournalShelf& shelf);

} // namespace orvanel
