// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

// Characters carried from one fight into the next: Add from File and
// Import into a session, what each adds and says, as one step of the
// history; Export Characters and back.
#include "session/Carry.h"
#include "core/CombatLog.h"
#include "core/Tracker.h"
#include "files/CharacterCsv.h"
#include "files/Text.h"
#include "session/CombatFile.h"
#include "session/Session.h"
#include "tests/support/ScriptedRandom.h"
#include "tests/support/SessionProbe.h"
#include "tests/support/TestFiles.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace orvanel;
using orvanel::testing::bytesOf;
using orvanel::testing::mutableTracker;
using orvanel::testing::ScriptedRandom;
using orvanel::testing::writeFile;

namespace {

// Checks how characters get from files into a running session and out again. Each row of a table
// gives a file, which is read into a CharacterOffer, trimmed by keepRoom to the space left and
// handed to addCharacters; the roster, counters, messages, log and history are then compared. Two
// further tests add many characters among rows that already carry marks, and send a roster through
// CSV and back. Since a session keeps its roster sorted, line numbers shift as characters join,
// and the tests look lines up again or rely on a known order.
QStringList rosterOf(const Session& session)
{
    QStringList lines;
    session.tracker().roster().forEach([&](const std::string& line) { lines << toQString(line); });
    return lines;
}

// A combat file of Ann (STUN 20 of 30, a note), a Thug and a line that
// does not read.
FileName combatFile(const QTemporaryDir& dir)
{
    Session fight(std::make_unique<ScriptedRandom>());
    fight.start(std::nullopt);
    fight.addCharacter("Ann", 5, 12);
    fight.addCharacter("Thug", 3, 8);
    // "3 8 Thug" sorts first.
    fight.setCounters(1, {{"STUN", 20, 30}});
    fight.addNote(1, "Entangled", 3);
    // Put in behind the session's back, because addCharacter takes its numbers as integers and
    // could not make a line like this.
    mutableTracker(fight).addLine("x y Odd");
    // The caller must use the path returned here: the name passed in has no extension.
    return saveCombatFile(fight, bytesOf(dir.filePath("fight")));
}

QByteArray manyLines(int count)
{
    QByteArray bytes = "name,speed,dexterity\r\n";
    // Starting from 100000 gives every name the same length and makes each one different.
    for (int i = 0; i < count; ++i)
        bytes += "T" + QByteArray::number(100000 + i) + ",5,10\r\n";
    return bytes;
}

} // namespace

class CarryTest : public QObject {
    Q_OBJECT

private slots:
    void eachFileAddsWhatReadsAndSaysTheRest_data()
    {
        // The rows below stream their values in the order of these columns, and QFETCH finds them
        // by these names.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes"); // none: the combat file
        QTest::addColumn<QStringList>("added"); // the roster's lines after, beside "4 10 Thug"
        QTest::addColumn<int>("count"); // how many were added
        QTest::addColumn<QString>("counters"); // of Ann, as "NAME value/maximum"
        QTest::addColumn<QStringList>("said");

        // The session already has a "Thug", so the one from the file becomes "Thug 2". The two
        // lines that cannot be used are reported and do not stop the others.
        QTest::newRow("roster file") << "party.orv" << QByteArray("5 12 Ann\r\n3 8 Thug\r\n0 9 Slow\r\nx y Odd\r\n")
                                     << QStringList{"3 8 Thug 2", "5 12 Ann"} << 2 << ""
                                     << QStringList{"\"Slow\": Speed 0 is outside 1 to 12.",
                                            "\"Odd\": its Speed or Dexterity does not read."};
        // The empty bytes make the test build the file with combatFile, and the name then only
        // selects the reader.
        QTest::newRow("combat file, counters and notes")
            << "fight.orvc" << QByteArray() << QStringList{"3 8 Thug 2", "5 12 Ann"} << 2 << "STUN 20/30 Entangled 3"
            << QStringList{"\"Odd\": its Speed or Dexterity does not read."};
        // The empty STUN fields after the second name are no error; they simply bring no counter.
        QTest::newRow("CSV, commas, UTF-8")
            << "party.csv"
            << QByteArray("name,speed,dexterity,STUN,STUN max\r\nAnn,5,12,20,30\r\nZo\xC3\xAB,4,10,,\r\n")
            << QStringList{"4 10 Zo\u00EB", "5 12 Ann"} << 2 << "STUN 20/30" << QStringList{};
        // A lone \xEB is not valid UTF-8, so the file has to be read as Windows-1252. Without a
        // "STUN max" column the value serves as the maximum too, which gives 20/20.
        QTest::newRow("CSV, semicolons, Windows-1252")
            << "party.csv"
            << QByteArray("Name;Speed;Dexterity;STUN\r\nAnn;5;12;20\r\n\"Zo\xEB\";4;10;\r\nThug;4;10;\r\n")
            << QStringList{"4 10 Thug 2", "4 10 Zo\u00EB", "5 12 Ann"} << 3 << "STUN 20/20" << QStringList{};
        // "Ann,5,12" is taken for the header, so the whole file is refused and nobody is added.
        QTest::newRow("CSV, a header missing") << "party.csv" << QByteArray("Ann,5,12\r\n") << QStringList{} << 0 << ""
                                               << QStringList{"party.csv\": Its first line names no column \"name\""};
        QTest::newRow("CSV, lines that do not read")
            << "party.csv" << QByteArray("name,speed,dexterity\nAnn,five,12\nBea,13,10\nCy,5\nDov,5,256\nEd,5,10\n")
            << QStringList{"5 10 Ed"} << 1 << ""
            << QStringList{"Line 2: Speed \"five\" is not a whole number.", "Line 3: Speed 13 is outside 1 to 12.",
                   "Line 4: it has 2 fields where the first line has 3.", "Line 5: Dexterity 256 is outside 1 to 255."};
        // The bytes D0 96 are U+0416 in UTF-8, which has no place in Windows-1252. The two refused
        // lines use up no name, so the last Ann is not numbered.
        QTest::newRow("CSV, a name outside Windows-1252")
            << "party.csv" << QByteArray("name,speed,dexterity\n\xD0\x96ora,5,12\nAnn\x01,5,12\nAnn,5,12\n")
            << QStringList{"5 12 Ann"} << 1 << ""
            << QStringList{"Line 2: A roster name cannot hold \u201C\u0416\u201D.",
                   "Line 3: A roster name cannot hold control characters."};
        // A roster holds 32,767 lines and Thug takes one, which leaves 32,766; of 32,768
        // characters 2 stay out. The empty list means the roster's text is not compared, only its
        // size.
        QTest::newRow("CSV, 32,768 lines")
            << "many.csv" << manyLines(32768) << QStringList{} << 32766 << ""
            << QStringList{"The roster has room for 32,766 more; 2 characters after them left out."};
    }

