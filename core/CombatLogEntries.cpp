// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

// The entries each change of the combat leaves in its log: which words,
// for whom, seen by the players or hidden, one by one or as a crowd.
#include "core/CombatLog.h"

#include "core/RosterLine.h"
#include "core/Tracker.h"

#include <algorithm>
#include <iterator>
#include <optional>

namespace orvanel {

namespace {

// Cut to the bound of an entry, at a character, ending in an ellipsis.
std::string bounded(std::string made)
{
    if (made.size() > kMaxLogText) {
        made.resize(kMaxLogText - words::kEllipsis.size());
        made += words::kEllipsis;
    }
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
                    named.push_back(words::hitWith(nameAt(tracker, changes[i].line), moved));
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
                if (backIn.size() < words::kMaxListed)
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
