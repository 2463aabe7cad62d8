// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "session/ManyAdd.h"

#include "core/Failure.h"
#include "core/Roster.h"
#include "core/Tracker.h"

#include <algorithm>
#include <numeric>

namespace orvanel {

namespace {

// Past this many, one merge of the whole roster is cheaper than inserting
// line by line, each telling every list.
constexpr std::size_t kOneByOne = 32;

void insertOneByOne(Tracker& tracker, ManyAdded& added)
{
    std::vector<int> places;
    places.reserve(added.lines.size());
    for (std::size_t i = 0; i < added.lines.size(); ++i) {
        const int place = tracker.roster().sortedPlace(added.lines[i]);
        for (int& before : places)
            if (before >= place)
                ++before;
        places.push_back(place);
        tracker.insertLine(place, added.lines[i], i < added.states.size() ? added.states[i] : Combatant{});
    }
    std::sort(places.begin(), places.end());
    added.places = std::move(places);
}

void merge(Tracker& tracker, ManyAdded& added)
{
    const std::size_t count = added.lines.size();
    std::vector<std::size_t> order(count);
    std::iota(order.begin(), order.end(), 0);
    // Lines without a state of their own (a list's) sort as a Load sorts
    // them, each read on the way; those with states by their places.
    std::vector<LineReading> newReadings;
    if (std::all_of(added.states.begin(), added.states.end(), [](const Combatant& c) { return c == Combatant{}; })) {
        sortRosterLines(added.lines, &newReadings);
        added.states.clear();
    } else {
        std::stable_sort(order.begin(), order.end(),
            [&](std::size_t a, std::size_t b) { return compareLines(added.lines[a], added.lines[b]) < 0; });
    }
    const auto readingOf = [&](std::size_t next, const std::string& line) {
        return newReadings.empty() ? readLine(line) : newReadings[next];
    };
    const auto old = static_cast<std::size_t>(tracker.lineCount());
    std::vector<std::string> lines;
    std::vector<LineReading> readings;
    lines.reserve(old + count);
    readings.reserve(old + count);
    std::vector<int> moved(old);
    Tracker::TurnState state = tracker.takeTurn();
    BlockList<Combatant> combatants;
    combatants.reserve(old + count);
    std::vector<int> places;
    places.reserve(count);
    std::size_t next = 0;
    std::size_t at = 0;
    tracker.roster().forEachRead([&](const std::string& line, const LineReading& reading) {
        // A new line goes after every old line equal to it.
        while (next < count && compareLines(added.lines[order[next]], line) < 0) {
            const std::size_t i = order[next];
            places.push_back(static_cast<int>(lines.size()));
            lines.push_back(std::move(added.lines[i]));
            readings.push_back(readingOf(next++, lines.back()));
            combatants.push_back(i < added.states.size() ? added.states[i] : Combatant{});
        }
        moved[at] = static_cast<int>(lines.size());
        lines.push_back(line);
        readings.push_back(reading);
        // A combat out of step with the roster (a journal's without one)
        // has no state for every line.
        combatants.push_back(
            at < state.combat.combatants.size() ? std::move(state.combat.combatants[at]) : Combatant{});
        ++at;
    });
    for (; next < count; ++next) {
        const std::size_t i = order[next];
        places.push_back(static_cast<int>(lines.size()));
        lines.push_back(std::move(added.lines[i]));
        readings.push_back(readingOf(next, lines.back()));
        combatants.push_back(i < added.states.size() ? added.states[i] : Combatant{});
    }
    for (int& line : state.phaseLines)
        line = line >= 0 && static_cast<std::size_t>(line) < old ? moved[static_cast<std::size_t>(line)] : line;
    state.previousLines.clear();
    state.combat.combatants = std::move(combatants);
    tracker.restore(std::move(lines), readings, std::move(state));
    added.places = std::move(places);
}

} // namespace

void insertCharacters(Tracker& tracker, ManyAdded& added)
{
    if (added.lines.size() > static_cast<std::size_t>(Tracker::kMaxLines - tracker.lineCount()))
        throw InsertError();
    if (added.lines.size() <= kOneByOne)
        insertOneByOne(tracker, added);
    else
        merge(tracker, added);
    tracker.recompute();
}

void removeCharacters(Tracker& tracker, ManyAdded& added)
{
    // The lines and states in the order of their places, which a redo
    // finds again.
    std::vector<std::string> lines(added.places.size());
    std::vector<Combatant> states(added.places.size());
    for (std::size_t i = added.places.size(); i-- > 0;) {
        lines[i] = tracker.lineAt(added.places[i]);
        states[i] = tracker.deleteLine(added.places[i]);
    }
    added.lines = std::move(lines);
    added.states = std::move(states);
    tracker.recompute();
}

ManyAddEntry::ManyAddEntry(HistoryTarget& target, QString text, ManyAdded added)
    : SessionEntry(target, std::move(text))
    , added_(std::move(added))
{ }

void ManyAddEntry::undo()
{
    removeCharacters(tracker(), added_);
}

void ManyAddEntry::redo()
{
    insertCharacters(tracker(), added_);
}

} // namespace orvanel
