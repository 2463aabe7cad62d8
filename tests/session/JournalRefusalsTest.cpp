// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

// A journal that is not ours refused whole: a table of hostile journals
// (triggers, views, values past every limit, cut short, a pipe, a link,
// past the bound), each left as it was; the version before read as it was;
// a damaged one never loaded in half.
#include "core/Combat.h"
#include "core/RosterLine.h"
#include "core/RosterText.h"
#include "files/SmallFile.h"
#include "session/CombatFile.h"
#include "session/Journal.h"
#include "session/Recovery.h"
#include "session/Session.h"
#include "session/SessionStore.h"
#include "tests/support/FaultyCalls.h"
#include "tests/support/FilledSession.h"
#include "tests/support/ScriptedRandom.h"
#include "tests/support/SessionProbe.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <fcntl.h>
#include <functional>
#include <limits>
#include <map>
#include <random>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace orvanel;
using namespace orvanel::testing;

namespace {

// The whole file as bytes, up to 1 GiB. One that cannot be read gives "(none)", a text to compare
// like any other, so the failure shows in the caller's comparison.
std::string read(const FileName& path)
{
    std::string bytes;
    if (readSmallFile(path, 1 << 30, bytes) != 0)
        return "(none)";
    return bytes;
}

// The session with nothing shown to the players, as a store that did not
// keep the choices gives it back.
void showNothing(JournalRecord& record)
{
    // Only the two choices are touched, so whatever else differs between two records still shows
    // when they are compared.
    for (Combatant& c : record.turn.combat.combatants) {
        c.countersShown = CountersShown::None;
        c.notesShown = false;
    }
}

// A journal of a full session, closed: the database alone, no log.
FileName makeJournal(const QTemporaryDir& dir)
{
    Session session(std::make_unique<ScriptedRandom>());
    session.start(std::nullopt);
    fillSession(session, bytesOf(dir.path()) + "/r5.orv");
    JournalShelf shelf(bytesOf(dir.filePath("made")));
    FileName path;
    {
        // The inner braces end the journal before the path is handed out, while the session and
        // the shelf it was built on still live. Callers copy or read the one file at that path, so
        // nothing may still be on its way to it.
        SessionJournal journal(session, shelf, SessionJournal::Threading::Inline);
        journal.flush();
        path = shelf.own();
    }
    return path;
}

// A block of lines as a journal keeps it, for crafting one: each line its
// id's offset in the block, its place (0 for a line gone) and its text.
struct CraftedLine {
    std::uint64_t offset;
    std::uint64_t pos;
    std::string text;
};
using CraftedBlocks = std::map<std::int64_t, std::vector<CraftedLine>>;

// Writes a number seven bits at a time, the lowest first, with the high bit set on every byte but
// the last. 300 becomes AC 02: its low seven bits are 2C, marked as having more to come, and 2 is
// left. The loop runs at least once, so 0 still takes one byte.
void putNumber(std::string& out, std::uint64_t value)
{
    do {
        const auto low = static_cast<unsigned char>(value & 0x7Fu);
        value >>= 7;
        out.push_back(static_cast<char>(value != 0 ? low | 0x80u : low));
    } while (value != 0);
}

// The way back from putNumber, which also moves the view past what it read: AC 02 gives 2C + (2 <<
// 7) = 300. It stops at a byte without the high bit, or where the view ends, with what it has by
// then. The shift grows by 7 with each byte, so the number must fit 64 bits.
std::uint64_t takeNumber(std::string_view& in)
{
    std::uint64_t value = 0;
    for (int shift = 0; !in.empty(); shift += 7) {
        const auto byte = static_cast<unsigned char>(in.front());
        in.remove_prefix(1);
        value |= static_cast<std::uint64_t>(byte & 0x7Fu) << shift;
        if ((byte & 0x80u) == 0)
            break;
    }
    return value;
}

// A place is kept as its distance from id * kPlaceGap, zigzagged; the
// arithmetic wraps.
std::uint64_t baseOf(std::int64_t block, std::uint64_t offset)
{
    // Ids count from 1, so the line at offset 0 of block 0 has id 1, and one at offset 3 of block
    // 2 has id 2 * kLinesPerBlock + 4. The product is taken unsigned, where wrapping is defined.
    return (static_cast<std::uint64_t>(block * kLinesPerBlock) + offset + 1) * static_cast<std::uint64_t>(kPlaceGap);
}

// A block is its lines end to end, each as three numbers (offset, coded place, size) and then its
// text, with no count in front: the block's end is what ends the loop.
std::vector<CraftedLine> unpackBlock(std::int64_t block, std::string_view in)
{
    std::vector<CraftedLine> lines;
    while (!in.empty()) {
        CraftedLine line;
        line.offset = takeNumber(in);
        const std::uint64_t code = takeNumber(in);
        // Undoes the zigzag: an even code is a distance up, an odd one a distance down. Code 4
        // gives 2; code 3 gives 1 ^ all ones, which is -2 in wrapping arithmetic. Added to the
        // base it gives the place, and a place of 0 comes out right the same way.
        line.pos = baseOf(block, line.offset) + ((code >> 1) ^ (0 - (code & 1)));
        const std::uint64_t size = takeNumber(in);
        line.text = std::string(in.substr(0, size));
        // substr shortens a size that runs past the end by itself, but remove_prefix past the end
        // is undefined, hence the min.
        in.remove_prefix(std::min<std::size_t>(size, in.size()));
        lines.push_back(std::move(line));
    }
    return lines;
}

// The way back from unpackBlock. Lines are written in the order given and nothing is checked, so
// that an edit can leave repeated ids or shared places in the block.
std::string packBlock(std::int64_t block, const std::vector<CraftedLine>& lines)
{
    std::string out;
    for (const CraftedLine& line : lines) {
        putNumber(out, line.offset);
        const std::uint64_t distance = line.pos - baseOf(block, line.offset);
        // Zigzag keeps small distances short in both directions: 2 becomes 4, and -2 becomes -4 ^
        // all ones, which is 3. The top bit of the distance decides whether the bits are turned
        // over.
        putNumber(out, (distance << 1) ^ (0 - (distance >> 63)));
        putNumber(out, line.text.size());
        out += line.text;
    }
    return out;
}

// The journal's blocks of lines read, edited, and written back each with
// the sum that bears it out: a journal made to deceive.
void craftBlocks(const FileName& path, const std::function<void(CraftedBlocks&)>& edit)
{
    sqlite3* db = nullptr;
    QCOMPARE(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    CraftedBlocks blocks;
    sqlite3_stmt* get = nullptr;
    QCOMPARE(sqlite3_prepare_v2(db, "SELECT block, lines FROM line_block", -1, &get, nullptr), SQLITE_OK);
    // SQLite's pointer to the blob holds only until the next step; unpackBlock copies each text
    // out, so nothing in the map points into the database.
    while (sqlite3_step(get) == SQLITE_ROW)
        blocks[sqlite3_column_int64(get, 0)] = unpackBlock(sqlite3_column_int64(get, 0),
            std::string_view(static_cast<const char*>(sqlite3_column_blob(get, 1)),
                static_cast<std::size_t>(sqlite3_column_bytes(get, 1))));
    sqlite3_finalize(get);
    // The edits go straight to the first block, so there must be one.
    QVERIFY(!blocks.empty());
    edit(blocks);
    // All the old rows go and the edited ones come in within one transaction. Deleting first lets
    // an edit drop, add or renumber blocks without a clash with the rows that were there.
    QCOMPARE(sqlite3_exec(db, "BEGIN; DELETE FROM line_block", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_stmt* put = nullptr;
    QCOMPARE(sqlite3_prepare_v2(db, "INSERT INTO line_block VALUES(?, ?, ?)", -1, &put, nullptr), SQLITE_OK);
    for (const auto& [block, lines] : blocks) {
        const std::string bytes = packBlock(block, lines);
        sqlite3_bind_int64(put, 1, block);
        // With SQLITE_TRANSIENT the statement keeps a copy of its own. A reset does not clear the
        // bindings, and these bytes are gone at the end of each round.
        sqlite3_bind_blob64(put, 2, bytes.data(), bytes.size(), SQLITE_TRANSIENT);
        // The sum is made from the block's number as well as its bytes, and made after the edit:
        // what refuses such a journal must then be its content, not a sum that does not match.
        sqlite3_bind_int64(put, 3, blockSum(block, bytes));
        QCOMPARE(sqlite3_step(put), SQLITE_DONE);
        sqlite3_reset(put);
    }
    sqlite3_finalize(put);
    QCOMPARE(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    // sqlite3_close answers SQLITE_BUSY if a statement was left unfinalized, so this also shows
    // that both were ended.
    QCOMPARE(sqlite3_close(db), SQLITE_OK);
}

} // namespace

class JournalRefusalsTest : public QObject {
    Q_OBJECT

private slots:
    // In test mode Qt's standard paths lead to places of their own, away from the user's files.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // A journal is outside input: each of these is refused whole, within a
    // second, with the reason, and left as it was.
    void aHostileJournalIsRefusedWhole_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason"); // empty: any
        const auto row = [](const char* kind, const char* reason = "it is damaged") {
            // The kind is both the row's name and the key that the test's chain of branches looks
            // for. A row added here without a branch there leaves no file behind, and fails at the
            // first lstat.
            QTest::newRow(kind) << QString(kind) << QString(reason);
        };
        row("trigger");
        row("view");
        row("index");
        row("schema edited");
        row("other version", "it was written by another version of Orvanel");
        row("two versions before", "it was written by another version of Orvanel");
        // The version just before is still read, so this mark gets past the check of the number.
        // The tables do not fit it, which is why the reason is damage and not another version.
        row("this version's tables marked as the one before");
        row("not ours", "it is not a session journal");
        row("phase past 12");
        row("turn past the limit");
        row("line with CR LF");
        row("line past 255 bytes");
        row("a changed byte in a line");
        row("a block's sum changed");
        row("id outside its block");
        row("ids not rising in a block");
        row("two lines with one place");
        row("more lines than a roster holds");
        row("a block with no line");
        row("order past the roster");
        row("order entry gone");
        row("a third order");
        row("deeds past their lines");
        row("deeds short of their lines");
        row("two runs of one deed");
        row("note past the limit");
        row("note of nobody");
        row("note too long");
        row("file name with NUL");
        // Written with sums that bear them out: values the program never
        // makes, refused for what they are.
        row("line with CR, summed");
        row("line with Ctrl-Z, summed");
        row("note with LF");
        row("note with CR");
        row("note with NUL");
        row("note with Ctrl-Z");
        row("note with ESC");
        row("note ended with phases left");
        row("counters shown past the three choices");
        row("notes shown past 0/1");
        row("every flag at once");
        row("acted and holding");
        row("holding while out");
        row("an abort pending twice");
        row("a recovery pending while recovering");
        row("order with a line twice");
        row("order with a line that does not act");
        row("relative file name");
        // A byte changed outside the lines.
        row("a changed byte in a note");
        row("a changed counter");
        row("a changed mark");
        row("a changed choice for the players");
        row("a changed turn");
        row("a counter gone");
        row("an order's entry changed");
        row("no session row", "it is cut short or damaged");
        row("cut short", "");
        row("damaged pages", "");
        row("empty", "it is cut short");
        row("text", "it is not a session journal");
        row("past the bound", "");
        row("pipe", "");
        row("link", "");
        row("folder", "");
    }

    // Each row starts from a good journal and makes one bad file at path, by one of four ways: SQL
    // run on a copy, blocks of lines rewritten with fresh sums, a session spoiled in memory and
    // then stored, or raw bytes and special files. Reading it must then fail in time, with a
    // reason, and change nothing.
    void aHostileJournalIsRefusedWhole()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const FileName good = makeJournal(dir);
        const FileName path = bytesOf(dir.filePath("hostile.journal"));
        const std::string bytes = read(good);
        // Spoils a copy with plain SQL and leaves the sums as they were unless the statement sets
        // them. QFile::copy does not write over a file that exists, so a row can call this or
        // crafted only once.
        const auto sql = [&](const char* statement) {
            QVERIFY(QFile::copy(QString::fromStdString(good), QString::fromStdString(path)));
            sqlite3* db = nullptr;
            QCOMPARE(sqlite3_open(path.c_str(), &db), SQLITE_OK);
            // A defensive connection would ignore writable_schema, which the row with the edited
            // schema needs, so the mode is turned off whatever the library's default is.
            sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 0, nullptr);
            char* error = nullptr;
            const int code = sqlite3_exec(db, statement, nullptr, nullptr, &error);
            QVERIFY2(code == SQLITE_OK, error);
            QCOMPARE(sqlite3_close(db), SQLITE_OK);
        };
        // The file is flushed and closed as it goes out of scope, so the content is on disk once
        // the call returns.
        const auto write = [&](const std::string& content) {
            QFile file(QString::fromStdString(path));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content.data(), static_cast<qint64>(content.size()));
        };
        // A session made past the program's own checks, written as the
        // program writes one, with every sum made.
        const auto made = [&](const std::function<void(Session&, Tracker&)>& edit) {
            Session session(std::make_unique<ScriptedRandom>());
            session.start(std::nullopt);
            fillSession(session, bytesOf(dir.path()) + "/r5.orv");
            // The edit gets the session and its tracker to write in directly. It runs after the
            // session is filled and before the store is written, so the sums are made over the
            // spoiled values.
            edit(session, mutableTracker(session));
            SessionStore store(path, SessionStore::Kind::Journal);
            store.apply(wholeSession(session, 5, false));
        };
        // Adds one note to the first character, by taking a copy, changing it and putting it back.
        // The defaults, no phases left and not ended, leave the text as the only thing wrong.
        const auto note = [&](const std::string& text, int phases = 0, bool ended = false) {
            made([&](Session&, Tracker& t) {
                Combatant c = t.combat().at(0);
                c.notes.push_back({text, phases, ended});
                t.putCombatant(0, c);
            });
        };
        const auto marks = [&](const std::function<void(Combatant&)>& edit) {
            made([&](Session&, Tracker& t) {
                Combatant c = t.combat().at(2);
                edit(c);
                t.putCombatant(2, c);
            });
        };
        // Takes the turn's state out, edits it and puts it back. Its phaseLines and phaseOrder run
        // side by side, a line's index in one and its name in the other, so an edit adds to both.
        const auto order = [&](const std::function<void(Tracker::TurnState&)>& edit) {
            made([&](Session&, Tracker& t) {
                Tracker::TurnState state = t.takeTurn();
                edit(state);
                t.putTurn(std::move(state));
            });
        };
        const auto crafted = [&](const std::function<void(CraftedBlocks&)>& edit) {
            QVERIFY(QFile::copy(QString::fromStdString(good), QString::fromStdString(path)));
            craftBlocks(path, edit);
        };
        // One branch makes the file for the row's kind. Where SQL changes a value and leaves the
        // sum, a sum that no longer fits gives it away; where the sums are made anew, the value
        // itself must.
        if (kind == "trigger")
            sql("CREATE TRIGGER t AFTER INSERT ON line_block BEGIN DELETE FROM line_block; END");
        else if (kind == "view")
            sql("CREATE VIEW v AS SELECT * FROM line_block");
        else if (kind == "index")
            sql("CREATE INDEX i ON line_block(sum)");
        else if (kind == "schema edited")
            sql("PRAGMA writable_schema=ON; UPDATE sqlite_master SET sql = replace(sql, 'NOT NULL)', ')') "
                "WHERE name = 'line_block'");
        else if (kind == "other version")
            sql(("PRAGMA user_version=" + std::to_string(kStoreVersion + 1)).c_str());
        else if (kind == "two versions before")
            sql(("PRAGMA user_version=" + std::to_string(kStoreVersion - 2)).c_str());
        else if (kind == "this version's tables marked as the one before")
            sql(("PRAGMA user_version=" + std::to_string(kStoreVersion - 1)).c_str());
        else if (kind == "deeds past their lines")
            // One more run: one who is out.
            sql("UPDATE phase_record SET deeds = CAST(deeds || X'0E' AS BLOB) WHERE phase = (SELECT min(phase) FROM "
                "phase_record)");
        else if (kind == "deeds short of their lines")
            sql("UPDATE phase_record SET deeds = substr(deeds, 1, length(deeds) - 1) "
                "WHERE phase = (SELECT min(phase) FROM phase_record)");
        else if (kind == "two runs of one deed")
            // Two who acted, as two runs of one each: the program writes one
            // run of two.
            sql("UPDATE phase_record SET order_id = NULL, lines = X'0201000200', deeds = X'0A0A' "
                "WHERE phase = (SELECT min(phase) FROM phase_record)");
        else if (kind == "not ours")
            sql("PRAGMA application_id=7");
        else if (kind == "phase past 12")
            sql("UPDATE session SET phase = 13");
        else if (kind == "turn past the limit")
            sql(("UPDATE session SET turn = " + std::to_string(kMaxTurn + 1)).c_str());
        else if (kind == "line with CR LF")
            crafted([](CraftedBlocks& blocks) { blocks.begin()->second.front().text = "12 14 Bea\r\n"; });
        else if (kind == "line past 255 bytes")
            crafted([](CraftedBlocks& blocks) { blocks.begin()->second.front().text = std::string(256, 'x'); });
        else if (kind == "a changed byte in a line")
            // "7 10 Cy" as "7 10 Cz": a line as good as any, but not the one
            // written.
            sql("UPDATE line_block SET lines = CAST(replace(lines, X'37203130204379', X'3720313020437A') AS BLOB)");
        else if (kind == "a block's sum changed")
            sql("UPDATE line_block SET sum = (sum + 1) % 4294967296");
        else if (kind == "id outside its block")
            // The last line of the first block with the id of the next
            // block's first.
            crafted([](CraftedBlocks& blocks) { blocks.begin()->second.back().offset = kLinesPerBlock; });
        else if (kind == "ids not rising in a block")
            // One id twice, the second time as a line of its own at the
            // roster's end.
            crafted([](CraftedBlocks& blocks) {
                auto& lines = blocks.begin()->second;
                CraftedLine twin = lines.front();
                // The twin gets a fresh place, one past that of the block's last line, so that the
                // repeated id is the only fault and not a shared place too.
                twin.pos = lines.back().pos + 1;
                lines.insert(lines.begin() + 1, twin);
            });
        else if (kind == "two lines with one place")
            crafted([](CraftedBlocks& blocks) {
                auto& lines = blocks.begin()->second;
                // The two lines keep their own ids and texts; only the place is the same, so
                // nothing says which comes first.
                lines[1].pos = lines[0].pos;
            });
        else if (kind == "more lines than a roster holds")
            // Blocks of good lines after the journal's own, each in a place
            // of its own, one more than a roster holds in all.
            crafted([](CraftedBlocks& blocks) {
                std::size_t count = 0;
                for (const auto& [block, lines] : blocks)
                    count += lines.size();
                // New blocks start after the last key, so none is overwritten. The count rises
                // with each line and the loops end once it is kMaxLines + 1. It also goes into the
                // place, from 2^40 up, so no two added lines share one.
                for (std::int64_t block = blocks.rbegin()->first + 1; count <= Tracker::kMaxLines; ++block)
                    for (std::uint64_t k = 0; k < kLinesPerBlock && count <= Tracker::kMaxLines; ++k, ++count)
                        blocks[block].push_back({k, (std::uint64_t{1} << 40) + count, "1 1 X"});
            });
        else if (kind == "a block with no line")
            sql(("INSERT INTO line_block VALUES(999, X'', " + std::to_string(blockSum(999, "")) + ")").c_str());
        else if (kind == "order past the roster")
            sql("UPDATE turn_order SET lines = X'FF7F' WHERE id = (SELECT order_id FROM session)");
        else if (kind == "order entry gone")
            // The two first lines of the roster gone from the journal.
            crafted([](CraftedBlocks& blocks) {
                for (int k = 0; k < 2; ++k) {
                    auto& lines = blocks.begin()->second;
                    // A block is not kept in the roster's order, so the line with the lowest place
                    // is looked for, and looked for again after the first is erased. The turn's
                    // order still names the lines that went.
                    lines.erase(std::min_element(lines.begin(), lines.end(),
                        [](const CraftedLine& a, const CraftedLine& b) { return a.pos < b.pos; }));
                }
            });
        else if (kind == "a third order")
            sql("INSERT INTO turn_order VALUES(999, NULL, X'', 0)");
        else if (kind == "note past the limit")
            // Notes 0 and 1 are there; 2 to 6 make one more than a character may have.
            sql("WITH RECURSIVE k(n) AS (SELECT 2 UNION ALL SELECT n + 1 FROM k WHERE n < 6) "
                "INSERT INTO note SELECT (SELECT line FROM note LIMIT 1), n, X'41', 0, 0, 0 FROM k");
        else if (kind == "note of nobody")
            sql("INSERT INTO note VALUES(99999, 0, X'41', 0, 0, 0)");
        else if (kind == "note too long")
            sql("UPDATE note SET text = zeroblob(256)");
        else if (kind == "file name with NUL")
            sql("UPDATE session SET file = X'610062'");
        else if (kind == "line with CR, summed")
            made([](Session&, Tracker& t) { t.addLine("5 5 Two\rLines"); });
        else if (kind == "line with Ctrl-Z, summed")
            made([](Session&, Tracker& t) { t.addLine("5 5 End\x1A"); });
        else if (kind == "note with LF")
            note("Two\nlines");
        else if (kind == "note with CR")
            note("Two\rlines");
        else if (kind == "note with NUL")
            note(std::string("Nul\0here", 8));
        else if (kind == "note with Ctrl-Z")
            note("End\x1A");
        else if (kind == "note with ESC")
            note("\x1B[31mRed");
        else if (kind == "note ended with phases left")
            note("Entangled", 3, true);
        else if (kind == "counters shown past the three choices")
            marks([](Combatant& c) { c.countersShown = static_cast<CountersShown>(3); });
        else if (kind == "notes shown past 0/1")
            sql("UPDATE combatant SET notes_shown = 2 WHERE line = (SELECT min(line) FROM combatant)");
        else if (kind == "every flag at once")
            marks([](Combatant& c) { c.acted = c.holding = c.aborted = c.recovering = c.out = c.hidden = true; });
        else if (kind == "acted and holding")
            marks([](Combatant& c) { c.acted = c.holding = true; });
        else if (kind == "holding while out")
            marks([](Combatant& c) {
                // Cleared first, so that holding while out is the only thing wrong. Marks left
                // from the filled session could be refused for a reason of their own.
                c = {};
                c.holding = c.out = true;
            });
        else if (kind == "an abort pending twice")
            marks([](Combatant& c) { c.pending = {Deed::Aborted, Deed::Aborted}; });
        else if (kind == "a recovery pending while recovering")
            marks([](Combatant& c) {
                // Cleared for the same reason: the recovery under way and the one pending are then
                // all the state there is.
                c = {};
                c.recovering = true;
                c.pending = {Deed::Recovers, Deed::None};
            });
        else if (kind == "order with a line twice")
            order([](Tracker::TurnState& s) {
                // Both lists grow by their own first entry, so they stay equally long and in step,
                // and only the repetition is wrong.
                s.phaseLines.push_back(s.phaseLines.front());
                s.phaseOrder.push_back(s.phaseOrder.front());
            });
        else if (kind == "order with a line that does not act")
            // "0 5 Nobody", whose Speed acts in no phase.
            made([](Session&, Tracker& t) {
                // The state is out of the tracker while the lines are looked through, and goes
                // back only at the end. The line is found by its name, so its place in the filled
                // roster does not matter.
                Tracker::TurnState state = t.takeTurn();
                for (int line = 0; line < t.lineCount(); ++line)
                    if (nameOf(t.lineAt(line)) == "Nobody") {
                        state.phaseLines.push_back(line);
                        state.phaseOrder.push_back("Nobody");
                    }
                t.putTurn(std::move(state));
            });
        else if (kind == "relative file name")
            made([](Session& s, Tracker&) { SessionProbe::setFileName(s, "r5.orv"); });
        else if (kind == "a changed byte in a note")
            sql("UPDATE note SET text = CAST(X'46' || substr(text, 2) AS BLOB) WHERE seq = 0");
        else if (kind == "a changed counter")
            sql("UPDATE counter SET value = value + 1 WHERE seq = 0");
        else if (kind == "a changed mark")
            sql("UPDATE combatant SET hidden = 1 - hidden WHERE line = (SELECT min(line) FROM combatant)");
        else if (kind == "a changed choice for the players")
            sql("UPDATE combatant SET counters_shown = (counters_shown + 1) % 3 WHERE line = (SELECT min(line) FROM "
                "combatant)");
        else if (kind == "a changed turn")
            sql("UPDATE session SET turn = turn + 1");
        else if (kind == "a counter gone")
            sql("DELETE FROM counter WHERE seq = 1");
        else if (kind == "an order's entry changed")
            sql("UPDATE turn_order SET lines = CAST(X'02' || substr(lines, 4, 2) || substr(lines, 2, 2) || "
                "substr(lines, 6) AS BLOB) WHERE id = (SELECT order_id FROM session)");
        else if (kind == "no session row")
            sql("DELETE FROM session");
        else if (kind == "cut short")
            write(bytes.substr(0, bytes.size() / 2));
        else if (kind == "damaged pages") {
            std::string damaged = bytes;
            // The first 4096 bytes stay whole, so the file still starts as a database and the
            // damage lies further in. XOR with a mask that is not zero changes every byte it
            // meets, and steps of 97 fall at other offsets in each page.
            for (std::size_t at = 4096; at < damaged.size(); at += 97)
                damaged[at] = static_cast<char>(damaged[at] ^ 0x5A);
            write(damaged);
        } else if (kind == "empty")
            write("");
        else if (kind == "text")
            write("Orvanel journal 1\nwritten 5\nclean 0\n");
        else if (kind == "past the bound") {
            write(bytes);
            // Growing the file this way adds zeros after a good journal without writing them out,
            // so its size is the one thing wrong: a single byte over the bound.
            QVERIFY(::truncate(path.c_str(), kMaxStoreBytes + 1) == 0);
        } else if (kind == "pipe")
            QVERIFY(::mkfifo(path.c_str(), 0600) == 0);
        else if (kind == "link")
            QVERIFY(::symlink(good.c_str(), path.c_str()) == 0);
        else if (kind == "folder")
            QVERIFY(::mkdir(path.c_str(), 0700) == 0);
        struct stat before { };
        // lstat looks at the link itself and does not follow it, so a link that was replaced or
        // written through is not mistaken for its target.
        QVERIFY(::lstat(path.c_str(), &before) == 0);
        // The bytes are kept only for regular files under 16 MiB. A pipe, a link, a folder or a
        // larger file is compared by its size alone, as is the empty one.
        const std::string was = S_ISREG(before.st_mode) && before.st_size < (1 << 24) ? read(path) : std::string();
        QElapsedTimer clock;
        // Started after the file is made, so only the reading counts. The pipe has no writer: a
        // plain blocking open of it would hang in readStore and never reach the check of the time.
        clock.start();
        QString why;
        QVERIFY(!readStore(path, &why));
        QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
        // Asked of every row, so those with an empty reason still need one to be given; the exact
        // words are compared only where the row has them.
        QVERIFY(!why.isEmpty());
        if (!reason.isEmpty())
            QCOMPARE(why, reason);
        struct stat after { };
        QVERIFY(::lstat(path.c_str(), &after) == 0);
        QCOMPARE(after.st_size, before.st_size);
        if (!was.empty())
            QVERIFY(read(path) == was);
        // The journal it was made from still reads.
        QVERIFY(readStore(good, nullptr));
    }

