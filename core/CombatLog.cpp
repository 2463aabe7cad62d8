// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "core/CombatLog.h"

#include "core/Failure.h"
#include "core/RosterLine.h"
#include "core/Tracker.h"

#include <algorithm>
#include <chrono>
#include <iterator>
#include <optional>

namespace orvanel {

namespace {

// Windows-1252's en dash stands for the minus sign, which it lacks.
constexpr char kMinus = '\x96';
constexpr std::string_view kEllipsis = "\x85";
// Past this many names a list of them ends "and 12 more".
constexpr std::size_t kMaxListed = 24;

std::int64_t systemTime()
{
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::string text(std::initializer_list<std::string_view> parts)
{
    std::string made;
    for (const std::string_view part : parts)
        made += part;
    return made;
}

std::string signedNumber(int value)
{
    if (value < 0)
        return kMinus + std::to_string(-static_cast<long long>(value));
    return std::to_string(value);
}

std::string moved(int by)
{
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
        made += text({counter.name, " ", ::orvanel::moved(moved[i].second), " (", ofMaximum(counter), ")"});
    }
    return made;
}

// Cut to the bound of an entry, at a character, ending in an ellipsis.
std::string bounded(std::string made)
{
    if (made.size() > kMaxLogText) {
        made.resize(kMaxLogText - kEllipsis.size());
        made += kEllipsis;
    }
    return made;
}

// count: how many in all, when only the first are given.
std::string listed(const std::vector<std::string_view>& names, std::size_t count, std::string_view between)
{
    std::string made;
    count = std::max(count, names.size());
    const std::size_t shown = std::min(names.size(), kMaxListed);
    for (std::size_t i = 0; i < shown; ++i) {
        if (i > 0)
            made += i + 1 == count ? std::string_view(" and ") : between;
        made += names[i];
    }
    if (count > shown)
        made += text({" and ", words::grouped(count - shown), " more"});
    return made;
}

LogEntry entryNow(const Tracker& tracker, std::string said, bool hidden = false)
{
    LogEntry entry;
    entry.turn = tracker.combat().turn();
    entry.phase = tracker.phase();
    entry.text = bounded(std::move(said));
    entry.hidden = hidden;
    return entry;
}

std::string_view nameAt(const Tracker& tracker, int line)
{
    return nameOf(tracker.lineAt(line));
}

bool hiddenAt(const Tracker& tracker, int line)
{
    return tracker.combat().at(line).hidden;
}

} // namespace

namespace words {

std::string grouped(std::uint64_t number)
{
    std::string digits = std::to_string(number);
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
        if (!made.empty())
            made += ", ";
        made += text({counter.name, " ", ofMaximum(counter)});
    }
    return made;
}
} // namespace

std::string counters(std::string_view name, const std::vector<Counter>& counters)
{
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

std::string manyDamaged(std::size_t count, const std::vector<std::string>& named)
{
    std::string made = text({"Damage to ", grouped(count), " characters: "});
    for (std::size_t i = 0; i < named.size(); ++i)
        made += text({i > 0 ? "; " : "", named[i]});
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
        for (std::size_t c = 0; c < recovered[i].second.size(); ++c)
            one += text({c > 0 ? ", " : " ", recovered[i].second[c]->name, " ", ofMaximum(*recovered[i].second[c])});
        // Cut at a character's end, the rest counted.
        const std::string more = text({"; and ", grouped(count - i), " more."});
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
    count = std::max(count, names.size());
    return listed(names, count, ", ") + (count == 1 ? " is back in." : " are back in.");
}

std::string phaseBegins(int phase)
{
    return text({"Phase ", std::to_string(phase), " begins."});
}

std::string turnBegins(int turn)
{
    return text({"Turn ", grouped(static_cast<std::uint64_t>(turn)), " begins."});
}

std::string reset()
{
    return "The combat starts anew.";
}

std::string loaded(std::string_view file, int characters)
{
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
    const std::string now = text({"Speed ", std::to_string(speed), ", Dexterity ", std::to_string(dexterity), ")."});
    if (before == name)
        return text({name, " is changed (", now});
    return text({before, " is now ", name, " (", now});
}

std::string fewOf(const std::vector<std::string_view>& named, std::size_t count)
{
    std::string made;
    for (std::size_t i = 0; i < named.size(); ++i) {
        if (i > 0)
            made += i + 1 == named.size() && count == named.size() ? std::string_view(" and ") : ", ";
        made += named[i];
    }
    if (count > named.size())
        made += text({" and ", grouped(count - named.size()), " more"});
    return made;
}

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
    return text({kEllipsis, " ", grouped(count), count == 1 ? " earlier entry" : " earlier entries"});
}

