// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "files/FileError.h"
#include "files/Temporaries.h"

#include <QString>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace orvanel {

class Tracker;

// A file name as the system takes it: bytes, passed on unchanged, whatever
// their encoding.
using FileName = std::string;

// Reading stops here: far above the largest roster Save writes (32,767
// lines of 255 characters, about 8.4 MB), and little enough to read at once.
inline constexpr std::size_t kMaxRosterFileBytes = std::size_t{64} * 1024 * 1024;

// Replaces the roster by the lines of the file at path, each taking its
// sorted place. Only a name that does not exist ("no such file") gives an
// empty roster, which is how a new roster starts. Throws FileError, roster
// untouched, when the file cannot be opened, is no regular file (a folder,
// a pipe, a device) or is larger than a roster can be. When reading breaks
// off part way, the file holds more lines than the roster takes, or its
// lines were not all kept as they are (a line cut at 255 bytes, bytes from
// a Ctrl-Z on, an LF kept inside a line), the lines read so far (those
// that fit) stay, and the error is returned for the caller to raise once it
// has recomputed: the roster is then only part of the file.
// previous, when given, gets the lines the load replaced, moved out.
[[nodiscard]] std::optional<FileError> loadRosterFile(
    Tracker& tracker, const FileName& path, std::vector<std::string>* previous = nullptr);

// The same from any source of bytes: read fills the buffer and returns how
// much it filled, 0 at the end, or -1 with errno set. name is what messages
// call the source.
using ReadBytes = std::function<ssize_t(char* buffer, std::size_t size)>;
[[nodiscard]] std::optional<FileError> loadRosterFrom(
    Tracker& tracker, const ReadBytes& read, const FileName& name, std::vector<std::string>* previous = nullptr);

// Writes the roster, one line and CR LF per line in roster order, to a new
// file beside the target, and puts it in the target's place only once all of
// it is written and on the disk. On any failure the target keeps its old
// bytes (or stays absent), nothing is left beside it, and FileError names the
// file and the system's reason. A replaced file keeps its permission bits,
// and when the program may set them, its owner and group. A target that is
// not a regular file, or that the program may not write, is refused, never
// replaced. A link is followed, also one to a file not there yet. Returns
// the failure to sync the folder once the new file was in place: the roster
// is saved then, and the caller says so.
[[nodiscard]] std::optional<FileError> saveRosterFile(const Tracker& tracker, const FileName& path);

// The same for any bytes: the save's checked, synced, atomic path. With
// Links::Refuse a link in the file's place is refused (ELOOP), not followed.
// The new file is ".NAME.NUMBER.tmp" beside the target, locked while it is
// written; those that a save killed part way left (unlocked) go first.
enum class Links { Follow, Refuse };
[[nodiscard]] std::optional<FileError> replaceFile(const FileName& path, const std::string& bytes, Links links);

// The same with the new file's bytes written by fill, given its descriptor
// and its name (SQLite writes a database by its name), before it is synced
// and takes the target's place. A FileError that fill throws leaves as it
// is, after the new file is gone. A mode, where given, is the new file's
// permission bits, whatever the old one's were.
using FillFile = std::function<void(int fd, const FileName& name)>;
[[nodiscard]] std::optional<FileError> replaceFileWith(
    const FileName& path, Links links, const FillFile& fill, mode_t mode = 0);

// The chosen name with its extension replaced by ".orv".
FileName rosterFileName(const FileName& chosen);

// The name with the working folder before it, unless it starts with '/':
// the file it names now, whatever the working folder later. Bytes as the
// system gives them; ".." and links are left for the system to follow.
FileName absoluteFileName(const FileName& name);

// A name as messages show it: decoded for reading, bytes that do not decode
// replaced. For display only.
QString displayName(const FileName& name);

// The name a file dialog gave, as the system takes it; nothing when the
// dialog's text cannot stand for a file name (it holds a character the
// dialog put in place of bytes it could not decode).
std::optional<FileName> fileNameOf(const QString& chosen);

} // namespace orvanel
