// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "session/RosterEdits.h"

#include "core/Failure.h"
#include "core/RosterLine.h"
#include "core/Tracker.h"
#include "files/RosterFile.h"
#include "files/Text.h"
#include "session/FailureText.h"

#include <QCoreApplication>
#include <QDir>
#include <QObject>
#include <algorithm>

namespace orvanel {

namespace {

// This unit's texts, in a translation context of their own.
class Words {
    Q_DECLARE_TR_FUNCTIONS(RosterEdits)
};

} // namespace

namespace {

std::string characterLine(std::int32_t speed, std::int32_t dexterity, std::string_view name)
{
    // Only the Dexterity is brought into its limits here; the speed goes on as given.
    return makeRosterLine(speed, std::clamp(dexterity, kMinDexterity, kMaxDexterity), name);
}

// Takes the removed lines away from index on and puts the added ones there. Undo and redo both run
// through it, undo with the two lists swapped.
void apply(Tracker& tracker, int index, const std::vector<std::string>& removed, const std::vector<std::string>& added,
    const std::vector<Combatant>& addedStates = {})
{
    // A whole roster goes and comes at once, in its order; a line or two
    // one by one.
    if (index == 0 && static_cast<int>(removed.size()) == tracker.lineCount() && removed.size() + added.size() > 2) {
        // Ten lines replaced by eight at index 0 of a ten-line roster come here, as 18 is more
        // than 2. One line for one does not, even in a roster of one, so it reaches the
        // replacement below and keeps its state. The states in addedStates are not used on this
        // path.
        tracker.assignLines(added);
        return;
    }
    // A Make Edit: the character keeps its place and its combat state.
    if (removed.size() == 1 && added.size() == 1 && index < tracker.lineCount()) {
        tracker.replaceLine(index, added.front());
        return;
    }
    for (std::size_t i = 0; i < removed.size(); ++i)
        tracker.deleteLine(index);
    // Going upward puts each line at its final index, before the next is placed after it. A line
    // with no state recorded for it comes in with a fresh one.
    for (std::size_t i = 0; i < added.size(); ++i)
        tracker.insertLine(
            index + static_cast<int>(i), added[i], i < addedStates.size() ? addedStates[i] : Combatant{});
}

} // namespace

void undoChange(Tracker& tracker, const RosterChange& change)
{
    // The lists change places: what the change added is taken away, and what it removed comes back
    // with its combat state.
    apply(tracker, change.index, change.added, change.removed, change.removedStates);
    tracker.recompute();
}

void redoChange(Tracker& tracker, const RosterChange& change)
{
    apply(tracker, change.index, change.removed, change.added, change.addedStates);
    tracker.recompute();
}

void addCharacter(Tracker& tracker, std::string_view name, std::int32_t speed, std::int32_t dexterity,
    RosterChange* change, const Combatant& combatant)
{
    // The tracker picks the place and returns it. If it throws, neither change nor the shown order
    // has been touched.
    const int index = tracker.addLine(characterLine(speed, dexterity, name));
    // A combat out of step with the roster (a journal's without one) has no
    // state for the line to take.
    const bool kept = index < tracker.combat().count();
    if (kept && combatant != Combatant{})
        tracker.putCombatant(index, combatant);
    // The line and state are read back from the tracker, so a redo puts in what was really stored,
    // such as a Dexterity already brought into its limits. It is filled before the recompute,
    // which may throw.
    if (change)
        *change = {index, {}, {tracker.lineAt(index)}, {},
            kept ? std::vector<Combatant>{tracker.combat().at(index)} : std::vector<Combatant>{}};
    tracker.recompute();
}

void deleteCharacter(Tracker& tracker, int index, RosterChange* change)
{
    // The line and its state must be copied before the deletion, after which the index stands for
    // another line or none. For an index outside the roster, change is left as it was.
    if (change && index >= 0 && index < tracker.lineCount())
        *change = {index, {tracker.lineAt(index)}, {}, {tracker.combat().at(index)}, {}};
    tracker.deleteLine(index);
    tracker.recompute();
}

void replaceCharacter(Tracker& tracker, int index, std::string_view name, std::int32_t speed, std::int32_t dexterity,
    RosterChange* change)
{
    // The old text is needed for undo and is gone after the replacement. The range test only keeps
    // this read within the roster; refusing a bad index is left to replaceLine.
    const std::string old = index >= 0 && index < tracker.lineCount() ? tracker.lineAt(index) : std::string();
    tracker.replaceLine(index, characterLine(speed, dexterity, name));
    // No states are recorded, because undoing one line for one goes through replaceLine, which
    // leaves the combat state in place.
    if (change)
        *change = {index, {old}, {tracker.lineAt(index)}, {}, {}};
    tracker.recompute();
}

LoadOutcome loadCommand(Tracker& tracker, const std::optional<FileName>& chosen, std::vector<std::string>* previous)
{
    LoadOutcome outcome;
    std::optional<FileError> partial;
    if (chosen) {
        // An error returned here means the roster was replaced but not by the whole file, so the
        // work goes on. An error thrown leaves at once, before the recompute.
        partial = loadRosterFile(tracker, *chosen, previous);
        outcome.replaced = true;
        outcome.whole = !partial;
    }
    try {
        // A failure here is put into the outcome and not thrown on, so the caller still learns
        // that the roster was replaced. With a broken read as well, both texts are joined, the
        // read's first and the recompute's on the next line.
        tracker.recompute();
    } catch (const Failure& e) {
        if (partial)
            outcome.failure
                = std::make_exception_ptr(FileError(partial->text() + QStringLiteral(".\n") + failureText(e)));
        else
            outcome.failure = std::current_exception();
        return outcome;
    }
    if (partial)
        outcome.failure = std::make_exception_ptr(*partial);
    return outcome;
}

std::optional<FileError> saveCommand(const Tracker& tracker, const std::optional<FileName>& chosen)
{
    // A cancelled dialog gives the same empty result as a save with nothing to report.
    if (chosen)
        return saveRosterFile(tracker, rosterFileName(*chosen));
    return std::nullopt;
}

std::optional<FileName> dialogFileName(const std::optional<QString>& chosen, FileUse use)
{
    // An empty result stands for a cancelled dialog alone; a name that cannot be used leaves by
    // the throw at the end.
    if (!chosen)
        return std::nullopt;
    if (auto name = fileNameOf(*chosen))
        return name;
    const QString text = use == FileUse::Load ? Words::tr("Unable to open the roster file \"%1\": %2")
                                              : Words::tr("Unable to save the roster file \"%1\": %2");
    throw FileError(text.arg(QDir::toNativeSeparators(*chosen), Words::tr("The name cannot be given to the system")));
}

} // namespace orvanel
