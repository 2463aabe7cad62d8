// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "core/Carried.h"
#include "core/CombatLog.h"
#include "core/Tracker.h"
#include "files/FileError.h"
#include "files/RosterFile.h"
#include "session/History.h"
#include "session/RosterEdits.h"
#include "session/RowCommand.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace orvanel {

class RandomSource;
struct JournalRecord;

// A command the session refuses as it stands, saying why in the user's
// words, without the final full stop.
class CommandRefused : public Failure {
public:
    explicit CommandRefused(const QString& text);
    const QString& text() const { return text_; }

private:
    QString text_;
};

// The session: the tracker, the undo history, the roster's file name and
// whether it is saved. Every window and model talks to it and to nothing
// else; its signals tell each of them what changed. Every change of the
// roster or the combat is made, then kept as an entry of the history,
// which undoes and redoes it; the saved state is the history's clean
// state.
class Session : public QObject, private RosterObserver, private HistoryTarget {
    Q_OBJECT

public:
    static constexpr int kUndoLimit = 100;
    // The lines the history keeps in all, whatever its entries: past it,
    // the oldest entries go.
    static constexpr std::size_t kHistoryBudget = std::size_t{4} * Tracker::kMaxLines;

    // Without a source the tracker draws from a clock-seeded generator.
    explicit Session(std::unique_ptr<RandomSource> random, QObject* parent = nullptr);
    ~Session() override;

    // What the windows read; they change it only through the calls below.
    const Tracker& tracker() const { return *tracker_; }
    // The name of a roster line's character, for a window.
    QString nameAt(int line) const;
    History* history() const { return history_; }
    // The story of the combat as it now stands: each entry of the history
    // adds its entries, and its undo takes them back out.
    const CombatLog& log() const { return log_; }
    // The roster's file, empty for a new roster; a name given relative to
    // the working folder is kept with that folder before it.
    const FileName& fileName() const { return fileName_; }
    bool isSaved() const;
    // The combat file the combat was last saved to or opened from, empty
    // while it has none; a Load leaves it none.
    const FileName& combatFile() const { return combatFile_; }
    // Whether a combat is under way (a mark, a counter, a note, or a turn
    // past 1) that differs from what its combat file, if any, holds: what
    // a Load or an Open Combat would drop.
    bool hasUnsavedCombat() const;
    // Whether an Exit keeps the combat under way for the next start to
    // resume: in the journal, beside a roster saved to its file.
    bool resumesAfterExit() const;
    // The combat stands as saved in this combat file: Save Combat and Open
    // Combat tell the session so.
    void keepCombatFile(const FileName& file);

    // Starts the turn and loads the roster named at start, if any, with
    // nothing to undo. The outcome holds what the user is to be told.
    LoadOutcome start(const std::optional<FileName>& roster);

    // The session as a journal recorded it, once started, with nothing to
    // undo, its combat file the one recorded; saved as said, its combat
    // not (its file may hold another). Throws NameError, nothing changed, for a record
    // CheckRestorable refuses.
    void restore(JournalRecord&& record, bool saved);

    // The changes of the roster, each an entry of the history (text "Add
    // Zed"). Each throws what the user is to be told; one that changed
    // nothing leaves no entry. A name holding what typing refuses is
    // refused (NameError), as the Name box refuses it, unless an edited
    // line's name held that byte already: what a file gave stays.
    void addCharacter(std::string_view name, std::int32_t speed, std::int32_t dexterity);
    void deleteCharacter(int index);
    void editCharacter(int index, std::string_view name, std::int32_t speed, std::int32_t dexterity);
    // The Load command once its dialog closed (no name: cancelled), as an
    // entry of the history. The outcome holds what the user is to be told.
    LoadOutcome load(const std::optional<FileName>& chosen);
    // Saves under the chosen name (as ".orv"), which the roster then has.
    // Returns the failure to sync the folder once the file was in place.
    [[nodiscard]] std::optional<FileError> save(const FileName& chosen);

    // Next Phase and Reset are steps on the history too: an undo brings back
    // the turn as it was, with the very orders shown then. Next Phase at
    // the last phase of the last turn is refused (CommandRefused).
    void nextPhase();
    void resetPhase();
    bool togglePrevious();