std::string turnAndPhase(int turn, int phase)
{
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
    if (entry.time == 0)
        entry.time = clock_();
    entries_.push_back(std::move(entry));
    while (entries_.size() > kMaxLogEntries) {
        if (dropped)
            dropped->push_back(std::move(entries_.front()));
        entries_.pop_front();
        ++earlier_;
    }
}

std::vector<LogEntry> CombatLog::takeNewest(std::size_t count)
{
    count = std::min(count, entries_.size());
    const auto from = entries_.end() - static_cast<std::ptrdiff_t>(count);
    std::vector<LogEntry> taken(std::make_move_iterator(from), std::make_move_iterator(entries_.end()));
    entries_.erase(from, entries_.end());
    return taken;
}

void CombatLog::putOldest(std::vector<LogEntry> entries)
{
    const std::uint64_t count = std::min<std::uint64_t>(entries.size(), earlier_);
    entries_.insert(entries_.begin(), std::make_move_iterator(entries.end() - static_cast<std::ptrdiff_t>(count)),
        std::make_move_iterator(entries.end()));
    earlier_ -= count;
}

void checkLog(const std::deque<LogEntry>& entries, std::uint64_t earlier)
{
    if (entries.size() > kMaxLogEntries)
        throw Failure("The combat log holds more entries than it keeps");
    if (earlier > kMaxEarlierEntries)
        throw Failure("The combat log counts more earlier entries than any session makes");
    for (const LogEntry& entry : entries)
        checkLogEntry(entry);
}

void CombatLog::restore(std::deque<LogEntry> entries, std::uint64_t earlier)
{
    checkLog(entries, earlier);
    entries_ = std::move(entries);
    earlier_ = earlier;
}

void CombatLog::clear()
{
    entries_.clear();
    earlier_ = 0;
}

void checkLogEntry(const LogEntry& entry)
{
    if (entry.turn < 1 || entry.phase < 1 || entry.phase > kPhases)
        throw Failure("A combat log entry has a turn or phase no combat has");
    if (entry.text.empty() || entry.text.size() > kMaxLogText)
        throw Failure("A combat log entry is empty or longer than an entry is");
    if (entry.source != LogSource::GameMaster)
        throw Failure("A combat log entry names a source this program does not know");
}

