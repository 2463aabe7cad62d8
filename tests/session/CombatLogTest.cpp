// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

// The combat log: the entries each command of the session makes, the log
// after its undo and its redo, and the log's bound.
#include "core/CombatLog.h"
#include "core/Failure.h"
#include "core/RosterLine.h"
#include "session/Session.h"
#include "tests/support/ScriptedRandom.h"
#include "tests/support/TestFiles.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace orvanel {

// GoogleTest finds this by the namespace of its argument, so it stands in orvanel itself, beside
// LogEntry: in the unnamed namespace below it would be passed over. The time and the source are
// not printed.
void PrintTo(const LogEntry& entry, std::ostream* out)
{
    *out << "{" << entry.turn << "/" << entry.phase << " \"" << entry.text << "\"" << (entry.hidden ? " hidden" : "")
         << "}";
}

namespace {

using Texts = std::vector<std::string>;

// Looked up anew by name at each call, so a caller need not know where the roster puts a
// character. The first line of that name is taken.
int lineNamed(const Session& session, std::string_view name)
{
    for (int line = 0; line < session.tracker().lineCount(); ++line)
        if (nameOf(session.tracker().lineAt(line)) == name)
            return line;
    // ADD_FAILURE marks the test failed but lets it run on; FAIL would not compile here, as it
    // returns from a void function only. The caller goes on with line -1.
    ADD_FAILURE() << "no line named " << name;
    return -1;
}

// A copy, so that a list taken before a command can still be compared once the log has changed.
std::vector<LogEntry> entriesOf(const CombatLog& log)
{
    return {log.entries().begin(), log.entries().end()};
}

// Bea, Dov, Eve and Thug 1, each with a full STUN and END (Thug 1 out at
// zero), at phase 12 of turn 1, the log begun anew.
struct Combat4 {
    QTemporaryDir dir;
    Session session{std::make_unique<testing::ScriptedRandom>()};
    int line(std::string_view name) const { return lineNamed(session, name); }
    Combat4()
    {
        session.start(std::nullopt);
        // One speed and one dexterity for all four: only the names tell them apart. They must be
        // added before the counters are set, since line() looks for them in the roster.
        for (const char* name : {"Bea", "Dov", "Eve", "Thug 1"})
            session.addCharacter(name, 12, 10);
        for (const char* name : {"Bea", "Dov", "Eve"})
            session.setCounters(line(name), {{"STUN", 30, 30, 5, false}, {"END", 40, 40, 5, false}});
        // The last flag puts a character out when the counter is at zero or below. Thug 1 alone
        // has it, so the same damage makes an extra entry for Thug 1 and none for the others.
        session.setCounters(line("Thug 1"), {{"STUN", 30, 30, 5, true}});
    }
};

struct Command {
    const char* name;
    // Left empty where the command needs nothing made ready.
    std::function<void(Combat4&)> before; // made before, its entries kept
    std::function<void(Combat4&)> command;
    // The texts of the command's own entries, in the order the log takes them.
    Texts made;
    bool turnTwo = false; // its entries are of turn 2's phase 1
};

void PrintTo(const Command& command, std::ostream* out)
{
    *out << command.name;
}

class LogOfCommands : public ::testing::TestWithParam<Command> { };

// Run once for each row of kCommands. The log is copied after the row's preparation and again
// after its command: what was there must still lead the log, and what follows is the command's.
// One undo must then take out everything the command added, even where it made several entries,
// and one redo must bring it all back.
TEST_P(LogOfCommands, makesItsEntriesAndUndoAndRedoTakeThemOutAndBack)
{
    const Command& c = GetParam();
    Combat4 combat;
    Session& session = combat.session;
    // Calling an empty std::function throws, so a row without preparation is passed over here.
    if (c.before)
        c.before(combat);
    const std::vector<LogEntry> before = entriesOf(session.log());
    c.command(combat);
    const std::vector<LogEntry> after = entriesOf(session.log());
    // Must stop the test if it fails: std::equal below takes no end for the second list and would
    // read past a shorter one.
    ASSERT_GE(after.size(), before.size());
    ASSERT_TRUE(std::equal(before.begin(), before.end(), after.begin()));
    Texts made;
    for (std::size_t i = before.size(); i < after.size(); ++i) {
        made.push_back(after[i].text);
        // Turn and phase are compared with the tracker as it stands after the command, so the
        // entries of a step belong to the phase stepped into. Rows that cross into turn 2 name the
        // number itself instead of asking the tracker.
        EXPECT_EQ(after[i].turn, c.turnTwo ? 2 : session.tracker().combat().turn());
        EXPECT_EQ(after[i].phase, session.tracker().phase());
        EXPECT_EQ(after[i].source, LogSource::GameMaster);
        EXPECT_GT(after[i].time, 0);
        EXPECT_NO_THROW(checkLogEntry(after[i]));
    }
    EXPECT_EQ(made, c.made);
    session.undo();
    EXPECT_EQ(entriesOf(session.log()), before);
    session.redo();
    EXPECT_EQ(entriesOf(session.log()), after);
}

const Command kCommands[] = {
    {"Acted", {}, [](Combat4& c) { c.session.markActed(c.line("Dov")); }, {"Dov acted."}},
    {"Hold", {}, [](Combat4& c) { c.session.hold(c.line("Eve")); }, {"Eve holds."}},
    {"Abort", {}, [](Combat4& c) { c.session.abortAction(c.line("Bea")); }, {"Bea aborts."}},
    {"AbortTakenBack",
        [](Combat4& c) {
            c.session.markActed(c.line("Bea"));
            // The first abort is made here, so that the same call as the command takes it back.
            c.session.abortAction(c.line("Bea"));
        },
        [](Combat4& c) { c.session.abortAction(c.line("Bea")); }, {"Bea's abort is taken back."}},
    {"Stunned", {}, [](Combat4& c) { c.session.stun(c.line("Dov")); }, {"Dov is stunned."}},
    {"Out", {}, [](Combat4& c) { c.session.setOut(c.line("Eve"), true); }, {"Eve is out."}},
    {"Hidden", {}, [](Combat4& c) { c.session.setHidden(c.line("Thug 1"), true); },
        {"Thug 1 is hidden from the players."}},
    {"Note", {}, [](Combat4& c) { c.session.addNote(c.line("Bea"), "Entangled", 3); },
        {"Note on Bea: Entangled (3 phases)."}},
    {"RemoveNote",
        [](Combat4& c) {
            // Two notes, so that removing index 0 shows the index is followed: the entry must name
            // Entangled, not Flying.
            c.session.addNote(c.line("Bea"), "Entangled", 3);
            c.session.addNote(c.line("Bea"), "Flying", 0);
        },
        [](Combat4& c) { c.session.removeNote(c.line("Bea"), 0); }, {"Entangled taken off Bea."}},
    {"Counters", {},
        [](Combat4& c) {
            c.session.setCounters(c.line("Dov"), {{"STUN", 24, 30, 5, false}});
        },
        {"Counters for Dov: STUN 24 of 30."}},
    {"CountersForAll", {},
        [](Combat4& c) {
            // One entry for the whole roster, not one for each character.
            c.session.setCountersForAll({{"BODY", 10, 10, 1, false}});
        },
        {"Counters for all: BODY 10 of 10."}},
    {"Damage", {},
        [](Combat4& c) {
            // Amounts are taken away: 30 - 8 leaves 22 and 40 - 5 leaves 35. The expected text is
            // split after \x96, the dash of Windows-1252, because a hex escape swallows every hex
            // digit that follows it: \x968 would be one escape.
            c.session.damage({c.line("Eve")}, {{"STUN", 8}, {"END", 5}});
        },
        {"Damage to Eve: STUN \x96"
         "8 (22 of 30), END \x96"
         "5 (35 of 40)."}},
    {"DamageToMany", {},
        [](Combat4& c) {
            // The entries follow the order of the lines given here, not the roster's. 30 - 32
            // leaves -2 for all three, but only Thug 1 goes out, told right after that damage.
            c.session.damage({c.line("Thug 1"), c.line("Bea"), c.line("Eve")}, {{"STUN", 32}});
        },
        {"Damage to Thug 1: STUN \x96"
         "32 (\x96"
         "2 of 30).",
            "Thug 1 is out (STUN at \x96"
            "2).",
            "Damage to Bea: STUN \x96"
            "32 (\x96"
            "2 of 30).",
            "Damage to Eve: STUN \x96"
            "32 (\x96"
            "2 of 30)."}},
    {"Heal",
        [](Combat4& c) {
            // 30 - 31 leaves -1, so Thug 1 is out. The negative amount of the command then adds 4,
            // and at 3 Thug 1 is back in.
            c.session.damage({c.line("Thug 1")}, {{"STUN", 31}});
        },
        [](Combat4& c) {
            c.session.damage({c.line("Thug 1")}, {{"STUN", -4}});
        },
        {"Damage to Thug 1: STUN +4 (3 of 30).", "Thug 1 is back in (STUN at 3)."}},
    {"NextPhaseWithRecovery",
        [](Combat4& c) {
            // Recovery adds 5 and stops at the full value. Dov's STUN goes 30, 19, 24 and END 40,
            // 39, 40. Thug 1 has no END, and STUN goes 30, 19, -2, 3, which brings Thug 1 back in.
            // Bea lost nothing and is not named.
            c.session.damage({c.line("Dov"), c.line("Thug 1")}, {{"STUN", 11}, {"END", 1}});
            c.session.damage({c.line("Thug 1")}, {{"STUN", 21}});
            // Eve is hidden, so her recovery (END 37 back to 40) has an entry of its own after
            // those of the shown.
            c.session.setHidden(c.line("Eve"), true);
            c.session.damage({c.line("Eve")}, {{"END", 3}});
        },
        [](Combat4& c) { c.session.nextPhase(); },
        {"Turn 2 begins.", "Recovery: Dov STUN 24 of 30, END 40 of 40; Thug 1 STUN 3 of 30.", "Thug 1 is back in.",
            "Recovery: Eve END 40 of 40."},
        true},
    {"NotesRunOut",
        [](Combat4& c) {
            // A note of 1 phase runs out at the next step; one of 0 has no end, so Flying makes no
            // entry.
            c.session.addNote(c.line("Bea"), "Entangled", 1);
            c.session.addNote(c.line("Dov"), "Flying", 0);
        },
        [](Combat4& c) { c.session.nextPhase(); }, {"Turn 2 begins.", "Entangled on Bea has run out."}, true},
    {"NextPhase", [](Combat4& c) { c.session.nextPhase(); }, [](Combat4& c) { c.session.nextPhase(); },
        {"Phase 2 begins."}, true},
    {"Reset", [](Combat4& c) { c.session.nextPhase(); }, [](Combat4& c) { c.session.resetPhase(); },
        {"The combat starts anew."}},
    {"Add", {}, [](Combat4& c) { c.session.addCharacter("Zed", 4, 18); }, {"Zed joins (Speed 4, Dexterity 18)."}},
    {"Delete", {}, [](Combat4& c) { c.session.deleteCharacter(c.line("Dov")); }, {"Dov leaves the combat."}},
    {"Edit", {}, [](Combat4& c) { c.session.editCharacter(c.line("Dov"), "Dova", 3, 14); },
        {"Dov is now Dova (Speed 3, Dexterity 14)."}},
    {"Load", {},
        [](Combat4& c) {
            // The entry gives the file's name without its folder, which differs at each run.
            const QString path = testing::writeFile(c.dir, "three.orv", "3 10 Ash\r\n4 11 Cy\r\n5 12 Fay\r\n");
            c.session.load(testing::bytesOf(path));
        },
        {"Loaded three.orv: 3 characters."}},
};

// Row names become parts of test names, so each must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Commands, LogOfCommands, ::testing::ValuesIn(kCommands),
    [](const ::testing::TestParamInfo<Command>& row) { return std::string(row.param.name); });