    // The combat's rules on the character of a roster line, each an entry
    // of the history ("Undo Hold Dov"); false, and no entry, where the rule
    // does not apply.
    bool markActed(int line);
    bool hold(int line);
    // Abort and Stunned given again while one is pending take it back.
    bool abortAction(int line);
    bool stun(int line);
    // Whether one of the character's next actions is given to this deed
    // (Aborted or Recovers).
    bool isPending(int line, Deed deed) const;
    bool removeNote(int line, int index);
    bool setOut(int line, bool out);
    // A secret character: never in the players' view.
    bool setHidden(int line, bool hidden);
    // What the players are shown of its counters and notes.
    bool setCountersShown(int line, CountersShown shown);
    bool setNotesShown(int line, bool shown);
    // A note holding a control character is refused (NameError).
    bool addNote(int line, const std::string& text, int phases);
    // Counters, each change an entry of the history. The character's
    // counters, in this order ("Counters Cy"); throws Failure, leaving no
    // entry, for a name that does not read or is given twice.
    bool setCounters(int line, std::vector<Counter> counters);
    // Every character gets this set, each keeping the value it has of a
    // counter it already carries ("Set Counters for All").
    bool setCountersForAll(const std::vector<Counter>& counters);
    // The amounts taken off each line's counters at once, one entry for
    // all ("Damage Cy, Dov"); returns what changed, line by line.
    std::vector<CounterChange> damage(const std::vector<int>& lines, const std::vector<CounterAmount>& amounts);
    // The same with each line's own amounts (amounts[i] for lines[i]): an
    // area attack that does different amounts to each target, or a value
    // typed on the board that sets each counter, still one entry.
    std::vector<CounterChange> damageEach(
        const std::vector<int>& lines, const std::vector<std::vector<CounterAmount>>& amounts);
    // The set last given, to offer for the next character.
    const std::vector<Counter>& lastCounters() const { return lastCounters_; }
    // Adds copies of the line's character, numbered on from its name
    // ("Goblin 2", "Goblin 3"...), each with its counters; returns how
    // many it added. Each is an Add of its own on the history.
    int addCopies(int line, int copies);
    // Adds these characters at once, each with its counters and notes, one
    // entry of the history ("Add 4 characters"); a name the roster holds
    // already, or one given before it, takes the copies' numbering. Throws
    // InsertError, nothing added, past the roster's room. Returns the names
    // they were given.
    std::vector<std::string> addCharacters(const std::vector<Carried>& characters);
    // A row command on each of these lines by the same rule as on one
    // alone, one entry for all ("Hide 3 characters"); says which it
    // changed and which the rule refused. Throws, changing nothing, for
    // counters or a note the command alone would refuse.
    RowsDone onLines(RowCommand command, const std::vector<int>& lines, const RowDetail& detail = {});
    // The first of the order still due in this phase, or -1.
    int firstDue() const;

    void undo();
    void redo();

signals:
    void linesAboutToBeInserted(int first, int last);
    void linesInserted(int first, int last);
    void linesAboutToBeRemoved(int first, int last);
    void linesRemoved(int first, int last);
    void lineReplaced(int index);
    void rosterAboutToBeReset();
    void rosterReset();
    // The phase, the order or which order is shown may have changed.
    void turnChanged();
    void savedChanged(bool saved);
    // The combat state of a line changed (-1: of any number of them).
    void combatChanged(int line);
    // A note ran out at a Next Phase.
    void noteRanOut(int line, const QString& note);
    // After phase 12 these counters recovered on so many characters, and
    // these lines came back in; recovered: the lines that recovered.
    void countersRecovered(
        const QStringList& counters, int characters, const QList<int>& backIn, const QList<int>& recovered);
    void fileNameChanged();
    void combatFileChanged();
    // An undo or redo through the history's own actions failed so.
    void failed(const QString& message);
    // An undo (undone) or a redo took back or made again the entry of this
    // text ("Acted Bea"); turn: the entry moved the turn or the roster.
    void historyStepped(bool undone, const QString& text, bool turn);
    // Entries came into the log or went out of it.
    void logChanged();
    // Just before historyStepped: the step put back these lines' counter
    // values (a damage's undo or redo).
    void countersPutBack(const QList<int>& lines);

private:
    void onLinesAboutToBeInserted(int first, int last) override { emit linesAboutToBeInserted(first, last); }
    void onLinesInserted(int first, int last) override { emit linesInserted(first, last); }
    void onLinesAboutToBeRemoved(int first, int last) override { emit linesAboutToBeRemoved(first, last); }
    void onLinesRemoved(int first, int last) override { emit linesRemoved(first, last); }
    void onLineReplaced(int index) override { emit lineReplaced(index); }
    void onRosterAboutToBeReset() override { emit rosterAboutToBeReset(); }
    void onRosterReset() override { emit rosterReset(); }