namespace {

// The words of a rule on one character, or on many (who: their names);
// none where the rule left nothing to tell.
std::optional<std::string> ruleWords(
    LogRule rule, std::string_view who, bool many, const Combatant& now, const Combatant* before)
{
    switch (rule) {
    case LogRule::Acted:
        return many ? words::manyActed(who) : words::acted(who);
    case LogRule::Holds:
        return many ? words::manyHold(who) : words::holds(who);
    case LogRule::Aborts:
        return many ? words::manyAbort(who) : words::aborts(who);
    case LogRule::AbortTakenBack:
        return many ? words::manyAbortsTakenBack(who) : words::abortTakenBack(who);
    case LogRule::Stunned:
        return many ? words::manyStunned(who) : words::stunned(who);
    case LogRule::StunTakenBack:
        return many ? words::manyStunsTakenBack(who) : words::stunTakenBack(who);
    case LogRule::Out:
        return many ? words::manyOut(who) : words::out(who);
    case LogRule::BackIn:
        return many ? words::manyBackIn(who) : words::backIn(who);
    case LogRule::Hidden:
        return many ? words::manyHidden(who) : words::hidden(who);
    case LogRule::Shown:
        return many ? words::manyShown(who) : words::shown(who);
    case LogRule::NoteAdded:
        if (now.notes.empty())
            return std::nullopt;
        return words::noteAdded(who, now.notes.back().text, now.notes.back().phasesLeft);
    case LogRule::NoteRemoved: {
        if (!before)
            return std::nullopt;
        // The one note of those before that is gone.
        std::size_t gone = 0;
        while (gone < now.notes.size() && gone < before->notes.size() && now.notes[gone] == before->notes[gone])
            ++gone;
        if (gone >= before->notes.size())
            return std::nullopt;
        return words::noteRemoved(who, before->notes[gone].text);
    }
    case LogRule::Counters:
        return words::counters(who, now.counters);
    case LogRule::CountersShown:
        return words::countersShown(who, now.countersShown);
    case LogRule::NotesShown:
        return words::notesShown(who, now.notesShown);
    }
    return std::nullopt;
}

// Counters set anew may take the character out, or bring it in.
std::optional<LogRule> followingRule(LogRule rule, const Combatant& now, const Combatant* before)
{
    if (rule != LogRule::Counters || !before || now.out == before->out)
        return std::nullopt;
    return now.out ? LogRule::Out : LogRule::BackIn;
}

// Those of a stroke told in one entry: one kind of change, all seen by the
// players or all hidden from them, the first few named.
struct Crowd {
    LogRule rule;
    bool hidden;
    std::size_t count = 0;
    std::vector<std::string_view> named;
    int first = -1;
    const Combatant* firstBefore = nullptr;
};

// The name is read only for the first few, those the entry names.
void joinCrowd(
    std::vector<Crowd>& crowds, LogRule rule, bool hidden, const Tracker& tracker, int line, const Combatant* before)
{
    auto crowd = std::find_if(
        crowds.begin(), crowds.end(), [&](const Crowd& c) { return c.rule == rule && c.hidden == hidden; });
    if (crowd == crowds.end())
        crowd = crowds.insert(crowds.end(), Crowd{rule, hidden, 0, {}, line, before});
    ++crowd->count;
    if (crowd->named.size() < kNamedOfMany)
        crowd->named.push_back(nameAt(tracker, line));
}

} // namespace

std::vector<LogEntry> ruleEntries(const Tracker& tracker, LogRule rule, int line, const Combatant& before)
{
    const std::string_view name = nameAt(tracker, line);
    const Combatant& now = tracker.combat().at(line);
    std::optional<std::string> said = ruleWords(rule, name, false, now, &before);
    if (!said)
        return {};
    std::vector<LogEntry> made{entryNow(tracker, std::move(*said), now.hidden)};
    if (const auto following = followingRule(rule, now, &before))
        made.push_back(entryNow(tracker, *ruleWords(*following, name, false, now, &before), now.hidden));
    return made;
}

std::vector<LogEntry> strokeEntries(const Tracker& tracker, const std::vector<RuleDone>& done)
{
    std::vector<LogEntry> made;
    if (done.size() <= kToldOneByOne) {
        for (const RuleDone& one : done) {
            auto told
                = ruleEntries(tracker, one.rule, one.line, one.before ? *one.before : tracker.combat().at(one.line));
            made.insert(made.end(), std::make_move_iterator(told.begin()), std::make_move_iterator(told.end()));
        }
        return made;
    }
    std::vector<Crowd> crowds;
    for (const RuleDone& one : done) {
        const Combatant& now = tracker.combat().at(one.line);
        joinCrowd(crowds, one.rule, now.hidden, tracker, one.line, one.before);
        if (const auto following = followingRule(one.rule, now, one.before))
            joinCrowd(crowds, *following, now.hidden, tracker, one.line, one.before);
    }
    // Those the players see first, then those hidden from them.
    std::stable_partition(crowds.begin(), crowds.end(), [](const Crowd& c) { return !c.hidden; });
    for (const Crowd& crowd : crowds) {
        const std::string who = words::fewOf(crowd.named, crowd.count);
        const Combatant& first = tracker.combat().at(crowd.first);
        if (auto said = ruleWords(crowd.rule, who, crowd.count > 1, first, crowd.firstBefore))
            made.push_back(entryNow(tracker, std::move(*said), crowd.hidden));
    }
    return made;
}

std::vector<LogEntry> countersForAllEntries(const Tracker& tracker, const std::vector<Counter>& counters)
{
    return {entryNow(tracker, words::countersForAll(counters))};
}

