// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

// A combat as a file of its own: saved and opened back byte for byte and
// mark for mark; a roster file never written by it; a hostile one refused
// whole. The keys, menus, command line and drop that reach it are the
// windows' (tests/ui/CombatFileCommandsTest.cpp).
#include "session/CombatFile.h"
#include "core/RosterLine.h"
#include "session/Journal.h"
#include "session/Session.h"
#include "tests/support/ScriptedRandom.h"
#include "tests/support/SessionProbe.h"
#include "tests/support/TestFiles.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <random>
#include <sqlite3.h>
#include <sys/stat.h>

using namespace orvanel;
using namespace orvanel::testing;

namespace {

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
}

// Each kind of session a combat file must carry.
void make(Session& session, const QString& kind, const FileName& roster)
{
    Tracker& t = mutableTracker(session);
    if (kind == "empty") {
        t.clearLines();
        t.recompute();
        return;
    }
    if (kind == "full roster") {
        std::vector<std::string> lines;
        for (int i = 0; i < Tracker::kMaxLines; ++i)
            lines.push_back(makeRosterLine(1 + i % 12, 1 + i % 255, "F" + std::to_string(i)));
        t.assignLines(lines);
        t.recompute();
        session.nextPhase();
        session.markActed(session.firstDue());
        return;
    }
    if (kind == "odd bytes") {
        std::string odd;
        // Every byte a roster line can hold: a file ends a line at CR or
        // LF, and its data at Ctrl-Z.
        for (int byte = 1; byte < 256; ++byte)
            if (byte != '\r' && byte != '\n' && byte != 0x1A)
                odd += static_cast<char>(byte);
        t.addLines({"12 14 " + odd.substr(0, 200), "2 20 \x80\xFF" + odd.substr(200), std::string("3 3 \0x", 6)});
        t.recompute();
        SessionProbe::setFileName(session, roster.substr(0, roster.rfind('/') + 1) + "r\xFF\xFE.orv");
        session.nextPhase();
        return;
    }
    t.addLines({"12 14 Bea", "2 20 Dov", "5 10 Ash", "7 10 Cy", "12 200 Gor"});
    t.recompute();
    SessionProbe::setFileName(session, roster);
    for (int i = 0; i < 4; ++i)
        session.nextPhase();
    if (kind == "every kind of mark") {
        session.markActed(session.firstDue());
        session.hold(session.firstDue());
        session.abortAction(2);
        session.stun(3);
        session.setOut(1, true);
    } else if (kind == "pending deeds") {
        session.abortAction(1);
        session.stun(1);
        session.stun(2);
    } else if (kind == "notes") {
        // Odd bytes a note typed can hold: the file keeps every byte.
        t.addNote(0, {"Entangled \xA0\xFF\xE9\x80", 3});
        session.addNote(0, "Blessed", 0);
        session.addNote(4, std::string(300, 'n'), 99);
        session.nextPhase();
    } else if (kind == "hidden") {
        session.setHidden(0, true);
        session.setHidden(4, true);
    } else if (kind == "counters shown exactly") {
        // The choice the only state of one, beside counters on another.
        session.setCountersShown(1, CountersShown::Exact);
        session.setCounters(0, {{"STUN", 24, 30, 6, true}});
        session.setCountersShown(0, CountersShown::Exact);
    } else if (kind == "counters shown as words") {
        session.setCountersShown(3, CountersShown::Words);
    } else if (kind == "notes shown") {
        session.setNotesShown(4, true);
        session.addNote(0, "Blessed", 0);
        session.setNotesShown(0, true);
    } else if (kind == "counters") {
        // Names at their longest with odd bytes, values either side of zero
        // and at the limits, one out at zero that went out.
        session.setCounters(0,
            {{"STUN", 24, 30, 6, true}, {"BODY\xE9\xFF" + std::string(6, 'y'), -3, 10, 0, false},
                {"END", 99999, 99999, -99999, false}});
        session.setCounters(2, {{"STUN", 5, 30, 6, true}});
        session.damage({2}, {{"STUN", 9}});
        session.nextPhase();
    }
    if (kind == "an edit in the previous order") {
        // A line the previous order names takes another name: the order
        // keeps the name it was built with.
        session.editCharacter(t.previousOrderLines().at(0), "Zoe", 4, 30);
    } else if (kind == "a step undone") {
        session.nextPhase();
        session.nextPhase();
        session.undo();
    } else if (kind == "a step undone and redone") {
        session.nextPhase();
        session.undo();
        session.redo();
    }
    if (kind == "an unreadable line") {
        // The order is built as far as the lines can be read.
        t.addLines({"x y Nobody", "12 q Half"});
        try {
            t.recompute();
        } catch (const std::exception&) { }
    }
    session.togglePrevious();
}

