// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "files/Commands.h"

#include "core/Failure.h"
#include "core/RosterLine.h"
#include "core/Tracker.h"
#include "files/RosterFile.h"
#include "files/Text.h"

#include <QDir>
#include <QObject>
#include <algorithm>

namespace orvanel {

namespace {

std::string CharacterLine(std::int32_t speed, std::int32_t dexterity, std::string_view name)
{
    // Only the dexterity is brought into range; the speed goes on as given. Adding and replacing
    // both build their line here, so they keep the same limits.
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

void LoadCommand(Tracker& tracker, const std::optional<FileName>& chosen)
{
    // An error that the load returns, rather than throws, is held back here so that Recompute
    // still runs on what the tracker then holds. With no name chosen, only Recompute runs.
    std::optional<FileError> partial;
    if (chosen)
        partial = LoadRosterFile(tracker, *chosen);
    try {
        tracker.Recompute();
    } catch (const Failure& e) {
        // Only one exception can leave, so the load's message and the recomputation's are joined,
        // the load's first.
        if (partial)
            throw FileError(partial->Text() + QStringLiteral(".\n") + ToQString(e.what()));
        throw;
    }
    if (partial)
        throw *partial;
}

void SaveCommand(const Tracker& tracker, const std::optional<FileName>& chosen)
{
    if (chosen)
        SaveRosterFile(tracker, RosterFileName(*chosen));
}

std::optional<FileName> DialogFileName(const std::optional<QString>& chosen, FileUse use)
{
    if (!chosen)
        return std::nullopt;
    // No choice at all has already returned nothing; a chosen name that cannot be converted is an
    // error instead.
    if (auto name = FileNameOf(*chosen))
        return name;
    const QString text = use == FileUse::Load ? QObject::tr("Unable to open the roster file \"%1\": %2")
                                              : QObject::tr("Unable to save the roster file \"%1\": %2");
    // Both values go in with one call of arg, so a "%2" within the file's name is left as it is.
    throw FileError(text.arg(QDir::toNativeSeparators(*chosen), QObject::tr("The name cannot be given to the system")));
}

} // namespace orvanel