// Hidden characters' entries are marked, so that what the players are
// handed leaves them out; the recovery of the shown and the hidden apart.
TEST(CombatLogEntries, tellOfHiddenCharactersMarked)
{
    Combat4 combat;
    Session& session = combat.session;
    session.setHidden(combat.line("Thug 1"), true);
    // One command on a shown and a hidden character: each entry carries the mark of its own
    // character. 30 - 30 is 0, which is enough to put Thug 1 out.
    session.damage({combat.line("Bea"), combat.line("Thug 1")}, {{"STUN", 30}});
    std::vector<std::pair<std::string, bool>> told;
    for (const LogEntry& entry : session.log().entries())
        told.emplace_back(entry.text, entry.hidden);
    // The last four entries are those of the two commands above: one for hiding, two for damage,
    // one for going out. The earlier ones come from Combat4.
    const std::vector<std::pair<std::string, bool>> tail(told.end() - 4, told.end());
    EXPECT_EQ(tail,
        (std::vector<std::pair<std::string, bool>>{{"Thug 1 is hidden from the players.", true},
            {"Damage to Bea: STUN \x96"
             "30 (0 of 30).",
                false},
            {"Damage to Thug 1: STUN \x96"
             "30 (0 of 30).",
                true},
            {"Thug 1 is out (STUN at 0).", true}}));
}

