// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "session/WholeSession.h"

#include "core/RosterLine.h"
#include "session/Session.h"

#include <array>

namespace orvanel {

namespace {

// A roster line and its reading, as the roster keeps them.
struct LineAndReading {
    const std::string* text;
    const LineReading* reading;
    std::string_view name() const { return nameOf(*text, *reading); }
};

// Whether each entry of an order still names the line of the roster it
// was built from: the order can then be kept by its lines. texts: the
// roster's lines in order.
bool namesItsLines(const Order& order, const std::vector<int>& lines, const std::vector<LineAndReading>& texts)
{
    if (lines.size() != order.size())
        return false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The lines are read in the order's order, not the roster's.
        if (const std::size_t ahead = i + 16;
            ahead < lines.size() && static_cast<std::size_t>(lines[ahead]) < texts.size()) {
            __builtin_prefetch(texts[static_cast<std::size_t>(lines[ahead])].text);
            __builtin_prefetch(order[ahead].data());
        }
        const int line = lines[i];
        if (line < 0 || static_cast<std::size_t>(line) >= texts.size()
            || texts[static_cast<std::size_t>(line)].name() != order[i])
            return false;
    }
    return true;
}

} // namespace

StoreChange wholeSession(const Session& session, std::int64_t written, bool clean)
{
    const Tracker& t = session.tracker();
    StoreChange change;
    change.whole = true;
    change.head = {written, clean, session.isSaved(), session.fileName(), t.phase(), t.combat().turn(),
        t.showingPrevious(), 1, 2, session.combatFile()};
    std::vector<LineAndReading> texts;
    texts.reserve(static_cast<std::size_t>(t.lineCount()));
    t.roster().forEachRead([&](const std::string& line, const LineReading& reading) {
        texts.push_back({&line, &reading});
    });
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i + 16 < texts.size())
            __builtin_prefetch(texts[i + 16].text->data());
        const auto id = static_cast<std::int64_t>(i + 1);
        change.packLine(id, id * kPlaceGap, *texts[i].text);
    }
    // The marks and the deeds of every phase in one pass over the
    // characters.
    std::array<StoreChange::PhaseRow, kPhases> rows;
    for (int phase = 1; phase <= kPhases; ++phase)
        rows[static_cast<std::size_t>(phase - 1)].phase = phase;
    for (int line = 0; line < t.combat().count(); ++line) {
        const Combatant& c = t.combat().at(line);
        if (hasMarks(c))
            change.combatants.emplace_back(line + 1, c);
        const auto& past = c.past;
        for (std::size_t p = 0; p < past.size(); ++p)
            if (past[p] != Deed::None) {
                rows[p].lines.push_back(line + 1);
                rows[p].deeds.push_back(past[p]);
            }
    }
    for (auto& row : rows)
        if (!row.lines.empty())
            change.phases.push_back(std::move(row));
    // The current order's names only where its lines do not give them.
    std::vector<std::int64_t> lines;
    bool byLines = t.phaseOrderLines().size() == t.phaseOrder().size();
    for (std::size_t i = 0; i < t.phaseOrderLines().size(); ++i) {
        const int line = t.phaseOrderLines()[i];
        lines.push_back(line + 1);
        byLines = byLines && line >= 0 && static_cast<std::size_t>(line) < texts.size()
            && texts[static_cast<std::size_t>(line)].name() == t.phaseOrder()[i];
    }
    change.orders.push_back({1, std::move(lines), byLines ? std::nullopt : std::optional(packNames(t.phaseOrder()))});
    // The previous order by its lines where each still names its entry, as
    // a roster change leaves them; else by its names.
    const std::vector<int>& previousLines = t.previousOrderLines();
    if (namesItsLines(t.previousOrder(), previousLines, texts)) {
        std::vector<std::int64_t> ids;
        ids.reserve(previousLines.size());
        for (const int line : previousLines)
            ids.push_back(line + 1);
        change.orders.push_back({2, std::move(ids), std::nullopt});
    } else {
        change.orders.push_back({2, std::nullopt, packNames(t.previousOrder())});
    }
    change.log.whole = true;
    const CombatLog& log = session.log();
    change.log.added.reserve(log.size());
    for (std::size_t i = 0; i < log.size(); ++i)
        change.log.added.emplace_back(static_cast<std::int64_t>(log.earlier() + i), log.at(i));
    return change;
}

} // namespace orvanel
