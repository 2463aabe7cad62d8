// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "session/Recovery.h"

#include "files/Text.h"
#include "session/Journal.h"
#include "session/Session.h"

#include <utility>

namespace orvanel {

// Any one of the three is reason enough, so a record is passed over only when it is not clean, its
// roster is saved and its combat is not in progress.
bool worthOffering(const JournalRecord& record)
{
    return record.clean || !record.saved || record.turn.combat.inProgress();
}

// Sorts every journal left behind into removed, set aside or waiting, in the order the shelf gives
// them. That order decides which becomes the offer.
JournalRecovery::JournalRecovery(JournalShelf& shelf)
    : shelf_(shelf)
{
    for (JournalShelf::Left& left : shelf_.leftBehind()) {
        // This is asked before reading, so a journal that holds nothing is removed and never
        // counted among the unreadable.
        if (nothingStored(left.journal)) {
            shelf_.remove(left);
            continue;
        }
        QString why;
        std::optional<JournalRecord> record = readStore(left.journal, &why);
        if (record) {
            try {
                // A record may read well and still hold a name that cannot be restored. Resetting
                // it sends it down the same path as one that could not be read, with the reason in
                // why.
                checkRestorable(*record);
            } catch (const NameError& e) {
                why = e.text();
                record.reset();
            }
        }
        if (!record) {
            setAside_.push_back({shelf_.setAside(left), why});
            continue;
        }
        if (!worthOffering(*record)) {
            shelf_.remove(left);
            continue;
        }
        // Only the offer's record is kept: the others are known to be
        // whole, and are read again when a later start offers them.
        if (!offer_)
            offer_ = std::move(record);
        // The first journal pushed here is the one whose record went into offer_, so
        // waiting_.front() and offer_ belong together. The calls below rely on that.
        waiting_.push_back(std::move(left));
    }
}

JournalRecovery::~JournalRecovery()
{
    releaseAll();
}

int JournalRecovery::othersWaiting() const
{
    // The offer's own journal is in waiting_ too, hence the one taken off; an empty list gives 0
    // and not -1.
    return waiting_.empty() ? 0 : static_cast<int>(waiting_.size()) - 1;
}

void JournalRecovery::take(Session& session)
{
    if (!offer_)
        return;
    // This has to be asked first, since the next line moves the record out of offer_.
    const bool saved = stillSaved(*offer_);
    session.restore(std::move(*offer_), saved);
    offer_.reset();
    // The journal is adopted only after the restore has returned. The exchange leaves an empty
    // entry in front, so releaseAll cannot let go of the journal the session now uses.
    shelf_.adopt(std::exchange(waiting_.front(), {}));
    releaseAll();
}

void JournalRecovery::discard()
{
    if (!offer_)
        return;
    offer_.reset();
    shelf_.remove(waiting_.front());
    releaseAll();
}

void JournalRecovery::discardAll()
{
    offer_.reset();
    for (JournalShelf::Left& left : waiting_)
        shelf_.remove(left);
    // Cleared so that the destructor does not release journals that were just removed.
    waiting_.clear();
}

void JournalRecovery::later()
{
    offer_.reset();
    releaseAll();
}

void JournalRecovery::releaseAll()
{
    for (JournalShelf::Left& left : waiting_)
        shelf_.release(left);
    // With the list empty, a second call does nothing, such as the destructor's after an answer
    // was given.
    waiting_.clear();
}

} // namespace orvanel