// Past the bound the oldest go, counted; an undo there brings them back,
// and a redo lets them go again.
TEST(CombatLogBound, keepsTheNewestAndCountsTheRest)
{
    Combat4 combat;
    Session& session = combat.session;
    const int dov = combat.line("Dov");
    const std::size_t start = session.log().size();
    // Each pass adds two entries, so the log stops exactly at the bound only if its size at the
    // start is odd or even as the bound is. If Combat4 came to make one entry more or fewer, the
    // last pass would push one out and the check for none earlier would fail.
    while (session.log().size() < kMaxLogEntries) {
        session.addNote(dov, "Flying", 0);
        session.removeNote(dov, 0);
    }
    EXPECT_EQ(session.log().earlier(), 0U);
    // Copied before the next command drops it from the log, to be compared after the undo.
    const LogEntry oldest = session.log().at(0);
    session.markActed(dov);
    EXPECT_EQ(session.log().size(), kMaxLogEntries);
    EXPECT_EQ(session.log().earlier(), 1U);
    EXPECT_EQ(session.log().back().text, "Dov acted.");
    EXPECT_EQ(words::earlier(session.log().earlier()), "\x85 1 earlier entry");
    EXPECT_EQ(words::earlier(1234), "\x85 1,234 earlier entries");
    session.undo();
    EXPECT_EQ(session.log().earlier(), 0U);
    EXPECT_EQ(session.log().at(0), oldest);
    session.redo();
    EXPECT_EQ(session.log().earlier(), 1U);
    EXPECT_EQ(session.log().size(), kMaxLogEntries);
    EXPECT_GT(start, 0U);
}