    // A journal or combat file of the version before, whose rows bore no
    // sums but those of the blocks of lines, is read as it was written.
    void aJournalOfTheVersionBeforeIsReadAsItWas()
    {
        // Builds the older journal from a new one: the tables are made again from their own SQL
        // with the later columns cut out, the rows copied over, the blocks' sums made the older
        // way, and the header marked. It must then read as the new one does, less what that
        // version did not keep.
        QTemporaryDir dir;
        const FileName good = makeJournal(dir);
        const FileName old = bytesOf(dir.filePath("old.journal"));
        sqlite3* db = nullptr;
        // No file is there yet, so this makes an empty database. It becomes main, and the good
        // journal is attached beside it as a source to read from.
        QCOMPARE(sqlite3_open(old.c_str(), &db), SQLITE_OK);
        const auto exec = [&](const std::string& sql) {
            char* error = nullptr;
            QVERIFY2(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) == SQLITE_OK, error);
        };
        exec("ATTACH '" + good + "' AS new");
        std::vector<std::pair<std::string, std::string>> tables;
        sqlite3_stmt* list = nullptr;
        QCOMPARE(
            sqlite3_prepare_v2(db, "SELECT name, sql FROM new.sqlite_master WHERE type = 'table'", -1, &list, nullptr),
            SQLITE_OK);
        // The whole list is gathered before any table is made, and the statement finalized, since
        // an open one would stand in the way of the DETACH later.
        while (sqlite3_step(list) == SQLITE_ROW)
            tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(list, 0)),
                reinterpret_cast<const char*>(sqlite3_column_text(list, 1)));
        sqlite3_finalize(list);
        // The version before kept no combat log.
        std::erase_if(tables, [](const auto& table) { return table.first == "log_entry"; });
        // A table added to the store makes this fail, until it is settled above whether the
        // version before had it.
        QCOMPARE(tables.size(), std::size_t{7});
        for (auto [name, sql] : tables) {
            // The tables as the version before made them: no sum but the
            // blocks', no combat file, and nothing of what the players see.
            const std::string column = ", sum INTEGER NOT NULL";
            // If the column's text is not found, erase is called with npos and throws. A change in
            // how the tables are written thus stops the test instead of leaving the column in.
            if (name != "line_block")
                sql.erase(sql.find(column), column.size());
            const std::string combat = ", combat BLOB NOT NULL";
            if (name == "session")
                sql.erase(sql.find(combat), combat.size());
            const std::string shown = "counters_shown INTEGER NOT NULL, notes_shown INTEGER NOT NULL, ";
            if (name == "combatant")
                sql.erase(sql.find(shown), shown.size());
            // The SQL names no database, so the table is made in main, the older journal.
            exec(sql);
            std::string columns;
            sqlite3_stmt* info = nullptr;
            // A name without a database is looked up in main before the attached ones, so these
            // are the columns of the cut table. Selecting them by name leaves the later columns
            // behind.
            QCOMPARE(
                sqlite3_prepare_v2(db, ("PRAGMA table_info(" + name + ")").c_str(), -1, &info, nullptr), SQLITE_OK);
            while (sqlite3_step(info) == SQLITE_ROW)
                columns += (columns.empty() ? "" : ", ")
                    + std::string(reinterpret_cast<const char*>(sqlite3_column_text(info, 1)));
            sqlite3_finalize(info);
            exec("INSERT INTO main." + name + " SELECT " + columns + " FROM new." + name);
        }
        // The blocks' sums of their bytes alone.
        std::vector<std::pair<std::int64_t, std::string>> blocks;
        sqlite3_stmt* get = nullptr;
        QCOMPARE(sqlite3_prepare_v2(db, "SELECT block, lines FROM line_block", -1, &get, nullptr), SQLITE_OK);
        while (sqlite3_step(get) == SQLITE_ROW)
            blocks.emplace_back(sqlite3_column_int64(get, 0),
                std::string(static_cast<const char*>(sqlite3_column_blob(get, 1)),
                    static_cast<std::size_t>(sqlite3_column_bytes(get, 1))));
        sqlite3_finalize(get);
        // textSum takes the bytes alone, where blockSum takes the block's number too. The UPDATE
        // finds main's line_block first, so the good journal keeps its own sums.
        for (const auto& [block, lines] : blocks)
            exec("UPDATE line_block SET sum = " + std::to_string(textSum(lines))
                + " WHERE block = " + std::to_string(block));
        exec("DETACH new");
        // Where a choice was a character's only state, that version wrote
        // no row.
        exec("DELETE FROM combatant WHERE acted + holding + aborted + recovering + out + hidden = 0 AND pending = '' "
             "AND line NOT IN (SELECT line FROM note) AND line NOT IN (SELECT line FROM counter)");
        exec("PRAGMA application_id=1330796110"); // "ORVN"
        // Both marks live in the database's header and not in a table, so copying the rows did not
        // bring them along. This one sends the reader down the road for the version before.
        exec("PRAGMA user_version=" + std::to_string(kStoreVersion - 1));
        QCOMPARE(sqlite3_close(db), SQLITE_OK);
        QString why;
        auto record = readBack(old, &why);
        QVERIFY2(record, qPrintable(why));
        QVERIFY(record->combat.empty());
        QVERIFY(record->log.empty());
        // Every character shows the players nothing, as then, and there is
        // no log.
        auto expected = readBack(good);
        QVERIFY(expected);
        expected->log.clear();
        expected->logEarlier = 0;
        // Taken before the choices are cleared. That the two texts differ shows that the filled
        // session has choices to lose; without that, the last comparison could not tell whether
        // they were dropped.
        const std::string withChoices = restored(*expected);
        showNothing(*expected);
        const std::string without = restored(std::move(*expected));
        QVERIFY(withChoices != without);
        QCOMPARE(restored(std::move(*record)), without);
    }

    // Cut short anywhere, a journal gives nothing; with bytes of its pages'
    // structure changed, nothing or the very session.
    void aDamagedJournalIsNeverLoadedHalf()
    {
        QTemporaryDir dir;
        const FileName good = makeJournal(dir);
        const std::string bytes = read(good);
        // The whole session as one text, so that anything half loaded would show as a difference.
        const std::string digest = restored(*readBack(good));
        const FileName path = bytesOf(dir.filePath("damaged.journal"));
        // Writes the content over the same path each time, truncating so that no tail of a longer
        // one stays, and closing before the read so that nothing waits in a buffer. It accepts a
        // refusal or the very same session, and nothing between.
        const auto check = [&](const std::string& content, const QString& what) {
            QFile file(QString::fromStdString(path));
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(content.data(), static_cast<qint64>(content.size()));
            file.close();
            auto record = readBack(path);
            QVERIFY2(!record || restored(std::move(*record)) == digest, qPrintable(what));
        };
        int refused = 0;
        // 509 shares no factor with 4096, so the cuts fall at shifting places within the pages.
        // The first leaves an empty file.
        for (std::size_t size = 0; size < bytes.size(); size += 509) {
            check(bytes.substr(0, size), QString("cut at %1").arg(size));
            refused += readBack(path) ? 0 : 1;
        }
        // Every cut must be refused, and this is the number of cuts, rounded up: for 8192 bytes,
        // 8700 / 509 gives 17, the sizes 0 to 8144.
        QCOMPARE(refused, static_cast<int>((bytes.size() + 508) / 509));
        // The file's header and each page's header: a text's own bytes are
        // not checked by the database, a page's frame is.
        for (std::size_t page = 0; page < bytes.size(); page += 4096)
            for (std::size_t at = page == 0 ? 16 : page; at < page + (page == 0 ? 108 : 8); ++at) {
                // On the first page this runs over bytes 16 to 107, the file's header after its
                // opening text and the page header that follows at 100; on the others, over the
                // first 8. Each round starts from the good bytes, so one byte is wrong at a time.
                std::string flipped = bytes;
                flipped[at] = static_cast<char>(flipped[at] ^ 0x41);
                // Refusals are not counted here: some header bytes do not bear on the content, and
                // with one of those changed the same session may still come back.
                check(flipped, QString("byte %1").arg(at));
            }
    }
};

QTEST_MAIN(JournalRefusalsTest)
#include "JournalRefusalsTest.moc"
