// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

// The store's writer over a long session: each statement prepared once,
// through every kind of change and a whole one that makes the tables anew,
// and the session read back as it was written.

#include "session/SessionStore.h"

#include "tests/support/TestFiles.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace orvanel {
namespace {

constexpr int kLines = 5;

std::string lineText(std::int64_t id)
{
    // Speed 12: each acts in every phase, so each is in the phase's order.
    return "12 10 Name" + std::to_string(id);
}

StoreChange::Head head()
{
    StoreChange::Head h;
    h.written = 1;
    h.phase = 12;
    h.turn = 3;
    h.orderId = 1;
    h.previousId = 2;
    return h;
}

void putOrders(StoreChange& change)
{
    std::vector<std::int64_t> ids;
    Order names;
    for (std::int64_t id = 1; id <= kLines; ++id) {
        ids.push_back(id);
        names.push_back(lineText(id));
    }
    change.orders.push_back({1, ids, std::nullopt});
    change.orders.push_back({2, std::nullopt, packNames(names)});
}

LogEntry entry(int k)
{
    LogEntry e;
    e.turn = 3;
    e.text = "Entry " + std::to_string(k) + ".";
    return e;
}

StoreChange whole()
{
    StoreChange change;
    change.whole = true;
    change.head = head();
    for (std::int64_t id = 1; id <= kLines; ++id)
        change.packLine(id, id * kPlaceGap, lineText(id));
    putOrders(change);
    change.log.whole = true;
    change.log.added.emplace_back(0, entry(0));
    return change;
}

// The line round k adds, each in a block of its own: the block of the
// one before is left empty, and goes.
std::int64_t addedIn(int k)
{
    return (k + 2) * kLinesPerBlock + 1;
}

// Round k of a session: a line added and the one before gone, a line
// moved, a character marked and one cleared, a phase recorded and another
// let go, the orders and the log written on.
StoreChange round(int k)
{
    StoreChange change;
    change.head = head();
    const std::int64_t added = addedIn(k);
    change.added.push_back({added, added * kPlaceGap, lineText(added)});
    if (k > 0) {
        change.removed.push_back(addedIn(k - 1));
        change.forgotten.push_back(addedIn(k - 1));
    }
    change.moved.emplace_back(1, kPlaceGap + k + 1);
    Combatant marked;
    marked.acted = true;
    marked.notes.push_back({"Dazed", 2, false});
    marked.counters.push_back({"STUN", 5, 10, 2, false});
    change.combatants.emplace_back(2, marked);
    change.combatants.emplace_back(3, Combatant{});
    change.phases.push_back({k % 11 + 1, std::nullopt, {1, 2}, {Deed::Acted, Deed::Holds}});
    change.phasesGone.push_back((k + 5) % 11 + 1);
    putOrders(change);
    change.log.dropBefore = k;
    change.log.added.emplace_back(k + 1, entry(k + 1));
    return change;
}

TEST(StoreWriter, ASessionOfManyChangesPreparesEachStatementOnce)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = testing::bytesOf(dir.filePath("session.journal"));
    constexpr int kRounds = 60;
    {
        SessionStore store(path);
        store.apply(whole());
        // Each kind of change once: whatever is prepared, is prepared here.
        for (int k = 0; k < 3; ++k)
            store.apply(round(k));
        const std::int64_t prepared = statementsPrepared();
        for (int k = 3; k < kRounds; ++k) {
            // A whole change halfway makes every table anew under the
            // statements kept.
            if (k == kRounds / 2)
                store.apply(whole());
            store.apply(round(k));
        }
        EXPECT_EQ(statementsPrepared() - prepared, 0);
    }
    QString why;
    const auto record = readStore(path, &why);
    ASSERT_TRUE(record) << why.toStdString();
    ASSERT_EQ(record->lines.size(), std::size_t{kLines + 1});
    EXPECT_EQ(record->lines.back(), lineText(addedIn(kRounds - 1)));
    EXPECT_EQ(record->turn.combat.turn, 3);
    const Combatant& second = record->turn.combat.combatants[1];
    EXPECT_TRUE(second.acted);
    ASSERT_EQ(second.counters.size(), 1u);
    EXPECT_EQ(second.counters[0].name, "STUN");
    ASSERT_EQ(record->log.size(), 2u);
    EXPECT_EQ(record->log.back().text, entry(kRounds).text);
}

} // namespace
} // namespace orvanel
