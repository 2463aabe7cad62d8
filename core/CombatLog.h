// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "core/Combat.h"
#include "core/SpeedChart.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orvanel {

class Tracker;

// Who made a change the log tells of.
enum class LogSource : std::uint8_t {
    GameMaster,
};

// One thing that happened in the combat, in the program's own words.
struct LogEntry {
    int turn = 1;
    int phase = kPhases;
    std::string text; // Windows-1252, at most kMaxLogText bytes
    LogSource source = LogSource::GameMaster;
    std::int64_t time = 0; // seconds since the epoch
    // It tells of a character hidden from the players: left out of what
    // they may be handed.
    bool hidden = false;
    bool operator==(const LogEntry&) const = default;
};

// The log keeps the newest so many entries; those before are counted.
inline constexpr std::size_t kMaxLogEntries = 10'000;
// An entry's text is cut to this; a list of names ends "and 12 more".
inline constexpr std::size_t kMaxLogText = 400;
// More earlier entries than this no session makes.
inline constexpr std::uint64_t kMaxEarlierEntries = std::uint64_t{1} << 48;

// The story of the combat as it now stands: each change the session makes
// adds its entries, and an undo takes them back out. Bounded where entries
// are added: past kMaxLogEntries the oldest go, counted as earlier.
class CombatLog {
public:
    using Clock = std::function<std::int64_t()>;
    // Without a clock, entries take the system's time.
    CombatLog();
    explicit CombatLog(Clock clock);

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    const LogEntry& at(std::size_t index) const { return entries_.at(index); }
    const LogEntry& back() const { return entries_.back(); }
    const std::deque<LogEntry>& entries() const { return entries_; }
    // How many older entries went past the bound.
    std::uint64_t earlier() const { return earlier_; }

    // Adds at the end, stamped with the time when it has none; the entries
    // that went past the bound for it are added to dropped, oldest first.
    void add(LogEntry entry, std::vector<LogEntry>* dropped = nullptr);
    // Takes the newest `count` entries out, giving them back oldest first.
    std::vector<LogEntry> takeNewest(std::size_t count);
    // Puts entries that went past the bound back before the oldest.
    void putOldest(std::vector<LogEntry> entries);
    // A kept log in place of this one; throws Failure, nothing changed,
    // for one that breaks a bound.
    void restore(std::deque<LogEntry> entries, std::uint64_t earlier);
    void clear();

private:
    Clock clock_;
    std::deque<LogEntry> entries_;
    std::uint64_t earlier_ = 0;
};

// Throws Failure for an entry no session makes: a turn or phase out of
// range, a text empty or too long. Its bytes are any a roster's names
// hold: a name read from a file may carry any.
void checkLogEntry(const LogEntry& entry);
// The same for a kept log: past its bound, or any entry no session makes.
void checkLog(const std::deque<LogEntry>& entries, std::uint64_t earlier);

