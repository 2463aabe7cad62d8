// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "session/RosterEdits.h"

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
    return MakeRosterLine(speed, std::clamp(dexterity, kMinDexterity, kMaxDexterity), name);
}

void Apply(Tracker& tracker, int index, const std::vector<std::string>& removed, const std::vector<std::string>& added,
    const std::vector<Combatant>& addedStates = {})
{
    // A whole roster goes and comes at once, in its order; a line or two
    // one by one.
    if (index == 0 && static_cast<int>(removed.size()) == tracker.LineCount() && removed.size() + added.size() > 2) {
        tracker.AssignLines(added);
        return;
    }
    // A Make Edit: the character keeps its place and its combat state.
    if (removed.size() == 1 && added.size() == 1 && index < tracker.LineCount()) {
        tracker.ReplaceLine(index, added.front());
        return;
    }
    for (std::size_t i = 0; i < removed.size(); ++i)
        tracker.DeleteLine(index);
    for (std::size_t i = 0; i < added.size(); ++i)
        tracker.InsertLine(
            index + static_cast<int>(i), added[i], i < addedStates.size() ? addedStates[i] : Combatant{});
}

} // namespace

void UndoChange(Tracker& tracker, const RosterChange& change)
{
    Apply(tracker, change.index, change.added, change.removed, change.removedStates);
    tracker.Recompute();
}

void RedoChange(Tracker& tracker, const RosterChange& change)
{
    Apply(tracker, change.index, change.removed, change.added, change.addedStates);
    tracker.Recompute();
}

void AddCharacter(Tracker& tracker, std::string_view name, std::int32_t speed, std::int32_t dexterity,
    RosterChange* change, const Combatant& combatant)
{
    const int index = tracker.AddLine(CharacterLine(speed, dexterity, name));
    // A combat out of step with the roster (a journal's without one) has no
    // state for the line to take.
    const bool kept = index < tracker.Combat().Count();
    if (kept && combatant != Combatant{})
        tracker.PutCombatant(index, combatant);
    if (change)
        *change = {index, {}, {tracker.LineAt(index)}, {},
            kept ? std::vector<Combatant>{tracker.Combat().At(index)} : std::vector<Combatant>{}};
    tracker.Recompute();
}

void DeleteCharacter(Tracker& tracker, int index, RosterChange* change)
{
    if (change && index >= 0 && index < tracker.LineCount())
        *change = {index, {tracker.LineAt(index)}, {}, {tracker.Combat().At(index)}, {}};
    tracker.DeleteLine(index);
    tracker.Recompute();
}

void ReplaceCharacter(Tracker& tracker, int index, std::string_view name, std::int32_t speed, std::int32_t dexterity,
    RosterChange* change)
{
    const std::string old = index >= 0 && index < tracker.LineCount() ? tracker.LineAt(index) : std::string();
    tracker.ReplaceLine(index, CharacterLine(speed, dexterity, name));
    if (change)
        *change = {index, {old}, {tracker.LineAt(index)}, {}, {}};
    tracker.Recompute();
}

LoadOutcome LoadCommand(Tracker& tracker, const std::optional<FileName>& chosen, std::vector<std::string>* previous)
{
    LoadOutcome outcome;
    std::optional<FileError> partial;
    if (chosen) {
        partial = LoadRosterFile(tracker, *chosen, previous);
        outcome.replaced = true;
        outcome.whole = !partial;
    }
    try {
        tracker.Recompute();
    } catch (const Failure& e) {
        if (partial)
            outcome.failure
                = std::make_exception_ptr(FileError(partial->Text() + QStringLiteral(".\n") + ToQString(e.Message())));
        else
            outcome.failure = std::current_exception();
        return outcome;
    }
    if (partial)
        outcome.failure = std::make_exception_ptr(*partial);
    return outcome;
}

std::optional<FileError> SaveCommand(const Tracker& tracker, const std::optional<FileName>& chosen)
{
    if (chosen)
        return SaveRosterFile(tracker, RosterFileName(*chosen));
    return std::nullopt;
}

std::optional<FileName> DialogFileName(const std::optional<QString>& chosen, FileUse use)
{
    if (!chosen)
        return std::nullopt;
    if (auto name = FileNameOf(*chosen))
        return name;
    const QString text = use == FileUse::Load ? QObject::tr("Unable to open the roster file \"%1\": %2")
                                              : QObject::tr("Unable to save the roster file \"%1\": %2");
    throw FileError(text.arg(QDir::toNativeSeparators(*chosen), QObject::tr("The name cannot be given to the system")));
}

} // namespace orvanel
