// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

// The combat log and the words of its entries; which entries each change
// leaves is decided in CombatLogEntries.cpp.
#include "core/CombatLog.h"

#include "core/Failure.h"

#include <algorithm>
#include <chrono>
#include <iterator>

namespace orvanel {
namespace {

// Windows-1252's en dash stands for the minus sign, which it lacks.
constexpr char kMinus = '\x96';

// Whole seconds since the epoch, the unit of LogEntry::time. It is the clock a log falls back on
// when it is given none.
std::int64_t systemTime()
{
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Every sentence here is put together through this one join. The parts are views, so a
// std::to_string temporary in the braces is fine: it lives until the full expression ends, and by
// then its bytes have been copied into the result.
std::string text(std::initializer_list<std::string_view> parts)
{
    std::string made;
    for (const std::string_view part : parts)
        made += part;
    return made;
}

std::string signedNumber(int value)
{
    // Widened before it is negated, since the lowest int has no positive counterpart in int:
    // -2147483648 gives the digits 2147483648. The sign is put in front by hand so that it is
    // kMinus and not a hyphen.
    if (value < 0)
        return kMinus + std::to_string(-static_cast<long long>(value));
    return std::to_string(value);
}

std::string moved(int by)
{
    // A change carries its sign both ways: 5 gives "+5" and -8 gives kMinus and "8". Zero falls to
    // signedNumber and stays a bare "0".
    return by > 0 ? "+" + std::to_string(by) : signedNumber(by);
}

std::string ofMaximum(const Counter& counter)
{
    return text({signedNumber(counter.value), " of ", std::to_string(counter.maximum)});
}

std::string movedList(const std::vector<std::pair<const Counter*, int>>& moved)
{
    std::string made;
    for (std::size_t i = 0; i < moved.size(); ++i) {
        if (i > 0)
            made += ", ";
        const Counter& counter = *moved[i].first;
        // The parameter hides the function of the same name, hence the qualified call. The amount
        // comes from the pair and the value from the counter as it stands when the words are made,
        // so the counter must already be changed: 30 less 8 reads as -8 (22 of 30).
        made += text({counter.name, " ", ::orvanel::moved(moved[i].second), " (", ofMaximum(counter), ")"});
    }
    return made;
}

// count: how many in all, when only the first are given.
std::string listed(const std::vector<std::string_view>& names, std::size_t count, std::string_view between)
{
    std::string made;
    // A count left at its default of 0, or below the names given, is raised to them, so that the
    // subtraction below can't wrap round.
    count = std::max(count, names.size());
    const std::size_t shown = std::min(names.size(), words::kMaxListed);
    for (std::size_t i = 0; i < shown; ++i) {
        // " and " goes before the final name only when that name is the last of all. With 30
        // names, 24 are shown, parted by `between` throughout, and " and 6 more" closes the list.
        if (i > 0)
            made += i + 1 == count ? std::string_view(" and ") : between;
        made += names[i];
    }
    if (count > shown)
        made += text({" and ", words::grouped(count - shown), " more"});
    return made;
}

} // namespace

namespace words {

std::string grouped(std::uint64_t number)
{
    std::string digits = std::to_string(number);
    // Signed, so that the position can fall below zero and end the loop. It works from the right,
    // which keeps the positions still to come valid: 1234567 has 7 digits, so commas go in at 4
    // and then at 1. "123" starts at 0 and gets none, so no comma ever leads.
    for (auto at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<std::size_t>(at), 1, ',');
    return digits;
}

std::string acted(std::string_view name)
{
    return text({name, " acted."});
}

std::string holds(std::string_view name)
{
    return text({name, " holds."});
}

std::string aborts(std::string_view name)
{
    return text({name, " aborts."});
}

std::string abortTakenBack(std::string_view name)
{
    return text({name, "'s abort is taken back."});
}

std::string stunned(std::string_view name)
{
    return text({name, " is stunned."});
}

std::string stunTakenBack(std::string_view name)
{
    return text({name, " is no longer stunned."});
}

std::string out(std::string_view name)
{
    return text({name, " is out."});
}

std::string backIn(std::string_view name)
{
    return text({name, " is back in."});
}

std::string outByCounter(std::string_view name, std::string_view counter, int value)
{
    return text({name, " is out (", counter, " at ", signedNumber(value), ")."});
}

std::string backInByCounter(std::string_view name, std::string_view counter, int value)
{
    return text({name, " is back in (", counter, " at ", signedNumber(value), ")."});
}

std::string hidden(std::string_view name)
{
    return text({name, " is hidden from the players."});
}

std::string shown(std::string_view name)
{
    return text({name, " is shown to the players."});
}

std::string countersShown(std::string_view name, CountersShown shown)
{
    switch (shown) {
    case CountersShown::Exact:
        return text({"The players see the counters of ", name, " exactly."});
    case CountersShown::Words:
        return text({"The players see the counters of ", name, " as words."});
    // None leaves the switch for the sentence below it, which therefore also answers for a value
    // outside the enumerators.
    case CountersShown::None:
        break;
    }
    return text({"The players see no counters of ", name, "."});
}

std::string notesShown(std::string_view name, bool shown)
{
    return shown ? text({"The players see the notes of ", name, "."})
                 : text({"The players see no notes of ", name, "."});
}

std::string noteAdded(std::string_view name, std::string_view note, int phases)
{
    // A note with no positive number of phases is told without a duration; otherwise the number
    // decides between "phase" and "phases".
    if (phases <= 0)
        return text({"Note on ", name, ": ", note, "."});
    return text({"Note on ", name, ": ", note, " (", std::to_string(phases), phases == 1 ? " phase)." : " phases)."});
}

std::string noteRemoved(std::string_view name, std::string_view note)
{
    return text({note, " taken off ", name, "."});
}

std::string noteRanOut(std::string_view name, std::string_view note)
{
    return text({note, " on ", name, " has run out."});
}

namespace {
std::string counterList(const std::vector<Counter>& counters)
{
    std::string made;
    for (const Counter& counter : counters) {
        // The text so far tells whether this is the first counter. That holds even for a counter
        // without a name, as each one adds at least its numbers.
        if (!made.empty())
            made += ", ";
        made += text({counter.name, " ", ofMaximum(counter)});
    }
    return made;
}
} // namespace

std::string counters(std::string_view name, const std::vector<Counter>& counters)
{
    // An empty list is itself a change, the removal of all counters, and gets its own sentence.
    if (counters.empty())
        return text({"Counters taken off ", name, "."});
    return text({"Counters for ", name, ": ", counterList(counters), "."});
}

std::string countersForAll(const std::vector<Counter>& counters)
{
    if (counters.empty())
        return "Counters taken off everyone.";
    return text({"Counters for all: ", counterList(counters), "."});
}

std::string damage(std::string_view name, const std::vector<std::pair<const Counter*, int>>& moved)
{
    return text({"Damage to ", name, ": ", movedList(moved), "."});
}

// Has no closing period: it is a piece for manyDamaged, which puts semicolons between such pieces
// and ends the sentence itself.
std::string hitWith(std::string_view name, const std::vector<std::pair<const Counter*, int>>& moved)
{
    return text({name, " ", movedList(moved)});
}

std::string manyDamaged(std::size_t count, const std::vector<std::string>& named)
{
    std::string made = text({"Damage to ", grouped(count), " characters: "});
    for (std::size_t i = 0; i < named.size(); ++i)
        made += text({i > 0 ? "; " : "", named[i]});
    // Only the difference is told: 2 pieces for a count of 1,000 end in "; and 998 more."
    if (count > named.size())
        return made + text({"; and ", grouped(count - named.size()), " more."});
    return made + '.';
}

std::string recovery(
    const std::vector<std::pair<std::string_view, std::vector<const Counter*>>>& recovered, std::size_t count)
{
    count = std::max(count, recovered.size());
    std::string made = "Recovery: ";
    for (std::size_t i = 0; i < recovered.size(); ++i) {
        std::string one = i > 0 ? "; " : "";
        one += recovered[i].first;
        // The first counter follows the name after a space, later ones after a comma; semicolons
        // are kept for the step from one character to the next.
        for (std::size_t c = 0; c < recovered[i].second.size(); ++c)
            one += text({c > 0 ? ", " : " ", recovered[i].second[c]->name, " ", ofMaximum(*recovered[i].second[c])});
        // Cut at a character's end, the rest counted.
        const std::string more = text({"; and ", grouped(count - i), " more."});
        // A character is added only if the tail would still have fitted after it, so a cut at the
        // next one stays within kMaxLogText. The cut drops the tail's semicolon and ends " and 5
        // more."
        if (made.size() + one.size() + more.size() + 1 > kMaxLogText && i + 1 < count)
            return made + more.substr(1);
        made += one;
    }
    if (count > recovered.size())
        return made + text({"; and ", grouped(count - recovered.size()), " more."});
    return made + '.';
}

std::string allBackIn(const std::vector<std::string_view>& names, std::size_t count)
{
    // Raised here as well as in listed, because the verb depends on it: one name with the default
    // count of 0 must read "is", not "are".
    count = std::max(count, names.size());
    return listed(names, count, ", ") + (count == 1 ? " is back in." : " are back in.");
}

std::string phaseBegins(int phase)
{
    return text({"Phase ", std::to_string(phase), " begins."});
}

std::string turnBegins(int turn)
{
    // The number turns unsigned for grouped, so a negative turn would come out as a huge one;
    // turns start at 1.
    return text({"Turn ", grouped(static_cast<std::uint64_t>(turn)), " begins."});
}

std::string reset()
{
    return "The combat starts anew.";
}

std::string loaded(std::string_view file, int characters)
{
    // No file name means the roster was not read from a file, and the sentence says so instead of
    // naming one.
    if (file.empty())
        return text({"A new roster of ", grouped(static_cast<std::uint64_t>(characters)),
            characters == 1 ? " character." : " characters."});
    return text({"Loaded ", file, ": ", grouped(static_cast<std::uint64_t>(characters)),
        characters == 1 ? " character." : " characters."});
}

std::string added(std::string_view name, std::int32_t speed, std::int32_t dexterity)
{
    return text({name, " joins (Speed ", std::to_string(speed), ", Dexterity ", std::to_string(dexterity), ")."});
}

std::string manyAdded(std::size_t count)
{
    return text({grouped(count), " characters join."});
}

std::string deleted(std::string_view name)
{
    return text({name, " leaves the combat."});
}

std::string edited(std::string_view before, std::string_view name, std::int32_t speed, std::int32_t dexterity)
{
    // The shared end of both sentences. Its closing bracket is opened by whichever of the two
    // returns below uses it.
    const std::string now = text({"Speed ", std::to_string(speed), ", Dexterity ", std::to_string(dexterity), ")."});
    if (before == name)
        return text({name, " is changed (", now});
    return text({before, " is now ", name, " (", now});
}

std::string fewOf(const std::vector<std::string_view>& named, std::size_t count)
{
    std::string made;
    for (std::size_t i = 0; i < named.size(); ++i) {
        // Names everyone it is given, without the kMaxListed bound of listed, so the caller picks
        // how many. Three names of three read "A, B and C"; three of 1,000 keep the comma and end
        // " and 997 more".
        if (i > 0)
            made += i + 1 == named.size() && count == named.size() ? std::string_view(" and ") : ", ";
        made += named[i];
    }
    if (count > named.size())
        made += text({" and ", grouped(count - named.size()), " more"});
    return made;
}

// This and the sentences after it take a ready list, as fewOf makes it, and use plural verbs where
// the verb has one, so `who` should stand for more than one character.
std::string manyActed(std::string_view who)
{
    return text({who, " acted."});
}

std::string manyHold(std::string_view who)
{
    return text({who, " hold."});
}

std::string manyAbort(std::string_view who)
{
    return text({who, " abort."});
}

std::string manyAbortsTakenBack(std::string_view who)
{
    return text({"The aborts of ", who, " are taken back."});
}

std::string manyStunned(std::string_view who)
{
    return text({who, " are stunned."});
}

std::string manyStunsTakenBack(std::string_view who)
{
    return text({who, " are no longer stunned."});
}

std::string manyOut(std::string_view who)
{
    return text({who, " are out."});
}

std::string manyBackIn(std::string_view who)
{
    return text({who, " are back in."});
}

std::string manyHidden(std::string_view who)
{
    return text({who, " are hidden from the players."});
}

std::string manyShown(std::string_view who)
{
    return text({who, " are shown to the players."});
}

std::string earlier(std::uint64_t count)
{
    return text({words::kEllipsis, " ", grouped(count), count == 1 ? " earlier entry" : " earlier entries"});
}

std::string turnAndPhase(int turn, int phase)
{
    // A label rather than a sentence, so it has no period.
    return text({"Turn ", grouped(static_cast<std::uint64_t>(turn)), ", phase ", std::to_string(phase)});
}

} // namespace words

CombatLog::CombatLog()
    : clock_(systemTime)
{ }

CombatLog::CombatLog(Clock clock)
    : clock_(std::move(clock))
{ }

void CombatLog::add(LogEntry entry, std::vector<LogEntry>* dropped)
{
    // A time of 0 means not yet stamped. An entry that already has its time keeps it, so one that
    // is taken out and added again is not dated anew.
    if (entry.time == 0)
        entry.time = clock_();
    entries_.push_back(std::move(entry));
    // Each entry over the bound leaves from the front and raises earlier_ by one, whether or not
    // the caller collects it. `dropped` is appended to, not cleared, and ends up in the order
    // putOldest expects.
    while (entries_.size() > kMaxLogEntries) {
        if (dropped)
            dropped->push_back(std::move(entries_.front()));
        entries_.pop_front();
        ++earlier_;
    }
}

std::vector<LogEntry> CombatLog::takeNewest(std::size_t count)
{
    // Asking for more than there are takes them all, and keeps the iterator below within the
    // deque.
    count = std::min(count, entries_.size());
    const auto from = entries_.end() - static_cast<std::ptrdiff_t>(count);
    std::vector<LogEntry> taken(std::make_move_iterator(from), std::make_move_iterator(entries_.end()));
    // The entries were moved from just above, so their emptied shells must go. earlier_ stays as
    // it is; only putOldest lowers it.
    entries_.erase(from, entries_.end());
    return taken;
}

void CombatLog::putOldest(std::vector<LogEntry> entries)
{
    // No more go back than are counted as earlier, so earlier_ can't fall below zero. The newest
    // of those given are used, being the ones next to the log's oldest: of 5 entries with earlier_
    // at 3, the last 3 return. The bound is not applied here, so an undo should first take out
    // what the change added.
    const std::uint64_t count = std::min<std::uint64_t>(entries.size(), earlier_);
    entries_.insert(entries_.begin(), std::make_move_iterator(entries.end() - static_cast<std::ptrdiff_t>(count)),
        std::make_move_iterator(entries.end()));
    earlier_ -= count;
}

void checkLog(const std::deque<LogEntry>& entries, std::uint64_t earlier)
{
    // The two bounds come first, so an oversized log is refused before its entries are walked.
    if (entries.size() > kMaxLogEntries)
        throw Failure("The combat log holds more entries than it keeps");
    if (earlier > kMaxEarlierEntries)
        throw Failure("The combat log counts more earlier entries than any session makes");
    for (const LogEntry& entry : entries)
        checkLogEntry(entry);
}

void CombatLog::restore(std::deque<LogEntry> entries, std::uint64_t earlier)
{
    // Checked before either member is touched, so a throw leaves the present log whole.
    checkLog(entries, earlier);
    entries_ = std::move(entries);
    earlier_ = earlier;
}

void CombatLog::clear()
{
    entries_.clear();
    // The count goes with the entries; from then on putOldest puts nothing back until new ones
    // pass the bound.
    earlier_ = 0;
}

void checkLogEntry(const LogEntry& entry)
{
    if (entry.turn < 1 || entry.phase < 1 || entry.phase > kPhases)
        throw Failure("A combat log entry has a turn or phase no combat has");
    // The size is in bytes, which in Windows-1252 is also the number of characters.
    if (entry.text.empty() || entry.text.size() > kMaxLogText)
        throw Failure("A combat log entry is empty or longer than an entry is");
    // A stored value can be cast to the enum without matching any enumerator, so the source is
    // compared outright. A new LogSource must be let through here too, or kept logs that use it
    // are refused.
    if (entry.source != LogSource::GameMaster)
        throw Failure("A combat log entry names a source this program does not know");
}

} // namespace orvanel