// The words of every kind of entry, each made in this one place from its
// arguments, so that the log can later be given in another language.
namespace words {
// Windows-1252's ellipsis, which ends a text cut short.
inline constexpr std::string_view kEllipsis = "\x85";
// Past this many names a list of them ends "and 12 more".
inline constexpr std::size_t kMaxListed = 24;
std::string acted(std::string_view name);
std::string holds(std::string_view name);
std::string aborts(std::string_view name);
std::string abortTakenBack(std::string_view name);
std::string stunned(std::string_view name);
std::string stunTakenBack(std::string_view name);
std::string out(std::string_view name);
std::string backIn(std::string_view name);
// Out or back in by a counter at zero: "Thug 1 is out (STUN at -2)."
std::string outByCounter(std::string_view name, std::string_view counter, int value);
std::string backInByCounter(std::string_view name, std::string_view counter, int value);
std::string hidden(std::string_view name);
std::string shown(std::string_view name);
// What the players see of a character's counters and notes.
std::string countersShown(std::string_view name, CountersShown shown);
std::string notesShown(std::string_view name, bool shown);
std::string noteAdded(std::string_view name, std::string_view note, int phases);
std::string noteRemoved(std::string_view name, std::string_view note);
std::string noteRanOut(std::string_view name, std::string_view note);
std::string counters(std::string_view name, const std::vector<Counter>& counters);
std::string countersForAll(const std::vector<Counter>& counters);
// Each changed counter with what it moved by: "Damage to Eve: STUN -8 (22
// of 30), END -5 (35 of 40)."
std::string damage(std::string_view name, const std::vector<std::pair<const Counter*, int>>& moved);
// "Recovery: Dov STUN 24 of 30, END 40 of 40; Eve STUN 30 of 30."
// count: how many recovered in all, when only the first are given.
std::string recovery(
    const std::vector<std::pair<std::string_view, std::vector<const Counter*>>>& recovered, std::size_t count = 0);
std::string allBackIn(const std::vector<std::string_view>& names, std::size_t count = 0);
std::string phaseBegins(int phase);
std::string turnBegins(int turn);
std::string reset();
std::string loaded(std::string_view file, int characters);
std::string added(std::string_view name, std::int32_t speed, std::int32_t dexterity);
// "12 characters join.": many added in one stroke.
std::string manyAdded(std::size_t count);
std::string deleted(std::string_view name);
std::string edited(std::string_view before, std::string_view name, std::int32_t speed, std::int32_t dexterity);
// "… 1,234 earlier entries"
std::string earlier(std::uint64_t count);
// "Turn 2, phase 1"
std::string turnAndPhase(int turn, int phase);
// Many named by the first few, the rest counted: "Thug 1, Thug 2, Thug 3
// and 997 more"; all of them while they are few.
std::string fewOf(const std::vector<std::string_view>& named, std::size_t count);
// One stroke on many characters, who: fewOf() their names.
std::string manyActed(std::string_view who);
std::string manyHold(std::string_view who);
std::string manyAbort(std::string_view who);
std::string manyAbortsTakenBack(std::string_view who);
std::string manyStunned(std::string_view who);
std::string manyStunsTakenBack(std::string_view who);
std::string manyOut(std::string_view who);
std::string manyBackIn(std::string_view who);
std::string manyHidden(std::string_view who);
std::string manyShown(std::string_view who);
// One of many hit, with what moved: "Thug 1 STUN -3 (12 of 30)".
std::string hitWith(std::string_view name, const std::vector<std::pair<const Counter*, int>>& moved);
// "Damage to 1,000 characters: Thug 1 STUN -3 (12 of 30); Thug 2 STUN -3
// (12 of 30); and 998 more.": each named one with what moved.
std::string manyDamaged(std::size_t count, const std::vector<std::string>& named);
// 1234567 as "1,234,567"
std::string grouped(std::uint64_t number);
} // namespace words

// The entries of each change, made from the account of the combat after
// it (before it, for a Delete), at its turn and phase.
enum class LogRule : std::uint8_t {
    Acted,
    Holds,
    Aborts,
    AbortTakenBack,
    Stunned,
    StunTakenBack,
    Out,
    BackIn,
    Hidden,
    Shown,
    NoteAdded,
    NoteRemoved,
    Counters,
    CountersShown,
    NotesShown,
};
// A rule on one character; before is its state before the rule.
std::vector<LogEntry> ruleEntries(const Tracker& tracker, LogRule rule, int line, const Combatant& before);
// A stroke past this many characters is told in one entry for each kind of
// change, naming the first few: the story of a crowd, not a list of it.
inline constexpr std::size_t kToldOneByOne = 10;
// How many of a crowd such an entry names.
inline constexpr std::size_t kNamedOfMany = 3;
// A rule on each of many characters in one stroke; before: each one's
// state before it, or null where the rule needs none (Hidden, Shown).
struct RuleDone {
    LogRule rule = LogRule::Acted;
    int line = -1;
    const Combatant* before = nullptr;
};
std::vector<LogEntry> strokeEntries(const Tracker& tracker, const std::vector<RuleDone>& done);
std::vector<LogEntry> countersForAllEntries(const Tracker& tracker, const std::vector<Counter>& counters);
// A damage: the counter values before it of each character changed, one
// character after another in the changes' order, each in its counters'
// order.
std::vector<LogEntry> damageEntries(
    const Tracker& tracker, const std::vector<CounterChange>& changes, const std::vector<int>& valuesBefore);
// A Next Phase and what it told.
std::vector<LogEntry> stepEntries(const Tracker& tracker, const PhaseStep& step);
std::vector<LogEntry> resetEntries(const Tracker& tracker);
std::vector<LogEntry> loadEntries(const Tracker& tracker, std::string_view file);
std::vector<LogEntry> addEntries(const Tracker& tracker, int line);
std::vector<LogEntry> deleteEntries(const Tracker& tracker, int line);
// Characters added in one stroke, each named while they are few.
struct Joining {
    std::string name;
    std::int32_t speed = 0;
    std::int32_t dexterity = 0;
};
std::vector<LogEntry> manyAddedEntries(const Tracker& tracker, const std::vector<Joining>& joining);
std::vector<LogEntry> editEntries(const Tracker& tracker, std::string_view before, int line);

} // namespace orvanel