TEST(CombatLogBound, refusesAKeptLogThatBreaksABound)
{
    CombatLog log([] { return std::int64_t{1}; });
    log.add({1, 3, "Dov acted."});
    // Expects a throw and, after it, the entries held before: a refused restore must change none
    // of them.
    const auto refused = [&log](std::deque<LogEntry> entries, std::uint64_t earlier) {
        const std::vector<LogEntry> kept = entriesOf(log);
        EXPECT_THROW(log.restore(std::move(entries), earlier), Failure);
        EXPECT_EQ(entriesOf(log), kept);
    };
    // Each call breaks one bound only, mostly by a single step: an entry too many, an earlier
    // count too high, turn 0, phase 13, no text, a text one byte too long, an unknown source.
    refused(std::deque<LogEntry>(kMaxLogEntries + 1, LogEntry{1, 3, "Dov acted."}), 0);
    refused({LogEntry{1, 3, "Dov acted."}}, kMaxEarlierEntries + 1);
    refused({LogEntry{0, 3, "Dov acted."}}, 0);
    refused({LogEntry{1, 13, "Dov acted."}}, 0);
    refused({LogEntry{1, 3, ""}}, 0);
    refused({LogEntry{1, 3, std::string(kMaxLogText + 1, 'a')}}, 0);
    refused({LogEntry{1, 3, "Dov acted.", static_cast<LogSource>(7)}}, 0);
    // Exactly at the bound is accepted, and the kept entries replace the one added above instead
    // of joining it.
    log.restore(std::deque<LogEntry>(kMaxLogEntries, LogEntry{2, 1, "Eve holds."}), 5);
    EXPECT_EQ(log.size(), kMaxLogEntries);
    EXPECT_EQ(log.earlier(), 5U);
}

// A list of hundreds of names stays within an entry's bound, counting the
// rest.
TEST(CombatLogWords, longListsCutAndCounted)
{
    std::vector<std::string> names;
    for (int i = 0; i < 300; ++i)
        names.push_back("Goblin " + std::to_string(i));
    // The views point into names, which must stay unchanged while they are in use.
    const std::vector<std::string_view> views(names.begin(), names.end());
    const std::string back = words::allBackIn(views);
    EXPECT_LE(back.size(), kMaxLogText);
    // 24 of the 300 names fit. The number follows from the length of the names, the wording and
    // kMaxLogText, so a change to any of these can move it.
    EXPECT_NE(back.find("and 276 more are back in."), std::string::npos) << back;
    Counter stun{"STUN", 3, 30, 5, false};
    std::vector<std::pair<std::string_view, std::vector<const Counter*>>> recovered;
    // By reference, since the list keeps views of the names: a copy made for each pass would be
    // gone before they are read. All 300 share the one counter.
    for (const std::string& name : names)
        recovered.emplace_back(name, std::vector<const Counter*>{&stun});
    const std::string recovery = words::recovery(recovered);
    EXPECT_LE(recovery.size(), kMaxLogText);
    // The first 30 bytes end inside the "30" of "3 of 30".
    EXPECT_EQ(recovery.substr(0, 30), "Recovery: Goblin 0 STUN 3 of 3");
    EXPECT_EQ(recovery.substr(recovery.size() - 6), " more.") << recovery;
    EXPECT_EQ(words::grouped(1234567), "1,234,567");
    EXPECT_EQ(words::grouped(999), "999");
}

} // namespace
} // namespace orvanel
