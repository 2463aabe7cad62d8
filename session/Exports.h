// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "files/FileError.h"
#include "files/RosterFile.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>

namespace orvanel {

class Session;

// What the game master hands out or keeps: the combat log and the board as
// they stand, as Markdown, HTML (one file, its styles inside, readable
// printed) or CSV, in UTF-8. Characters hidden from the players, and the
// entries that tell of them, are left out unless asked for.
enum class ExportFormat { Markdown, Html, Csv };

struct ExportOptions {
    bool includeHidden = false;
    // When it was made, for the heading and the times; local time.
    QDateTime made = QDateTime::currentDateTime();
};

// The format a file's type names (".md", ".markdown", ".html", ".htm",
// ".csv", any case); nothing for another.
std::optional<ExportFormat> exportFormatOf(const FileName& name);

// What heads every export and every printed page: the roster's file (or
// "New roster") and the turn.
QString exportTitle(const Session& session);

QByteArray logExport(const Session& session, ExportFormat format, const ExportOptions& options = {});
// The board: no Markdown, a table of it being no easier read than CSV.
QByteArray boardExport(const Session& session, ExportFormat format, const ExportOptions& options = {});

// Writes the export by the file's type the way a roster is saved: a new
// file beside it, synced, renamed over it. Throws FileError, the old file
// kept, for a type it does not write or a failure; returns the failure to
// sync the folder once the file was in place.
[[nodiscard]] std::optional<FileError> exportLog(
    const Session& session, const FileName& name, const ExportOptions& options = {});
[[nodiscard]] std::optional<FileError> exportBoard(
    const Session& session, const FileName& name, const ExportOptions& options = {});

} // namespace orvanel
