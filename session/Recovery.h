// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "files/JournalShelf.h"
#include "session/SessionStore.h"

#include <QString>
#include <optional>
#include <vector>

namespace orvanel {

class Session;

// Whether a journal's record holds anything the user would lose: unsaved
// roster changes, a combat under way, or a combat kept at Exit to resume.
bool worthOffering(const JournalRecord& record);

// What a start does with the journals that programs now gone left behind.
// Made, it has read each of them: one that holds nothing, or nothing worth
// offering, is removed; one that cannot be read, or holds a line no roster
// file can carry, is set aside under a new name, never deleted; the newest
// of the rest is the offer, and the others wait. The user's answer is one
// call below; whatever is still held when it goes is let go of, for another
// start to offer.
class JournalRecovery {
public:
    explicit JournalRecovery(JournalShelf& shelf);
    ~JournalRecovery();
    JournalRecovery(const JournalRecovery&) = delete;
    JournalRecovery& operator=(const JournalRecovery&) = delete;

    // Those that could not be read, newest first: the name each is kept
    // under, and why it could not be read.
    struct SetAside {
        FileName kept;
        QString why;
    };
    const std::vector<SetAside>& setAside() const { return setAside_; }
    // The newest journal worth offering; null when there is none.
    const JournalRecord* offer() const { return offer_ ? &*offer_ : nullptr; }
    // How many others wait besides the offer.
    int othersWaiting() const;

    // Restore (or Resume): the offer goes into the session, whose journal
    // it then is; the others wait for another start.
    void take(Session& session);
    // Discard (or New Combat): the offer is removed; the others wait.
    void discard();
    // Discard All: the offer and every other that waits are removed; those
    // set aside stay aside.
    void discardAll();
    // No answer (the question closed): every one waits for another start.
    void later();

private:
    void releaseAll();

    JournalShelf& shelf_;
    // Newest first; the first is the offer's.
    std::vector<JournalShelf::Left> waiting_;
    std::optional<JournalRecord> offer_;
    std::vector<SetAside> setAside_;
};

} // namespace orvanel
