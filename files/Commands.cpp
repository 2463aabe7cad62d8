// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "files/Commands.h"

#include "core/RosterLine.h"
#include "core/Tracker.h"
#include "files/RosterFile.h"

#include <algorithm>

namespace orvanel {

namespace {

std::string CharacterLine(std::int32_t speed, std::int32_t dexterity, std::string_view name)
{
    return MakeRosterLine(speed, std::clamp(dexterity, kMinDexterity, kMaxDexterity), name);
}

} // namespace

void AddCharacter(Tracker& tracker, std::int32_t speed, std::int32_t dexterity, std::string_view name)
{
    tracker.AddLine(CharacterLine(speed, dexterity, name));
    tracker.Recompute();
}

void DeleteCharacter(Tracker& tracker, int index)
{
    tracker.DeleteLine(index);
    tracker.Recompute();
}

void ReplaceCharacter(Tracker& tracker, int index, std::int32_t speed, std::int32_t dexterity, std::string_view name)
{
    tracker.ReplaceLine(index, CharacterLine(speed, dexterity, name));
    tracker.Recompute();
}

void LoadCommand(Tracker& tracker, const std::optional<QString>& chosen)
{
    std::optional<FileError> partial;
    if (chosen)
        partial = LoadRosterFile(tracker, *chosen);
    tracker.Recompute();
    if (partial)
        throw *partial;
}

void SaveCommand(const Tracker& tracker, const std::optional<QString>& chosen)
{
    if (chosen)
        SaveRosterFile(tracker, RosterFileName(*chosen));
}

} // namespace orvanel