    void eachFileAddsWhatReadsAndSaysTheRest()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, added);
        QFETCH(int, count);
        QFETCH(QString, counters);
        QFETCH(QStringList, said);
        QTemporaryDir dir;
        const FileName path = bytes.isEmpty() ? combatFile(dir) : bytesOf(writeFile(dir, name, bytes));
        Session session(std::make_unique<ScriptedRandom>());
        session.start(std::nullopt);
        // Stands in the roster beforehand so that a "Thug" from a file meets a name already taken.
        session.addCharacter("Thug", 4, 10);
        // The steps so far are in the history already, so the test looks at the difference only.
        const int entries = session.history()->count();

        CharacterOffer offer;
        QStringList told;
        try {
            offer = name.endsWith(".csv") ? readCharacterCsv(path) : readCharacterSource(path);
        } catch (const FileError& e) {
            // The offer stays empty after a failed read, so the steps below run as usual and add
            // nobody.
            told << e.text();
        }
        // Must come before the problems are collected, because the message about characters left
        // out is added to them here.
        keepRoom(offer, Tracker::kMaxLines - session.tracker().lineCount());
        told << offer.problems;
        const std::size_t logged = session.log().size();
        // Returns the names as given, numbers included, which the undo text is checked against
        // further down.
        const std::vector<std::string> given = session.addCharacters(offer.characters);

        QCOMPARE(static_cast<int>(given.size()), count);
        // The log names each of a few who join, and counts many.
        if (count == 0)
            QCOMPARE(session.log().size(), logged);
        else if (count <= 10)
            QCOMPARE(session.log().size(), logged + given.size());
        else
            QCOMPARE(
                session.log().back().text, words::grouped(static_cast<std::uint64_t>(count)) + " characters join.");
        QCOMPARE(session.tracker().lineCount(), 1 + count);
        if (!added.isEmpty()) {
            added << "4 10 Thug";
            // Puts the old Thug in its place among the new lines, ignoring letter case as the
            // roster does.
            added.sort(Qt::CaseInsensitive);
            QCOMPARE(rosterOf(session), added);
        }
        QCOMPARE(told.size(), said.size());
        // Only the end is compared, as a message may begin with text that differs from run to run,
        // such as the path of the temporary folder.
        for (qsizetype i = 0; i < said.size(); ++i)
            QVERIFY2(told[i].endsWith(said[i]), qPrintable(told[i]));
        if (!counters.isEmpty()) {
            // The line is looked up because its number depends on who else joined.
            const int ann = static_cast<int>(rosterOf(session).indexOf("5 12 Ann"));
            const Combatant& state = session.tracker().combat().at(ann);
            QString shown;
            for (const Counter& c : state.counters)
                shown += QStringLiteral("%1 %2/%3").arg(toQString(c.name)).arg(c.value).arg(c.maximum);
            for (const Note& note : state.notes)
                shown += QStringLiteral(" %1 %2").arg(toQString(note.text)).arg(note.phasesLeft);
            QCOMPARE(shown, counters);
        }
        // One step of the history, which takes all of them back.
        QCOMPARE(session.history()->count(), entries + (count > 0 ? 1 : 0));
        if (count == 0)
            return;
        QCOMPARE(session.history()->undoText(),
            count == 1 ? QStringLiteral("Add %1").arg(toQString(given.front()))
                       : QStringLiteral("Add %1 characters").arg(count));
        // A single undo must take back everyone who joined and leave the first Thug; the redo must
        // then bring all of them back.
        session.undo();
        QCOMPARE(rosterOf(session), QStringList{"4 10 Thug"});
        session.redo();
        QCOMPARE(session.tracker().lineCount(), 1 + count);
        if (!added.isEmpty())
            QCOMPARE(rosterOf(session), added);
    }

    void theAddedTakeTheirPlacesAmongMarkedRows()
    {
        // The merge of many keeps every old row's marks on its own row.
        Session session(std::make_unique<ScriptedRandom>());
        session.start(std::nullopt);
        for (const char* name : {"Bea", "Dov", "Fay"})
            session.addCharacter(name, 12, 10);
        // Equal to the new Cy but for letter case: the new one goes after.
        session.addCharacter("cy", 6, 10);
        session.nextPhase();
        QVERIFY(session.hold(1));
        QVERIFY(session.setCounters(2, {{"STUN", 7, 9}}));
        // Even turns add "Ed" and odd ones "Cy", 20 of each.
        std::vector<Carried> many;
        for (int i = 0; i < 40; ++i)
            many.push_back({i % 2 ? "Cy" : "Ed", 6, 10, {}, {}});
        session.addCharacters(many);
        QCOMPARE(session.tracker().lineCount(), 44);
        QCOMPARE(session.log().back().text, std::string("40 characters join."));
        QCOMPARE(rosterOf(session).indexOf("6 10 Cy"), rosterOf(session).indexOf("6 10 cy") + 1);
        // Searches the current roster at each call, since the merge moved the rows. A name that is
        // not there gives -1, which the checks on "Cy 20" and "Cy 21" use.
        const auto at = [&](const QString& name) { return static_cast<int>(rosterOf(session).indexOf(name)); };
        QVERIFY(session.tracker().combat().at(at("12 10 Dov")).holding);
        QCOMPARE(session.tracker().combat().at(at("12 10 Fay")).counters.size(), 1U);
        QVERIFY(!session.tracker().combat().at(at("12 10 Bea")).holding);
        // The first new Cy keeps the plain name and the twentieth becomes "Cy 20". The old "cy"
        // takes no number, so there is no "Cy 21".
        QVERIFY(at("6 10 Cy 20") > 0);
        QVERIFY(at("6 10 Cy 21") < 0);
        QStringList sorted = rosterOf(session);
        // A stable sort leaves "cy" and "Cy" as they stand, since they compare equal; another sort
        // might swap them and fail a correct roster.
        std::stable_sort(sorted.begin(), sorted.end(),
            [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
        QCOMPARE(rosterOf(session), sorted);
        session.undo();
        QCOMPARE(rosterOf(session), (QStringList{"12 10 Bea", "12 10 Dov", "12 10 Fay", "6 10 cy"}));
        QVERIFY(session.tracker().combat().at(1).holding);
        QCOMPARE(session.tracker().combat().at(2).counters.size(), 1U);
    }

    void exportThenImportGivesTheSameCharactersBack()
    {
        QTemporaryDir dir;
        Session session(std::make_unique<ScriptedRandom>());
        session.start(std::nullopt);
        // The three names each test the CSV format: a comma inside a field, a character beyond
        // ASCII and a leading space. The numbers 1, 12 and 255 are the limits of what the reader
        // accepts.
        session.addCharacter("Ann, the Brave", 5, 12);
        session.addCharacter("Zo\xEB", 12, 255);
        session.addCharacter(" Cy", 1, 1);
        session.setCounters(0, {{"STUN", 20, 30}, {"BODY", 10, 10}});
        // A value below zero must survive the trip as well.
        session.setCounters(2, {{"BODY", -3, 8}});
        const FileName path = bytesOf(dir.filePath("party.csv"));
        QVERIFY(!writeCharacterCsv(path, carriedCharacters(session.tracker())));

        Session other(std::make_unique<ScriptedRandom>());
        other.start(std::nullopt);
        const CharacterOffer offer = readCharacterCsv(path);
        QVERIFY(offer.problems.isEmpty());
        other.addCharacters(offer.characters);
        // This has to hold before the loop below, which compares counters by line number and so
        // needs both rosters in the same order.
        QCOMPARE(rosterOf(other), rosterOf(session));
        for (int line = 0; line < session.tracker().lineCount(); ++line)
            QCOMPARE(other.tracker().combat().at(line).counters, session.tracker().combat().at(line).counters);
    }
};

QTEST_GUILESS_MAIN(CarryTest)
#include "CarryTest.moc"
