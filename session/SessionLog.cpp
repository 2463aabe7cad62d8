// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

// The session's part of the combat log: each change's log entries kept
// with its entry of the history, taken out by its undo and added again by
// its redo.

#include "session/Session.h"

#include <utility>

namespace orvanel {

// An entry of the history and the entries its change added to the log:
// its undo takes them back out, with those the bound let go for them put
// back; its redo adds them again.
class LoggedEntry : public HistoryEntry {
public:
    LoggedEntry(Session& session, std::unique_ptr<HistoryEntry> entry, std::size_t added, std::vector<LogEntry> dropped)
        : HistoryEntry(entry->text())
        , session_(session)
        , entry_(std::move(entry))
        , added_(added)
        , dropped_(std::move(dropped))
    { }
    void undo() override
    {
        try {
            entry_->undo();
        } catch (...) {
            takeBack();
            throw;
        }
        takeBack();
    }
    void redo() override
    {
        try {
            entry_->redo();
        } catch (...) {
            putBack();
            throw;
        }
        putBack();
    }
    std::size_t weight() const override { return entry_->weight(); }
    bool changesRoster() const override { return entry_->changesRoster(); }
    bool stepsTurn() const override { return entry_->stepsTurn(); }
    std::vector<int> countedLines() const override { return entry_->countedLines(); }

private:
    void takeBack()
    {
        taken_ = session_.takeFromLog(added_);
        session_.putOldestInLog(std::move(dropped_));
        dropped_.clear();
    }
    void putBack()
    {
        session_.addToLog(std::move(taken_), &dropped_);
        taken_.clear();
    }

    Session& session_;
    std::unique_ptr<HistoryEntry> entry_;
    std::size_t added_;
    std::vector<LogEntry> dropped_;
    std::vector<LogEntry> taken_;
};

void Session::keep(std::unique_ptr<HistoryEntry> entry, std::vector<LogEntry> told)
{
    keepLogged(std::move(entry), std::move(told), History::Clean::Kept);
}

void Session::keepLogged(std::unique_ptr<HistoryEntry> entry, std::vector<LogEntry> told, History::Clean clean)
{
    if (entry && !told.empty()) {
        const std::size_t added = told.size();
        std::vector<LogEntry> dropped;
        addToLog(std::move(told), &dropped);
        entry = std::make_unique<LoggedEntry>(*this, std::move(entry), added, std::move(dropped));
    }
    history_->push(std::move(entry), clean);
    tellSaved();
}

void Session::addToLog(std::vector<LogEntry> entries, std::vector<LogEntry>* dropped)
{
    if (entries.empty())
        return;
    for (LogEntry& entry : entries)
        log_.add(std::move(entry), dropped);
    emit logChanged();
}

std::vector<LogEntry> Session::takeFromLog(std::size_t count)
{
    std::vector<LogEntry> taken = log_.takeNewest(count);
    if (!taken.empty())
        emit logChanged();
    return taken;
}

void Session::putOldestInLog(std::vector<LogEntry> entries)
{
    if (entries.empty())
        return;
    log_.putOldest(std::move(entries));
    emit logChanged();
}

} // namespace orvanel