// A session of one kind over a roster file of one line, in a folder of
// its own.
struct MadeCombat {
    explicit MadeCombat(const QString& kind)
        : roster(writeFile(dir, "r5.orv", "12 14 Bea\r\n"))
    {
        session.start(bytesOf(roster));
        make(session, kind, bytesOf(roster));
    }
    QTemporaryDir dir;
    QString roster;
    Session session{std::make_unique<ScriptedRandom>()};
};

} // namespace

class CombatFileTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void aCombatComesBackAsItWasSaved_data()
    {
        QTest::addColumn<QString>("kind");
        for (const char* kind : {"empty", "odd bytes", "full roster", "every kind of mark", "pending deeds", "notes",
                 "counters", "hidden", "counters shown exactly", "counters shown as words", "notes shown",
                 "an unreadable line", "an edit in the previous order", "a step undone", "a step undone and redone"})
            QTest::newRow(kind) << QString(kind);
    }

    void aCombatComesBackAsItWasSaved()
    {
        QFETCH(QString, kind);
        MadeCombat made(kind);
        const QTemporaryDir& dir = made.dir;
        const QString& roster = made.roster;
        Session& session = made.session;
        const FileName written = saveCombatFile(session, bytesOf(dir.filePath("fight")));
        QCOMPARE(written, bytesOf(dir.filePath("fight.orvc")));
        struct stat info { };
        QVERIFY(::stat(written.c_str(), &info) == 0);
        QCOMPARE(info.st_mode & 0777, 0600u);
        // Nothing else beside it, and the roster file as it was.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 2);
        QCOMPARE(contents(roster), QByteArray("12 14 Bea\r\n"));

        Session back(std::make_unique<ScriptedRandom>());
        back.start(std::nullopt);
        back.addCharacter("Zed", 3, 9);
        openCombatFile(back, written);
        QCOMPARE(back.tracker().roster().lines(), session.tracker().roster().lines());
        QCOMPARE(back.fileName(), session.fileName());
        QCOMPARE(back.tracker().phase(), session.tracker().phase());
        QCOMPARE(back.tracker().phaseOrder(), session.tracker().phaseOrder());
        QCOMPARE(back.tracker().phaseOrderLines(), session.tracker().phaseOrderLines());
        QCOMPARE(back.tracker().previousOrder(), session.tracker().previousOrder());
        QCOMPARE(back.tracker().showingPrevious(), session.tracker().showingPrevious());
        QVERIFY(back.tracker().combat().current() == session.tracker().combat().current());
        // Its undo history starts there.
        QCOMPARE(back.history()->count(), 0);
        // Saved only while the roster file holds these very lines.
        QVERIFY(!back.isSaved());
        // And it goes on as the saved one does: who acts in the phase left
        // is what that phase's record keeps.
        for (Session* going : {&session, &back})
            try {
                going->nextPhase();
            } catch (const std::exception&) { }
        QVERIFY(back.tracker().combat().current() == session.tracker().combat().current());
    }

    // The previous order goes by its lines while each still names its
    // entry, by its names where a roster change came since.
    void thePreviousOrderIsKeptByItsLinesWhileTheyNameIt_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("byLines");
        QTest::newRow("steps") << QString("steps") << true;
        QTest::newRow("full roster") << QString("full roster") << true;
        QTest::newRow("an edit in the previous order") << QString("an edit in the previous order") << false;
        QTest::newRow("a step undone and redone") << QString("a step undone and redone") << true;
    }

    void thePreviousOrderIsKeptByItsLinesWhileTheyNameIt()
    {
        QFETCH(QString, kind);
        QFETCH(bool, byLines);
        MadeCombat made(kind);
        QVERIFY(!made.session.tracker().previousOrder().empty());
        const FileName written = saveCombatFile(made.session, bytesOf(made.dir.filePath("fight")));
        sqlite3* db = nullptr;
        QCOMPARE(sqlite3_open_v2(written.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* s = nullptr;
        QCOMPARE(sqlite3_prepare_v2(db,
                     "SELECT t.lines IS NOT NULL AND t.names IS NULL FROM turn_order t, session h "
                     "WHERE t.id = h.previous_id",
                     -1, &s, nullptr),
            SQLITE_OK);
        QCOMPARE(sqlite3_step(s), SQLITE_ROW);
        const bool kept = sqlite3_column_int(s, 0) == 1;
        sqlite3_finalize(s);
        sqlite3_close(db);
        QCOMPARE(kept, byLines);
    }

    void aCombatOnItsSavedRosterComesBackSaved()
    {
        QTemporaryDir dir;
        const QString roster = writeFile(dir, "r5.orv", "12 14 Bea\r\n2 20 Dov\r\n");
        Session session(std::make_unique<ScriptedRandom>());
        session.start(bytesOf(roster));
        session.nextPhase();
        QVERIFY(session.hold(session.firstDue()));
        const FileName written = saveCombatFile(session, bytesOf(dir.filePath("fight.orvc")));
        Session back(std::make_unique<ScriptedRandom>());
        back.start(std::nullopt);
        openCombatFile(back, written);
        QVERIFY(back.isSaved());
        QCOMPARE(sessionDigest(back), sessionDigest(session));
        // Once the roster file holds other lines, it comes back unsaved.
        writeFile(dir, "r5.orv", "12 14 Bea\r\n");
        openCombatFile(back, written);
        QVERIFY(!back.isSaved());
        QCOMPARE(back.tracker().lineCount(), 2);
    }

    // Saved while its roster file gives its very lines: as a Save writes
    // them, or as a Load of a file written by hand reads them.
    void aCombatIsSavedWhileItsRosterFileGivesItsLines_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("saved");
        QTest::newRow("as saved") << QByteArray("12 14 Bea\r\n2 20 Dov\r\n") << true;
        QTest::newRow("by hand, CR") << QByteArray("12 14 Bea\r2 20 Dov\r") << true;
        QTest::newRow("by hand, no end") << QByteArray("12 14 Bea\r\n2 20 Dov") << true;
        QTest::newRow("by hand, out of order") << QByteArray("2 20 Dov\r\n12 14 Bea\r\n") << true;
        QTest::newRow("a byte changed") << QByteArray("12 14 Bea\r\n2 20 Dow\r\n") << false;
        QTest::newRow("CR LF swapped") << QByteArray("12 14 Bea\n\r2 20 Dov\r\n") << false;
        QTest::newRow("a line less") << QByteArray("12 14 Bea\r\n") << false;
        QTest::newRow("a line more") << QByteArray("12 14 Bea\r\n2 20 Dov\r\n5 5 Cy\r\n") << false;
        QTest::newRow("a byte more") << QByteArray("12 14 Bea\r\n2 20 Dov\r\nX") << false;
        QTest::newRow("empty") << QByteArray() << false;
    }

    void aCombatIsSavedWhileItsRosterFileGivesItsLines()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, saved);
        QTemporaryDir dir;
        const QString roster = writeFile(dir, "r6.orv", "12 14 Bea\r\n2 20 Dov\r\n");
        Session session(std::make_unique<ScriptedRandom>());
        session.start(bytesOf(roster));
        session.nextPhase();
        const FileName written = saveCombatFile(session, bytesOf(dir.filePath("fight.orvc")));
        writeFile(dir, "r6.orv", file);
        Session back(std::make_unique<ScriptedRandom>());
        back.start(std::nullopt);
        openCombatFile(back, written);
        QCOMPARE(back.isSaved(), saved);
        QCOMPARE(back.tracker().roster().lines(), session.tracker().roster().lines());
        QVERIFY(back.tracker().combat().current() == session.tracker().combat().current());
    }

    // A bit flipped anywhere in a combat file, a few hundred times over
    // (seeded; half of them in bytes that are not zero, where the rows
    // are): each is refused, or gives the very session saved, never
    // another.
    void aFlippedBitIsRefusedOrGivesTheVerySession()
    {
        MadeCombat made("counters");
        made.session.addNote(0, "Blessed", 3);
        made.session.setHidden(3, true);
        made.session.setCountersShown(0, CountersShown::Words);
        made.session.setNotesShown(0, true);
        made.session.setCountersShown(1, CountersShown::Exact);
        const FileName fight = saveCombatFile(made.session, bytesOf(made.dir.filePath("fight.orvc")));
        const std::string bytes = readAll(fight);
        const auto digestOf = [](const FileName& path) {
            Session back(std::make_unique<ScriptedRandom>());
            back.start(std::nullopt);
            openCombatFile(back, path);
            return sessionDigest(back);
        };
        const std::string saved = digestOf(fight);
        std::vector<std::size_t> used;
        for (std::size_t at = 0; at < bytes.size(); ++at)
            if (bytes[at] != 0)
                used.push_back(at);
        const int flips
            = qEnvironmentVariableIsSet("ORVANEL_FLIPS") ? qEnvironmentVariableIntValue("ORVANEL_FLIPS") : 400;
        std::mt19937 gen(37);
        const FileName path = bytesOf(made.dir.filePath("flipped.orvc"));
        int refused = 0;
        int identical = 0;
        QStringList changed;
        for (int i = 0; i < flips; ++i) {
            const std::size_t at = i % 2 == 0 ? gen() % bytes.size() : used[gen() % used.size()];
            std::string flipped = bytes;
            flipped[at] = static_cast<char>(flipped[at] ^ (1 << (gen() % 8)));
            QFile file(QString::fromStdString(path));
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(flipped.data(), static_cast<qint64>(flipped.size()));
            file.close();
            try {
                if (digestOf(path) == saved)
                    ++identical;
                else
                    changed << QString::number(at);
            } catch (const FileError&) {
                ++refused;
            }
        }
        qInfo("bit flips tried %d (%zu-byte file, half of them in its %zu bytes not zero): refused %d, gave the "
              "very session %d, gave another %lld",
            flips, bytes.size(), used.size(), refused, identical, static_cast<long long>(changed.size()));
        QVERIFY2(changed.isEmpty(), qPrintable("another session from flips at " + changed.join(", ")));
        QVERIFY(refused > 0);
    }

    // A hostile combat file is refused whole: the session stays as it was.
    void aHostileCombatFileIsRefusedWhole()
    {
        QTemporaryDir dir;
        Session session(std::make_unique<ScriptedRandom>());
        session.start(std::nullopt);
        session.addCharacter("Bea", 12, 14);
        const FileName written = saveCombatFile(session, bytesOf(dir.filePath("fight.orvc")));
        sqlite3* db = nullptr;
        QCOMPARE(sqlite3_open(written.c_str(), &db), SQLITE_OK);
        QCOMPARE(sqlite3_exec(db, "CREATE TRIGGER t AFTER UPDATE ON line_block BEGIN DELETE FROM line_block; END",
                     nullptr, nullptr, nullptr),
            SQLITE_OK);
        sqlite3_close(db);
        const QByteArray before = contents(QString::fromStdString(written));
        Session other(std::make_unique<ScriptedRandom>());
        other.start(std::nullopt);
        other.addCharacter("Zed", 3, 9);
        const std::string seen = sessionDigest(other);
        try {
            openCombatFile(other, written);
            QFAIL("opened");
        } catch (const FileError& error) {
            QCOMPARE(error.text(),
                QString("Unable to open the combat file \"%1\": it is damaged").arg(dir.filePath("fight.orvc")));
        }
        QCOMPARE(sessionDigest(other), seen);
        QCOMPARE(other.history()->count(), 1);
        QCOMPARE(contents(QString::fromStdString(written)), before);
    }

    // A file written by hand in another order is still the roster while a
    // Load of it gives the very lines: where no two lines sort as one,
    // found line for line; where two do, only in the order a Load keeps.
    void aRosterFileInAnotherOrderIsSavedOnlyWhileItLoadsAsTheLines_data()
    {
        QTest::addColumn<QByteArray>("roster");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("saved");
        const QByteArray three("12 14 Bea\r\n2 20 Dov\r\n5 5 Cy\r\n");
        QTest::newRow("the lines shuffled") << three << QByteArray("5 5 Cy\r\n12 14 Bea\r\n2 20 Dov\r\n") << true;
        QTest::newRow("a line twice, one left out")
            << three << QByteArray("5 5 Cy\r\n2 20 Dov\r\n2 20 Dov\r\n") << false;
        QTest::newRow("a capital changed") << three << QByteArray("5 5 Cy\r\n12 14 bea\r\n2 20 Dov\r\n") << false;
        QTest::newRow("a line changed") << three << QByteArray("5 5 Cy\r\n12 14 Bea\r\n2 20 Dox\r\n") << false;
        // Lines that sort as one keep the order they had in the file.
        const QByteArray twins("12 14 Bea\r\n2 20 DOV\r\n2 20 Dov\r\n");
        QTest::newRow("twins in their order") << twins << QByteArray("2 20 DOV\r\n12 14 Bea\r\n2 20 Dov\r\n") << true;
        QTest::newRow("twins swapped") << twins << QByteArray("2 20 Dov\r\n12 14 Bea\r\n2 20 DOV\r\n") << false;
        QTest::newRow("a twin twice") << twins << QByteArray("2 20 DOV\r\n12 14 Bea\r\n2 20 DOV\r\n") << false;
    }

    void aRosterFileInAnotherOrderIsSavedOnlyWhileItLoadsAsTheLines()
    {
        QFETCH(QByteArray, roster);
        QFETCH(QByteArray, file);
        QFETCH(bool, saved);
        QTemporaryDir dir;
        const QString path = writeFile(dir, "r7.orv", roster);
        Session session(std::make_unique<ScriptedRandom>());
        session.start(bytesOf(path));
        session.nextPhase();
        const FileName written = saveCombatFile(session, bytesOf(dir.filePath("fight.orvc")));
        writeFile(dir, "r7.orv", file);
        Session back(std::make_unique<ScriptedRandom>());
        back.start(std::nullopt);
        openCombatFile(back, written);
        QCOMPARE(back.isSaved(), saved);
        QCOMPARE(back.tracker().roster().lines(), session.tracker().roster().lines());
    }
};

QTEST_MAIN(CombatFileTest)
#include "CombatFileTest.moc"
