// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "core/Tracker.h"
#include "files/FileError.h"
#include "files/RosterFile.h"

#include <QObject>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

class QTimer;

namespace orvanel {

class Session;

// What a journal holds: the whole session at one moment, so that a crash
// loses nothing the user saw more than a moment before it.
struct JournalRecord {
    std::int64_t written = 0; // seconds since the epoch
    bool clean = false; // the program ended by Exit, its combat to resume
    FileName file; // the roster's file, empty for a new roster
    bool saved = true;
    std::vector<std::string> lines;
    Tracker::TurnState turn;
};

// The record in its parts: the head (the file, the phase, the turn), the
// lines, the order, the order before, the combat; the writer joins them
// and puts the checksum after them.
std::vector<std::shared_ptr<const std::string>> JournalSections(
    const Session& session, std::int64_t written, bool clean);
// The record's bytes, in the journal's format (see the README): every field
// length-counted, so any byte of a line or a name goes through, and a
// checksum at the end.
std::string EncodeSession(const Session& session, std::int64_t written, bool clean);
// A record from its bytes, every count and index checked; a journal cut
// short, damaged or of another version gives nothing and the reason.
std::optional<JournalRecord> DecodeJournal(std::string_view bytes, QString* why);
// What the session's record is, leaving out when it was written: equal for
// equal sessions.
std::string SessionDigest(const Session& session);

// Whether the record's roster is still saved: recorded so, and its file
// still gives the recorded lines (another program may have written it
// since), as a Save of them writes it or as a Load reads it.
bool StillSaved(const JournalRecord& record);

// The journal's largest size: a full roster with its orders and notes.
inline constexpr std::size_t kMaxJournalBytes = std::size_t{64} * 1024 * 1024;

// Writes records through the save's checked, synced, atomic path, on a
// thread of its own so the window never waits on the disk: only the newest
// record waiting is written. Inline, it writes as it is given records.
class JournalWriter {
public:
    // A record in parts, joined and checksummed on the writing thread.
    using Parts = std::vector<std::shared_ptr<const std::string>>;
    enum class Threading { Own, Inline };
    JournalWriter(FileName path, Threading threading);
    ~JournalWriter();
    JournalWriter(const JournalWriter&) = delete;
    JournalWriter& operator=(const JournalWriter&) = delete;

    const FileName& path() const { return path_; }
    // The record to write next; one still waiting is dropped for it.
    void put(Parts parts);
    // Until what was put is written, or failed.
    void flush();
    // Told after each write, on the writing thread: the failure, if any.
    void setListener(std::function<void(const std::optional<FileError>&)> listener);

private:
    void run();
    void write(const Parts& parts);

    FileName path_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::optional<Parts> waiting_;
    bool writing_ = false;
    bool stopping_ = false;
    std::function<void(const std::optional<FileError>&)> listener_;
    std::thread thread_;
};

// The journals in a folder, one per running program, each with a lock the
// system lets go of when its program ends, however it ends.
class JournalShelf {
public:
    // The user's folder: $XDG_STATE_HOME/orvanel, or ~/.local/state/orvanel.
    static FileName UserFolder();

    explicit JournalShelf(FileName folder);
    ~JournalShelf();
    JournalShelf(const JournalShelf&) = delete;
    JournalShelf& operator=(const JournalShelf&) = delete;

    const FileName& folder() const { return folder_; }

    // A journal left by a program that is gone, newest first, locked now by
    // this one.
    struct Left {
        FileName journal;
        int lock = -1;
        std::int64_t modified = 0;
    };
    // Those left behind; the journals of programs still running are not
    // among them.
    std::vector<Left> leftBehind();
    // This program's own journal: a new one, or one left behind, taken over.
    // Throws FileError when the folder cannot hold one.
    FileName own();
    void adopt(Left left);
    // Let go of one left behind: removed, or kept aside under a new name
    // (returned) when it could not be read.
    void remove(Left& left);
    FileName setAside(Left& left);
    void release(Left& left);
    // Removes this program's own journal.
    void removeOwn();

private:
    FileName folder_;
    Left own_;
};

// Keeps the session's journal: after every change the session is recorded,
// within a tenth of a second, by the writer. A journal that cannot be
// written is said once, until one can be written again; the program goes on.
class SessionJournal : public QObject {
    Q_OBJECT

public:
    SessionJournal(
        Session& session, JournalShelf& shelf, JournalWriter::Threading threading, QObject* parent = nullptr);
    ~SessionJournal() override;

    // The program ends by Exit: a combat under way on a saved roster is kept
    // to resume; otherwise the journal goes.
    void end();
    // Records the session now, and waits until it is written.
    void flush();
    // Records the session now: what the timer does a tenth of a second
    // after a change; the writing is left to the writer.
    void record();

signals:
    // The journal could not be written, said once.
    void failed(const QString& message);

private:
    void schedule();
    void written(const std::optional<FileError>& failure);
    void touch(unsigned parts);

    // The parts last recorded, and which of them changed since.
    enum Part : unsigned { kLines = 1, kOrders = 2, kPrevious = 4, kCombat = 8, kAll = 15 };
    // The roster's lines in runs of a few hundred, each put in bytes anew
    // only when a line of it changed (bytes empty): an Add on a full roster
    // re-records one run, not the roster.
    struct Run {
        int count = 0;
        std::shared_ptr<const std::string> bytes;
    };
    void runsInserted(int first, int last);
    void runsRemoved(int first, int last);
    void runChanged(int line);
    void runsAnew();
    std::vector<Run> runs_;

    JournalWriter::Parts parts_;
    unsigned changed_ = kAll;
    // The names of the orders last recorded, by the order's id.
    std::vector<std::pair<std::uint64_t, std::shared_ptr<const std::string>>> names_;
    std::pair<std::uint64_t, std::uint64_t> orderIds_{0, 0};
    Session& session_;
    JournalShelf& shelf_;
    std::unique_ptr<JournalWriter> writer_;
    QTimer* timer_;
    bool failing_ = false;
    bool ended_ = false;
};

} // namespace orvanel
