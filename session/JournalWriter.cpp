// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "session/JournalWriter.h"

namespace orvanel {

JournalWriter::JournalWriter(const FileName& path, bool ownThread, Listener listener)
    : path_(path)
    , listener_(std::move(listener))
{
    // A joinable thread_ marks the mode from here on: put(), flush() and the destructor rely on it
    // or on the queue that only threaded use fills.
    if (ownThread)
        thread_ = std::thread([this] { run(); });
    else
        store_.emplace(path_);
}

JournalWriter::~JournalWriter()
{
    if (thread_.joinable()) {
        {
            const std::lock_guard lock(mutex_);
            // Set under the mutex, so the writer cannot miss it between testing its condition and
            // going to sleep.
            stopping_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
}

void JournalWriter::put(StoreChange change)
{
    if (!thread_.joinable()) {
        write(change);
        return;
    }
    {
        const std::lock_guard lock(mutex_);
        waiting_.push_back(std::move(change));
    }
    wake_.notify_all();
}

void JournalWriter::flush()
{
    std::unique_lock lock(mutex_);
    // An empty queue is not enough, as run() takes a change out before writing it; writing_ covers
    // that gap.
    done_.wait(lock, [this] { return waiting_.empty() && !writing_; });
}

void JournalWriter::run()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        // What is waiting is written before the writer stops.
        wake_.wait(lock, [this] { return !waiting_.empty() || stopping_; });
        if (waiting_.empty())
            return;
        StoreChange change = std::move(waiting_.front());
        waiting_.pop_front();
        writing_ = true;
        // put() can queue more while the disk is busy, since the lock is not held during the
        // write.
        lock.unlock();
        write(change);
        lock.lock();
        writing_ = false;
        done_.notify_all();
    }
}

void JournalWriter::write(const StoreChange& change)
{
    // Dropped without a word to the listener, which heard of the failure when it happened.
    if (broken_ && !change.whole)
        return;
    std::optional<FileError> failure;
    try {
        // One that could not be made is tried again with the next whole
        // change, which a failure asks for.
        if (!store_)
            store_.emplace(path_);
        store_->apply(change);
        broken_ = false;
    } catch (const FileError& error) {
        failure = error;
        broken_ = true;
    }
    listener_(failure);
}

} // namespace orvanel
