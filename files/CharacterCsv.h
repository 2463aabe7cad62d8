// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "core/Carried.h"
#include "files/RosterFile.h"

#include <QString>
#include <QStringList>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvanel {

// A list of characters made elsewhere, as comma separated values: UTF-8 or
// Windows-1252, fields separated by commas or by semicolons, a first line
// naming the columns. It names at least "name", "speed" and "dexterity",
// in any order and letter case; each further column is a counter of that
// name, and a column "NAME max" its maximum (without one the maximum is
// the value). A field in double quotes may hold the separator, a line end
// and a doubled quote.

// Reading stops here, as for a roster file.
inline constexpr std::size_t kMaxCsvBytes = kMaxRosterFileBytes;

// What a list offers: the characters that read, and a sentence for each
// line that does not ("Line 4: Speed 13 is outside 1 to 12.").
struct CharacterOffer {
    std::vector<Carried> characters;
    QStringList problems;
};

// Why a character cannot be carried into a roster line unchanged, as a
// sentence without a full stop; empty when it can.
QString carryRefusalText(const Carried& character);

// Reads the bytes of such a list. Throws FileError naming the file (name)
// for a list none of whose lines can be read: the first line does not name
// the columns needed, or names one twice, or a counter no counter can be.
CharacterOffer parseCharacterCsv(std::string_view bytes, const FileName& name);

// Reads the file at path, bounded and without blocking; throws FileError,
// naming the file and the reason, where it cannot be read whole.
CharacterOffer readCharacterCsv(const FileName& path);

// The list of these characters, comma separated, in UTF-8, each line ended
// by CR LF; each counter carried by any of them a column, with its "max".
std::string characterCsv(const std::vector<Carried>& characters);

// Writes it through the roster file's checked, synced replacement; returns
// the failure to sync the folder once it was in place.
[[nodiscard]] std::optional<FileError> writeCharacterCsv(const FileName& path, const std::vector<Carried>& characters);

} // namespace orvanel