    Tracker& changedTracker() override { return *tracker_; }
    const FileName& rosterName() const override { return fileName_; }
    void nameRoster(const FileName& name) override { setFileName(name); }
    void tellCombat(int line) override { emit combatChanged(line); }
    void tellRanOut(int line, const QString& note) override { emit noteRanOut(line, note); }
    void tellRecovered(
        const QStringList& counters, int characters, const QList<int>& backIn, const QList<int>& recovered) override
    {
        emit countersRecovered(counters, characters, backIn, recovered);
    }

    // Tests reach the tracker and the roster's name as no window may.
    friend class SessionProbe;
    // An entry of the history with the entries it added to the log.
    friend class LoggedEntry;
    using Told = std::function<std::vector<LogEntry>()>;

    HistoryTarget& target() { return *this; }
    void setFileName(const FileName& name);
    void setCombatFile(const FileName& file);
    // Keeps the entry of a change just made (none: the change made nothing).
    void keep(std::unique_ptr<HistoryEntry> entry, std::vector<LogEntry> told = {});
    // Kept with the log entries of the change; pushed as Push says.
    void keepLogged(std::unique_ptr<HistoryEntry> entry, std::vector<LogEntry> told, History::Clean clean);
    // The log's own steps, each told.
    void addToLog(std::vector<LogEntry> entries, std::vector<LogEntry>* dropped);
    std::vector<LogEntry> takeFromLog(std::size_t count);
    void putOldestInLog(std::vector<LogEntry> entries);
    // The one way an entry is kept: an entry that made its change, kept
    // with the log entries told makes of it where it applied; where it did
    // not, nothing is kept. Returns applied.
    bool keepApplied(std::unique_ptr<HistoryEntry> entry, bool applied, const Told& told);
    // Makes a change, then keeps the entry made of it (none: the change
    // made nothing), also when the change failed part way; then raises
    // that failure.
    void record(const std::function<void()>& change, const std::function<std::unique_ptr<HistoryEntry>()>& entry,
        const Told& told = {});
    // An edit of the roster, which tells what it changed.
    // told makes its log entries from what it changed.
    void changeRoster(const QString& text, const std::function<void(RosterChange*)>& edit,
        const std::function<std::vector<LogEntry>(const RosterChange&)>& told = {});
    void stepTurn(const QString& text, const std::function<PhaseStep(Order*)>& step, bool reset);
    // Says the saved state, if it changed since it was last said.
    void tellSaved();
    bool applyRule(int line, const QString& verb, LogRule told, const std::function<bool(Tracker&)>& rule);
    void followLoad(const FileName& name, bool whole);
    // held: a name whose bytes the new one may keep (a copy's original).
    void addCharacterAs(std::string_view name, std::int32_t speed, std::int32_t dexterity, const Combatant& combatant,
        std::string_view held);
    // A damage of each line's amounts (those of the i-th given), one entry.
    std::vector<CounterChange> damageLines(const std::vector<int>& lines, const DamageEntry::AmountsOf& amountsOf);
    // One entry for a rule on many lines; returns whether it changed any.
    bool applyToLines(
        const QString& text, const std::vector<int>& lines, const ManyCombatEntry::Rule& rule, const Told& told);

    std::unique_ptr<Tracker> tracker_;
    History* history_;
    FileName fileName_;
    FileName combatFile_;
    bool saved_ = true;
    std::vector<Counter> lastCounters_;
    CombatLog log_;
};

// Throws NameError when the record holds a roster line that no roster file
// can carry (a CR or a Ctrl-Z): such a journal is not restored.
void checkRestorable(const JournalRecord& record);

// What the user is told of a failure, from the failure being handled, in
// the user's language.
QString failureMessage(const std::exception_ptr& failure);

} // namespace orvanel
