// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "files/FileError.h"
#include "session/SessionStore.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace orvanel {

// Writes the changes given, in order, each as one transaction, on a thread
// of its own so the window never waits on the disk. After a failure the
// journal lags the session: changes are dropped until a whole one mends it.
class JournalWriter {
public:
    using Listener = std::function<void(const std::optional<FileError>&)>;
    // On a thread of its own the writer makes the database there, with the
    // first change, so that a start does not wait on its making and syncs;
    // inline, it is made here, and a failure is thrown.
    JournalWriter(const FileName& path, bool ownThread, Listener listener);
    ~JournalWriter();
    JournalWriter(const JournalWriter&) = delete;
    JournalWriter& operator=(const JournalWriter&) = delete;

    // Whether a whole change is needed before any other is written.
    bool broken() const { return broken_; }
    void put(StoreChange change);
    void flush();

private:
    void run();
    void write(const StoreChange& change);

    FileName path_;
    std::optional<SessionStore> store_;
    Listener listener_;
    std::atomic<bool> broken_{false};
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::deque<StoreChange> waiting_;
    bool writing_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace orvanel
