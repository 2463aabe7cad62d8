// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "core/BlockList.h"
#include "files/FileError.h"
#include "files/JournalShelf.h"
#include "session/SessionDigest.h"
#include "session/SessionStore.h"
#include "session/WholeSession.h"

#include <QObject>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QTimer;

namespace orvanel {

class Session;
class JournalWriter;

// Whether the record's roster is still saved: recorded so, and its file
// still gives the recorded lines (another program may have written it
// since), as a Save of them writes it or as a Load reads it.
bool stillSaved(const JournalRecord& record);

// Keeps the session's journal: a tenth of a second after a change, what
// changed is written, as one transaction, by a writer on a thread of its
// own (or inline, for tests). A journal that cannot be written is said
// once, until one can be written again; the program goes on.
class SessionJournal : public QObject {
    Q_OBJECT

public:
    enum class Threading { Own, Inline };
    SessionJournal(Session& session, JournalShelf& shelf, Threading threading, QObject* parent = nullptr);
    ~SessionJournal() override;

    // The program ends by Exit: a combat under way on a saved roster is kept
    // to resume; otherwise the journal goes.
    void end();
    // Records the session now, and waits until it is written.
    void flush();
    // Records what changed now: what the timer does a tenth of a second
    // after a change; the writing is left to the writer.
    void record();

signals:
    // The journal could not be written, said once.
    void failed(const QString& message);

private:
    void schedule();
    // The turn moved, or only the view of it changed.
    void turnMoved();
    void written(const std::optional<FileError>& failure);
    void anew();
    void inserted(int first, int last);
    void removed(int first, int last);
    void replaced(int line);
    StoreChange::Head head(bool clean) const;
    void recordWhole(StoreChange& change);
    // The lines added, moved and gone since the last record.
    void recordLines(StoreChange& change);
    // The characters' states that changed since the last record.
    void recordCombat(StoreChange& change);
    void recordOrders(StoreChange& change);
    // The records of the phases whose deeds changed.
    void recordPhases(StoreChange& change, const std::array<bool, kPhases>& changed);
    // The log's entries added, taken back or let go since the last record.
    void recordLog(StoreChange& change);

    Session& session_;
    JournalShelf& shelf_;
    std::unique_ptr<JournalWriter> writer_;
    QTimer* timer_;
    bool failing_ = false;
    bool ended_ = false;

    // What the journal holds, line by line as the roster is: each line's id
    // and place number, and its character's state as last written.
    std::vector<std::int64_t> ids_;
    std::vector<std::int64_t> places_;
    BlockList<Combatant> written_;
    // How many of them did something in each phase already left.
    std::array<std::int64_t, kPhases> withDeeds_{};
    void countDeeds(const std::array<Deed, kPhases>& past, int by);
    // Counts every change of the roster's lines: an order found on the same
    // generation has the same lines.
    std::uint64_t rosterGeneration_ = 0;
    // Where the turn was when last told: a change that leaves it so is one
    // of the view alone, whose flag waits for the next record.
    struct TurnMark {
        int phase = 0;
        int turn = 0;
        std::uint64_t order = 0;
        std::uint64_t previous = 0;
        int count = 0;
        bool operator==(const TurnMark&) const = default;
    };
    TurnMark turnMark() const;
    TurnMark turnSeen_;
    bool viewPending_ = false;
    std::int64_t nextId_ = 1;
    // Since the last record.
    bool whole_ = true;
    bool allCombat_ = false;
    bool renumbered_ = false;
    std::vector<std::int64_t> added_;
    std::vector<std::int64_t> removed_;
    std::vector<int> touched_;
    // Lines gone from the roster that the journal keeps for an order's names.
    std::vector<std::int64_t> kept_;
    // The two orders the journal holds: the tracker's id of each, its row,
    // and its lines where it was written by them. Shared, as an order is
    // the current one, then the one left, then the previous one.
    struct StoredOrder {
        std::uint64_t order = 0;
        std::int64_t row = 0;
        std::shared_ptr<const std::vector<std::int64_t>> lines;
        // Of its lines, in the roster as it was then.
        std::shared_ptr<const std::vector<int>> indices;
        // The roster's generation its lines were found in.
        std::uint64_t roster = 0;
    };
    // The current order anew, or the one stored where its lines are the same.
    StoredOrder currentOrder(StoreChange& change, const StoredOrder* stored);
    // The lines gone that no order names any longer.
    void forgetGone(StoreChange& change);
    StoredOrder current_;
    StoredOrder previous_;
    std::int64_t nextRow_ = 1;
    // The order current at the last record, and whether the roster changed
    // since: a phase left is recorded by that order's lines.
    StoredOrder left_;
    bool rosterChanged_ = true;
    std::array<bool, kPhases> phaseStored_{};
    // The log's entries the journal holds, by their places among all the
    // log ever held, and the lowest end the log had since the last record:
    // the entries from there on may be others.
    std::uint64_t logBegin_ = 0;
    std::uint64_t logEnd_ = 0;
    std::uint64_t logLow_ = UINT64_MAX;
    bool logWhole_ = true;
};

} // namespace orvanel
