// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

// The list of characters as comma separated values: what it reads as, and
// Export's write, fault by fault.
#include "files/CharacterCsv.h"
#include "files/Text.h"
#include "tests/support/DeviceTwin.h"
#include "tests/support/FaultyCalls.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <cstring>
#include <string>
#include <unistd.h>

namespace orvanel {
namespace {

using testing::FaultyCalls;

// Feeds byte strings to parseCharacterCsv() and compares the characters and problems it returns,
// takes the output of characterCsv() back through the parser, then reads paths that must be
// refused and fails a save's system calls one at a time. A bad row costs only itself and is told
// in the offer's problems, while a bad first line or an unreadable path throws FileError. names()
// flattens an offer into text such as "Ann:5:12|Bob:4:10", without the counters, so that a table
// row can state what it expects as one string.
std::string names(const CharacterOffer& offer)
{
    std::string all;
    for (const Carried& c : offer.characters)
        all += (all.empty() ? "" : "|") + c.name + ":" + std::to_string(c.speed) + ":" + std::to_string(c.dexterity);
    return all;
}

TEST(CharacterCsv, FieldsReadAsAListMakesThem)
{
    struct Case {
        const char* what;
        std::string bytes;
        std::string characters;
        int problems;
    };
    // Names come out as Windows-1252 whichever way they went in: the UTF-8 bytes C3 AB become the
    // single byte EB, and a lone EB, which is not valid UTF-8, is kept as it is. D0 96 is valid
    // UTF-8 for a letter Windows-1252 lacks, so that row is refused.
    const Case cases[] = {
        {"commas, CR LF", "name,speed,dexterity\r\nAnn,5,12\r\nBob,4,10\r\n", "Ann:5:12|Bob:4:10", 0},
        {"semicolons, LF, no last line end", "name;speed;dexterity\nAnn;5;12\nBob;4;10", "Ann:5:12|Bob:4:10", 0},
        {"lone CR", "name,speed,dexterity\rAnn,5,12\r", "Ann:5:12", 0},
        {"columns in any order and case", "Dexterity, SPEED ,Name\n12,5,Ann\n", "Ann:5:12", 0},
        {"byte order mark", "\xEF\xBB\xBFname,speed,dexterity\nAnn,5,12\n", "Ann:5:12", 0},
        {"quotes hold the separator and a quote", "name,speed,dexterity\n\"Ann, \"\"the\"\" Brave\",5,12\n",
            "Ann, \"the\" Brave:5:12", 0},
        {"a line end in quotes is no name's", "name,speed,dexterity\n\"Ann\nBrave\",5,12\nBob,4,10\n", "Bob:4:10", 1},
        {"a name keeps its spaces", "name,speed,dexterity\n\" Ann \",5,12\n", " Ann :5:12", 0},
        {"numbers may be padded", "name,speed,dexterity\nAnn, 5 , 12\n", "Ann:5:12", 0},
        {"blank lines and empty fields past the columns", "name,speed,dexterity\n\nAnn,5,12,,\n,,\n", "Ann:5:12", 0},
        {"semicolons in a comma list are a name's", "name,speed,dexterity\nA;B,5,12\n", "A;B:5:12", 0},
        {"UTF-8 to Windows-1252", "name,speed,dexterity\nZo\xC3\xAB \xE2\x82\xAC,5,12\n", "Zo\xEB \x80:5:12", 0},
        {"not UTF-8: Windows-1252", "name,speed,dexterity\nZo\xEB \x80,5,12\n", "Zo\xEB \x80:5:12", 0},
        {"too few fields", "name,speed,dexterity\nAnn,5\nBob,4,10\n", "Bob:4:10", 1},
        {"too many fields", "name,speed,dexterity\nAnn,5,12,7\n", "", 1},
        {"Speed not a number", "name,speed,dexterity\nAnn,5x,12\n", "", 1},
        {"an empty Dexterity", "name,speed,dexterity\nAnn,5,\n", "", 1},
        {"a name with a tab", "name,speed,dexterity\nA\tnn,5,12\n", "", 1},
        {"a name outside Windows-1252", "name,speed,dexterity\n\xD0\x96,5,12\n", "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CharacterOffer offer = parseCharacterCsv(c.bytes, "list.csv");
        EXPECT_EQ(names(offer), c.characters);
        EXPECT_EQ(offer.problems.size(), c.problems) << offer.problems.join(u'/').toStdString();
    }
}

TEST(CharacterCsv, CountersAndTheirMaxima)
{
    // Ann's STUN has a "stun max" column, matched without regard to case, and gets 20 of 30. BODY
    // has none, so its maximum is the value itself, 10 of 10. Bob's empty STUN fields give him no
    // STUN counter at all, and Cy's 100000 drops his whole row, which leaves two characters.
    const CharacterOffer offer = parseCharacterCsv(
        "name,speed,dexterity,STUN,stun max,BODY\nAnn,5,12,20,30,10\nBob,4,10,,,-3\nCy,4,10,100000,,\n", "l.csv");
    ASSERT_EQ(offer.characters.size(), 2U);
    EXPECT_EQ(offer.characters[0].counters, (std::vector<Counter>{{"STUN", 20, 30}, {"BODY", 10, 10}}));
    EXPECT_EQ(offer.characters[1].counters, (std::vector<Counter>{{"BODY", -3, -3}}));
    ASSERT_EQ(offer.problems.size(), 1);
    EXPECT_EQ(offer.problems[0].toStdString(), "Line 4: STUN 100000 is past 99999.");
}

TEST(CharacterCsv, AFirstLineThatNamesNoListIsRefusedWhole)
{
    struct Case {
        std::string bytes;
        std::string said;
    };
    // The second row is a list without a header: its first character is taken for the column names
    // and the search for "name" fails. In the last row "END max" is a maximum with no counter to
    // belong to.
    const Case cases[] = {
        {"", "names no column \"name\""},
        {"Ann,5,12\nBob,4,10\n", "names no column \"name\""},
        {"name,dexterity\nAnn,12\n", "names no column \"speed\""},
        {"name,speed,dexterity,name\n", "names the column \"name\" twice"},
        {"name,speed,dexterity,A very long counter\n", "The column \"A very long counter\" cannot name"},
        {"name,speed,dexterity,END max\n", "The column \"END max\" has no column \"END\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        try {
            parseCharacterCsv(c.bytes, "list.csv");
            // ADD_FAILURE() notes the failure without leaving the test, so the rows after this one
            // still run.
            ADD_FAILURE() << "read";
        } catch (const FileError& e) {
            EXPECT_NE(e.text().toStdString().find(c.said), std::string::npos) << e.text().toStdString();
            EXPECT_NE(e.text().toStdString().find("list.csv"), std::string::npos);
        }
    }
}

TEST(CharacterCsv, WhatIsWrittenReadsBackTheSame)
{
    // Each name strains the writer differently: a comma with quotes, a leading space with bytes
    // outside ASCII, nothing at all, and the other separator. The unnamed character must not be
    // mistaken for a blank line, which the parser skips.
    const std::vector<Carried> characters = {
        {"Ann, \"the\" Brave", 5, 12, {{"STUN", 20, 30}, {"BODY", 10, 10}}, {}},
        {" Zo\xEB \x80", 12, 255, {{"BODY", -3, 8}}, {}},
        {"", 1, 1, {}, {}},
        {"A;B", 3, 7, {{"END", 0, 40}}, {}},
    };
    const std::string bytes = characterCsv(characters);
    // The counter columns are the union over all characters, in the order first met: STUN and BODY
    // from the first character, END from the last. A character without one of them must still come
    // back without it, not with a counter at 0.
    EXPECT_EQ(bytes.substr(0, bytes.find("\r\n")), "name,speed,dexterity,STUN,STUN max,BODY,BODY max,END,END max");
    const CharacterOffer back = parseCharacterCsv(bytes, "back.csv");
    EXPECT_TRUE(back.problems.isEmpty()) << back.problems.join(u'/').toStdString();
    EXPECT_EQ(back.characters, characters);
}

TEST(CharacterCsv, AReadIsBoundedAndNeverBlocks)
{
    QTemporaryDir dir;
    const std::string folder = testing::bytesOf(dir.path());
    // A pipe with no writer, a folder, nothing there.
    const std::string pipe = folder + "/pipe.csv";
    // Opening a pipe for reading normally waits until someone opens it for writing. Nobody does
    // here, so a read that opened it that way would hang the test instead of failing it.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    for (const std::string& path : {pipe, folder, folder + "/none.csv"})
        EXPECT_THROW(readCharacterCsv(path), FileError) << path;
    // One byte past the bound, refused before a byte is read.
    const std::string large = folder + "/large.csv";
    {
        QFile file(dir.filePath("large.csv"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(static_cast<qint64>(kMaxCsvBytes) + 1));
    }
    // Made only now, so that the calls counted below belong to the read of the large file and not
    // to the three paths before it.
    FaultyCalls calls;
    try {
        readCharacterCsv(large);
        ADD_FAILURE() << "read";
    } catch (const FileError& e) {
        EXPECT_NE(e.text().toStdString().find("too large"), std::string::npos);
    }
    EXPECT_EQ(std::count(calls.calls.begin(), calls.calls.end(), "read"), 0);
}

TEST(CharacterCsv, NoFaultOnExportCostsTheOldFile)
{
    QTemporaryDir dir;
    const std::string target = testing::bytesOf(dir.filePath("party.csv"));
    const std::string old = "name,speed,dexterity\r\nOld,1,1\r\n";
    const std::vector<Carried> characters = {{"Ann", 5, 12, {{"STUN", 20, 30}}, {}}, {"Bob", 4, 10, {}, {}}};
    const std::string written = characterCsv(characters);
    // Puts the old list back, since a save that succeeds, or only warns, leaves the new one in its
    // place.
    const auto put = [&] {
        QFile file(dir.filePath("party.csv"));
        if (!file.open(QIODevice::WriteOnly) || file.write(old.data(), static_cast<qint64>(old.size())) < 0)
            FAIL();
    };
    put();
    FaultyCalls calls;
    ASSERT_FALSE(writeCharacterCsv(target, characters));
    EXPECT_EQ(testing::readAll(target), written);
    // A copy of the calls an undisturbed save makes, taken before reset() is used. Its length sets
    // how many points the loop below tries, and its names label them.
    const std::vector<std::string> clean = calls.calls;
    int failed = 0;
    for (std::size_t n = 0; n < clean.size(); ++n) {
        put();
        // The reset comes after put() and before the fault is armed, so that failAt counts from
        // the first call of the save itself: 0 is its first call.
        calls.reset();
        calls.failAt = static_cast<int>(n);
        std::string said;
        try {
            // A fault is told in one of two ways: a returned warning when the new list is already
            // in place, or a FileError when the save failed. Both texts go into said, but only the
            // second counts as failed.
            if (auto warning = writeCharacterCsv(target, characters))
                said = warning->text().toStdString();
        } catch (const FileError& e) {
            said = e.text().toStdString();
            ++failed;
        }
        SCOPED_TRACE(clean[n]);
        const std::string now = testing::readAll(target);
        // The old list, or the new one whole with a word that the folder
        // did not sync; never a part, never a fault unsaid.
        EXPECT_TRUE(now == old || now == written);
        // Only a fault that really struck has to be told, and then with the system's own text for
        // EIO.
        if (calls.fired) {
            EXPECT_NE(said.find(std::strerror(EIO)), std::string::npos) << said;
        }
        // Hidden files are listed too, so a temporary file left beside the target would show up
        // here.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"party.csv"});
    }
    // Guards the sweep itself: if the faults stopped reaching the save, the checks above would
    // pass without having tested anything.
    EXPECT_GT(failed, 3);
}

} // namespace
} // namespace orvanel
