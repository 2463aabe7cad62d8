// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "core/Combat.h"
#include "session/History.h"

#include <string>
#include <vector>

namespace orvanel {

class Tracker;

// Characters added at once, each with its combat state: the lines, and the
// places they took in the roster, lowest first.
struct ManyAdded {
    std::vector<std::string> lines;
    std::vector<Combatant> states;
    std::vector<int> places;
};

// Puts each line at its sorted place, after the lines equal to it, with its
// state, then recomputes; tells the places they took. Many lines go in as
// one merge of the roster, a few one by one. Throws InsertError, roster
// untouched, for more lines than the roster has room for.
void insertCharacters(Tracker& tracker, ManyAdded& added);

// Takes them out again, from the places they took; their states, as they
// are, go back into added. Then recomputes.
void removeCharacters(Tracker& tracker, ManyAdded& added);

// An Add of many characters at once ("Add 4 characters"): one entry.
class ManyAddEntry : public SessionEntry {
public:
    ManyAddEntry(HistoryTarget& target, QString text, ManyAdded added);
    void undo() override;
    void redo() override;
    std::size_t weight() const override { return added_.lines.size(); }
    bool changesRoster() const override { return true; }

private:
    ManyAdded added_;
};

} // namespace orvanel
