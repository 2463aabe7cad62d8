// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "core/Combat.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orvanel {

// The board's commands on a row, given to many rows at once.
enum class RowCommand : std::uint8_t {
    Acted,
    Hold,
    Abort, // or taken back where one is pending, as alone
    Stunned, // the same
    Out,
    BackIn,
    Hide,
    Show,
    Counters,
    AddNote,
    RemoveNote, // the note of this text
};

// What some commands take: the counters, the note and how long it lasts.
struct RowDetail {
    std::vector<Counter> counters;
    std::string note;
    int phases = 0;
};

// Which of the lines the command changed, and which its rule refused, in
// the order given.
struct RowsDone {
    std::vector<int> done;
    std::vector<int> refused;
};

} // namespace orvanel
