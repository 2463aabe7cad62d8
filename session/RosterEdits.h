// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "core/Combat.h"
#include "files/RosterFile.h"

#include <QString>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvanel {

class Tracker;

// What each button does to the roster and the turn, once its dialog has
// given its answer. Each change of the roster ends with a recompute, so the
// order list always shows the roster as it now is.

// What an edit did to the roster, so that it can be undone and done again:
// the lines from index on that it took away and those it put there. A Load
// replaces the whole roster.
struct RosterChange {
    int index = 0;
    std::vector<std::string> removed;
    std::vector<std::string> added;
    // The combat state of the lines removed, which their return brings back,
    // and of those added, which they come with (a copy's counters).
    std::vector<Combatant> removedStates;
    std::vector<Combatant> addedStates = {};
};

// Takes a change back, then recomputes; the roster is then line for line as
// it was before it.
void undoChange(Tracker& tracker, const RosterChange& change);
// Makes an undone change again, then recomputes.
void redoChange(Tracker& tracker, const RosterChange& change);

// Each edit below tells what it changed through its last argument, when
// one is given, also when the recompute after the change fails.

// Adds the character at its sorted place. A typed Dexterity may still be out
// of its limits; it is brought into them. Throws InsertError on a full
// roster, which then stays as it was and is not recomputed.
// It comes into the combat with this combat state (a copy's counters).
void addCharacter(Tracker& tracker, std::string_view name, std::int32_t speed, std::int32_t dexterity,
    RosterChange* change = nullptr, const Combatant& combatant = {});

// Deletes the line at index, if there is one (-1: nothing selected), and
// recomputes either way.
void deleteCharacter(Tracker& tracker, int index, RosterChange* change = nullptr);

// Puts the edited character in the place of the line at index, which keeps
// its index, then recomputes. Throws IndexError, roster untouched and not
// recomputed, for an index outside the roster.
void replaceCharacter(Tracker& tracker, int index, std::string_view name, std::int32_t speed, std::int32_t dexterity,
    RosterChange* change = nullptr);

// What a Load did. Once the file was read, whole or in part, or named none
// and so began a new roster, the roster is the file's (replaced); only a
// whole read gives the roster the file's name (whole): a part of a file
// saved over it would drop the rest. failure is what the user is to be told
// once the caller has followed the change: a read that broke off, the lines
// that did not fit, a recompute that failed, or both of the last, the read
// first.
struct LoadOutcome {
    bool replaced = false;
    bool whole = false;
    std::exception_ptr failure;
    void raiseFailure() const
    {
        if (failure)
            std::rethrow_exception(failure);
    }
};

// The Load command once its dialog has closed (no name when cancelled). A
// cancelled dialog, a name that is no file, and a file read to its end or
// cut short all recompute; a file that cannot be opened leaves the roster
// and the shown order as they were and throws FileError.
// previous, when given, gets the roster the file replaced, moved out.
LoadOutcome loadCommand(
    Tracker& tracker, const std::optional<FileName>& chosen, std::vector<std::string>* previous = nullptr);

// The Save command once its dialog has closed; never recomputes. Returns
// the failure to sync the folder after the file was saved.
[[nodiscard]] std::optional<FileError> saveCommand(const Tracker& tracker, const std::optional<FileName>& chosen);

// What a file dialog's answer names, for Load or Save (nothing when it was
// cancelled). Throws FileError, naming it, when its text cannot stand for a
// file name, so that no such name is ever taken for a file that is not there.
enum class FileUse { Load, Save };
std::optional<FileName> dialogFileName(const std::optional<QString>& chosen, FileUse use);

} // namespace orvanel