namespace {
// The first out-at-zero counter at or below zero, or above it.
const Counter* decidingCounter(const Combatant& combatant, bool down)
{
    for (const Counter& counter : combatant.counters)
        if (counter.outAtZero && counter.down() == down)
            return &counter;
    return nullptr;
}
} // namespace

namespace {

// What moved of each counter of a character hit, from its values before.
// before: the values from its place in those of all, each counter's.
std::vector<std::pair<const Counter*, int>> movedBy(
    const Combatant& now, const std::vector<int>& valuesBefore, std::size_t from)
{
    std::vector<std::pair<const Counter*, int>> moved;
    for (std::size_t c = 0; c < now.counters.size(); ++c) {
        const int was = from + c < valuesBefore.size() ? valuesBefore[from + c] : now.counters[c].value;
        if (now.counters[c].value != was)
            moved.emplace_back(&now.counters[c], now.counters[c].value - was);
    }
    return moved;
}

std::string wentOutWords(const Combatant& now, std::string_view name, const CounterChange& change)
{
    if (change.wentOut) {
        const Counter* down = decidingCounter(now, true);
        return down ? words::outByCounter(name, down->name, down->value) : words::out(name);
    }
    const Counter* up = decidingCounter(now, false);
    return up ? words::backInByCounter(name, up->name, up->value) : words::backIn(name);
}

// Those of a damage that went out, or came back in, told together: one
// alone with the counter that decided it.
std::optional<std::string> outsWords(
    const Tracker& tracker, const std::vector<const CounterChange*>& outs, LogRule rule)
{
    if (outs.empty())
        return std::nullopt;
    if (outs.size() == 1)
        return wentOutWords(
            tracker.combat().at(outs.front()->line), nameAt(tracker, outs.front()->line), *outs.front());
    std::vector<std::string_view> named;
    for (std::size_t i = 0; i < outs.size() && i < kNamedOfMany; ++i)
        named.push_back(nameAt(tracker, outs[i]->line));
    return ruleWords(rule, words::fewOf(named, outs.size()), true, tracker.combat().at(outs.front()->line), nullptr);
}

// A damage past a handful of characters: for those seen and those hidden
// apart, one entry naming the first few hit with what moved, then who went
// out and who came back in.
std::vector<LogEntry> crowdDamageEntries(
    const Tracker& tracker, const std::vector<CounterChange>& changes, const std::vector<int>& valuesBefore)
{
    std::vector<LogEntry> made;
    for (const bool hidden : {false, true}) {
        std::size_t hit = 0;
        std::vector<std::string> named;
        std::vector<const CounterChange*> wentOut;
        std::vector<const CounterChange*> cameBack;
        std::size_t from = 0;
        for (std::size_t i = 0; i < changes.size(); ++i) {
            const Combatant& now = tracker.combat().at(changes[i].line);
            const std::size_t at = from;
            from += now.counters.size();
            if (now.hidden != hidden)
                continue;
            ++hit;
            if (named.size() < kNamedOfMany) {
                const auto moved = movedBy(now, valuesBefore, at);
                if (!moved.empty())
                    named.push_back(text({nameAt(tracker, changes[i].line), " ", movedList(moved)}));
            }
            if (changes[i].wentOut)
                wentOut.push_back(&changes[i]);
            else if (changes[i].cameBack)
                cameBack.push_back(&changes[i]);
        }
        if (!named.empty())
            made.push_back(entryNow(tracker, words::manyDamaged(hit, named), hidden));
        if (auto said = outsWords(tracker, wentOut, LogRule::Out))
            made.push_back(entryNow(tracker, std::move(*said), hidden));
        if (auto said = outsWords(tracker, cameBack, LogRule::BackIn))
            made.push_back(entryNow(tracker, std::move(*said), hidden));
    }
    return made;
}

} // namespace

std::vector<LogEntry> damageEntries(
    const Tracker& tracker, const std::vector<CounterChange>& changes, const std::vector<int>& valuesBefore)
{
    if (changes.size() > kToldOneByOne)
        return crowdDamageEntries(tracker, changes, valuesBefore);
    std::vector<LogEntry> made;
    made.reserve(changes.size());
    std::size_t from = 0;
    for (const CounterChange& change : changes) {
        const Combatant& now = tracker.combat().at(change.line);
        const std::string_view name = nameAt(tracker, change.line);
        const auto moved = movedBy(now, valuesBefore, from);
        from += now.counters.size();
        if (!moved.empty())
            made.push_back(entryNow(tracker, words::damage(name, moved), now.hidden));
        if (change.wentOut || change.cameBack)
            made.push_back(entryNow(tracker, wentOutWords(now, name, change), now.hidden));
    }
    return made;
}

