// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "files/FileError.h"

#include <QString>
#include <QStringList>
#include <optional>

class QIODevice;

namespace orvanel {

class Tracker;

// Replaces the roster by the lines of the file at path, each taking its
// sorted place. A path that names no file gives an empty roster, which is how
// a new roster starts. Throws FileError, roster untouched, when an existing
// file cannot be opened, and InsertError when the file holds more lines than
// the roster takes (the lines that fit stay). When reading breaks off part
// way the lines read so far stay, and the error is returned for the caller to
// raise once it has recomputed.
[[nodiscard]] std::optional<FileError> LoadRosterFile(Tracker& tracker, const QString& path);

// The same from an open device; name is what messages call it.
[[nodiscard]] std::optional<FileError> LoadRosterFrom(Tracker& tracker, QIODevice& device, const QString& name);

// Writes the roster, one line and CR LF per line in roster order. The file
// is replaced only once everything is written; on failure an existing file
// keeps its content and FileError says why.
void SaveRosterFile(const Tracker& tracker, const QString& path);

// The chosen name with its extension replaced by ".orv".
QString RosterFileName(const QString& chosen);

// The roster file named at start: the one argument after the program name,
// if there is exactly one.
std::optional<QString> RosterArgument(const QStringList& arguments);

} // namespace orvanel
