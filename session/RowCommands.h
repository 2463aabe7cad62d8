// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "core/Combat.h"
#include "session/History.h"
#include "session/RowCommand.h"

#include <QString>
#include <vector>

namespace orvanel {

class Session;

// The rule on each of many lines, one entry ("Hide 3 characters"): undo
// and redo exchange the states before and after of the lines it changed.
class RowsEntry : public SessionEntry {
public:
    RowsEntry(HistoryTarget& target, QString text, std::vector<int> lines, std::vector<Combatant> other);
    // Hide or Show, which changes the hidden mark alone: each step turns
    // it over on every line, with no state kept.
    RowsEntry(HistoryTarget& target, QString text, std::vector<int> lines);
    void undo() override { exchange(); }
    void redo() override { exchange(); }
    std::size_t weight() const override { return lines_.size(); }

private:
    void exchange();

    std::vector<int> lines_;
    std::vector<Combatant> other_;
    bool hiddenOnly_ = false;
};

// What is said once the command went over the rows: the rows refused
// named once with why, and how many others it changed ("Thug 2 has no
// action now; 2 others hidden.").
QString rowsSentence(const Session& session, RowCommand command, const RowsDone& outcome);

} // namespace orvanel