std::vector<LogEntry> stepEntries(const Tracker& tracker, const PhaseStep& step)
{
    std::vector<LogEntry> made;
    const bool newTurn = tracker.phase() == 1;
    made.push_back(
        entryNow(tracker, newTurn ? words::turnBegins(tracker.combat().turn()) : words::phaseBegins(tracker.phase())));
    for (const RanOut& note : step.ranOut)
        made.push_back(
            entryNow(tracker, words::noteRanOut(nameAt(tracker, note.line), note.note), hiddenAt(tracker, note.line)));
    // Those the players see and those hidden from them apart, so that the
    // players may be handed the one without the other. Only the first are
    // named, as many as an entry can hold; the rest are counted.
    constexpr std::size_t kNamed = kMaxLogText / 8;
    for (const bool hidden : {false, true}) {
        std::vector<std::pair<std::string_view, std::vector<const Counter*>>> recovered;
        std::vector<std::string_view> backIn;
        std::size_t recoveredCount = 0;
        std::size_t backInCount = 0;
        for (const CounterChange& change : step.recovered) {
            const Combatant& now = tracker.combat().at(change.line);
            if (now.hidden != hidden)
                continue;
            if (!change.changed.empty()) {
                if (recovered.size() < kNamed) {
                    std::vector<const Counter*> counters;
                    for (const std::string& counter : change.changed)
                        if (const Counter* named = now.counterNamed(counter))
                            counters.push_back(named);
                    recovered.emplace_back(nameAt(tracker, change.line), std::move(counters));
                }
                ++recoveredCount;
            }
            if (change.cameBack) {
                if (backIn.size() < kMaxListed)
                    backIn.push_back(nameAt(tracker, change.line));
                ++backInCount;
            }
        }
        if (!recovered.empty())
            made.push_back(entryNow(tracker, words::recovery(recovered, recoveredCount), hidden));
        if (!backIn.empty())
            made.push_back(entryNow(tracker, words::allBackIn(backIn, backInCount), hidden));
    }
    return made;
}

std::vector<LogEntry> resetEntries(const Tracker& tracker)
{
    return {entryNow(tracker, words::reset())};
}

std::vector<LogEntry> loadEntries(const Tracker& tracker, std::string_view file)
{
    return {entryNow(tracker, words::loaded(file, tracker.lineCount()))};
}

std::vector<LogEntry> addEntries(const Tracker& tracker, int line)
{
    const std::string& text = tracker.lineAt(line);
    const LineReading& reading = tracker.readingAt(line);
    return {entryNow(tracker, words::added(nameOf(text), speedOf(text, reading), dexterityOf(text, reading)),
        hiddenAt(tracker, line))};
}

std::vector<LogEntry> manyAddedEntries(const Tracker& tracker, const std::vector<Joining>& joining)
{
    // Past a handful, one entry: a party read in is one event of the fight.
    constexpr std::size_t kNamed = 10;
    if (joining.size() > kNamed)
        return {entryNow(tracker, words::manyAdded(joining.size()))};
    std::vector<LogEntry> made;
    made.reserve(joining.size());
    for (const Joining& j : joining)
        made.push_back(entryNow(tracker, words::added(j.name, j.speed, j.dexterity)));
    return made;
}

std::vector<LogEntry> deleteEntries(const Tracker& tracker, int line)
{
    return {entryNow(tracker, words::deleted(nameAt(tracker, line)), hiddenAt(tracker, line))};
}

std::vector<LogEntry> editEntries(const Tracker& tracker, std::string_view before, int line)
{
    const std::string& text = tracker.lineAt(line);
    const LineReading& reading = tracker.readingAt(line);
    return {entryNow(tracker, words::edited(before, nameOf(text), speedOf(text, reading), dexterityOf(text, reading)),
        hiddenAt(tracker, line))};
}

} // namespace orvanel
