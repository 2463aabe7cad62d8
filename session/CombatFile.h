// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "files/RosterFile.h"
#include "session/SessionStore.h"

#include <optional>
#include <string_view>

namespace orvanel {

class Session;

// A combat kept as a file of its own (".orvc", "Orvanel combat"): the
// journal's schema, holding the roster's lines, the name of its roster
// file, the phase, the turn, both orders and every mark and note.

inline constexpr std::string_view kCombatSuffix = ".orvc";

// Whether a name is a combat file's, by its suffix.
bool isCombatFileName(const FileName& name);
// The name with ".orvc" where it has not.
FileName combatFileName(const FileName& chosen);

// Writes the session at the chosen name (as ".orvc") the way a roster is
// saved: a new file beside it, the user's alone, synced, then renamed over
// the old one; the file is then the session's combat file. Never writes the
// roster file. Returns the name written; throws FileError, leaving any old
// file as it was. A folder that could not be synced once the file was in
// place is put in unsyncedFolder, where given (the file is saved then, and
// the caller says so), else thrown.
FileName saveCombatFile(Session& session, const FileName& chosen, std::optional<FileError>* unsyncedFolder = nullptr);

// Reads a combat file, checked through as a journal is; throws FileError
// with the reason.
JournalRecord readCombatFile(const FileName& path);

// Opens a combat file in the session: the session as it was saved, with
// nothing to undo, the file its combat file; saved only while its roster
// file still holds its lines. Throws FileError, the session as it was.
void openCombatFile(Session& session, const FileName& path);

} // namespace orvanel
