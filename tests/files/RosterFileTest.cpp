// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "files/RosterFile.h"
#include "core/Failure.h"
#include "core/Tracker.h"
#include "files/CommandLine.h"
#include "files/LineSplitter.h"
#include "tests/support/ScriptedRandom.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <csignal>
#include <fstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace orvanel {
namespace {

using ::testing::HasSubstr;
using ::testing::ThrowsMessage;

using testing::ScriptedRandom;
using Lines = std::vector<std::string>;

// Checks the roster file code from bytes to lines and back, then the names and arguments that lead
// to it. A table of byte strings runs twice, through splitRosterBytes at one go and through
// LineSplitter in chunks, and both must give the same lines and the same shortRead flags. The
// fixture then drives a started Tracker through save and load in a temporary folder, with failing
// reads and saves among them. The last tests need no file: they compare results of rosterFileName,
// rosterArgument and requestOf.
struct Split {
    std::string name;
    std::string bytes;
    Lines lines;
    // What the lines leave out of the bytes: a Load says so.
    std::uint8_t shortRead = ReadWhole;
};

class ReadingRules : public ::testing::TestWithParam<Split> { };

TEST_P(ReadingRules, SplitTheBytesIntoLines)
{
    // Starts with all bits set, so a split that forgets to write its result shows up instead of
    // passing for a whole read.
    std::uint8_t shortRead = 0xFF;
    EXPECT_EQ(splitRosterBytes(GetParam().bytes, &shortRead), GetParam().lines);
    // The flags are a std::uint8_t, which GoogleTest would print as a character; int makes a
    // failure readable.
    EXPECT_EQ(int{shortRead}, int{GetParam().shortRead});
}

TEST_P(ReadingRules, GiveTheSameLinesWhateverTheChunks)
{
    // Small chunks move the boundary through the line ends. In "5 10 Ash\r\n" a chunk of 3 ends
    // right after the CR, so the LF arrives alone and must still belong to that line end.
    for (const std::size_t chunk : {1U, 2U, 3U, 7U}) {
        LineSplitter splitter;
        Lines lines;
        const std::string& bytes = GetParam().bytes;
        for (std::size_t i = 0; i < bytes.size(); i += chunk)
            splitter.feed(std::string_view(bytes).substr(i, chunk), lines);
        // A last line without an end, such as "2 20 Dov" in LoneCrNoFinalEnd, is known to be
        // complete only here. The flags are read after this call for the same reason.
        splitter.finish(lines);
        EXPECT_EQ(lines, GetParam().lines) << "chunks of " << chunk;
        EXPECT_EQ(int{splitter.shortRead()}, int{GetParam().shortRead}) << "chunks of " << chunk;
    }
}

// 45 characters more than the 255 a line keeps, so used whole it must be cut.
const std::string k300(300, 'x');

// CR, with or without an LF after it, ends a line: "a\r\r\nb" gives "a", "" and "b". An LF
// elsewhere is an ordinary character, and MergedLines is expected in the row whose only line
// breaks are LFs. Ctrl-Z ends the data, but EndOfData is expected only where bytes follow it.
// Flags combine, as in CutAndCtrlZ. The literals are broken after \x1a because a hex escape takes
// every hex digit that follows, so "\x1a" and "5" in one literal would be read as a single number.
INSTANTIATE_TEST_SUITE_P(Files, ReadingRules,
    ::testing::Values(
        Split{"ThreeLines", "12 14 Bea\r\n2 20 Dov\r\n5 10 Ash\r\n", {"12 14 Bea", "2 20 Dov", "5 10 Ash"}},
        Split{"LoneCrNoFinalEnd", "12 14 Bea\r2 20 Dov", {"12 14 Bea", "2 20 Dov"}},
        Split{"CtrlZAfterLastLine", "5 10 Ash\r\n\x1a", {"5 10 Ash"}},
        Split{"BytesAfterTheCtrlZ", "5 10 Ash\r\n\x1a\r\n", {"5 10 Ash"}, EndOfData},
        Split{"CtrlZInsideALine",
            "5 10 Ash\x1a"
            "7 3 Bob\r\n",
            {"5 10 Ash"}, EndOfData},
        Split{"StartsWithCtrlZ",
            "\x1a"
            "5 10 Ash\r\n",
            {}, EndOfData},
        Split{"LongLineIsCut", k300 + "\r\n7 3 Bob\r\n", {k300.substr(0, 255), "7 3 Bob"}, CutLine},
        Split{"LineOf255IsWhole", k300.substr(0, 255) + "\r\n", {k300.substr(0, 255)}},
        Split{"LongLastLineIsCut", k300, {k300.substr(0, 255)}, CutLine},
        Split{"LfInACutLine", k300 + "\n7\r\n", {k300.substr(0, 255)}, CutLine},
        Split{"CutAndCtrlZ",
            k300
                + "\r\n\x1a"
                  "7",
            {k300.substr(0, 255)}, CutLine | EndOfData},
        Split{"TwoLineEndsInARow", "5 10 Ash\r\n\r\n7 3 Bob\r\n", {"5 10 Ash", "", "7 3 Bob"}},
        Split{"LineEndFirst", "\r\n5 10 Ash", {"", "5 10 Ash"}},
        Split{"LfIsOrdinary", "5 10 Ash\n7 3 Bob\n", {"5 10 Ash\n7 3 Bob\n"}, MergedLines},
        Split{"LfFirst", "\n5 10 Ash\r\n", {"\n5 10 Ash"}},
        Split{"LfInsideALineOfCrLfs", "12 14 Be\na\r\n2 20 Dov\r\n", {"12 14 Be\na", "2 20 Dov"}},
        Split{"CrCrLf", "a\r\r\nb", {"a", "", "b"}}, Split{"LfCr", "a\n\rb", {"a\n", "b"}}, Split{"Empty", "", {}},
        Split{"OnlyCrLf", "\r\n", {""}}),
    [](const auto& row) { return row.param.name; });

// With no CR there is no line end: 40 times 8 bytes make one line of 320 characters, of which the
// first 255 stay.
TEST(ReadingRules, LfOnlyFileIsOneLineOfItsFirst255Characters)
{
    std::string bytes;
    for (int i = 0; i < 40; ++i)
        bytes += "7 3 Bob\n";
    const Lines lines = splitRosterBytes(bytes);
    ASSERT_EQ(lines.size(), 1U);
    EXPECT_EQ(lines[0], bytes.substr(0, 255));
}

class RosterFileTest : public ::testing::Test {
protected:
    // The tracker is started before any test body runs, with a scripted source of random numbers
    // in place of a real one.
    RosterFileTest()
        : tracker_(std::make_unique<ScriptedRandom>())
    {
        tracker_.startTracker();
    }

    FileName path(const std::string& name) const { return QFile::encodeName(dir_.path()).toStdString() + "/" + name; }

    static QByteArray read(const FileName& path)
    {
        // Binary mode matters where text mode translates line ends, since the tests compare CR LF
        // byte for byte.
        std::ifstream file(path, std::ios::binary);
        // EXPECT and not ASSERT, because ASSERT returns without a value and this function must
        // return one.
        EXPECT_TRUE(file.is_open()) << path;
        return QByteArray::fromStdString(std::string(std::istreambuf_iterator<char>(file), {}));
    }

    static void write(const FileName& path, const QByteArray& bytes)
    {
        std::ofstream file(path, std::ios::binary);
        ASSERT_TRUE(file.write(bytes.constData(), bytes.size()));
    }

    // The folder and what the tests put in it are removed when the fixture is destroyed.
    QTemporaryDir dir_;
    Tracker tracker_;
};

TEST_F(RosterFileTest, SaveWritesEachLineWithCrLfInRosterOrder)
{
    tracker_.addLine("2 20 Dov");
    tracker_.addLine("12 14 Bea");
    tracker_.addLine("5 10 Ash");
    // A false result means there was nothing to report; a save that cannot be done throws
    // FileError instead.
    EXPECT_FALSE(saveRosterFile(tracker_, path("r.orv")));
    // The order is that of the text, not of the numbers: "12" comes before "2" because '1' sorts
    // before '2'.
    EXPECT_EQ(read(path("r.orv")), QByteArray("12 14 Bea\r\n2 20 Dov\r\n5 10 Ash\r\n"));
    // 9 + 2 bytes for Bea, and 8 + 2 each for Dov and Ash, make 31; nothing follows the last CR
    // LF.
    EXPECT_EQ(read(path("r.orv")).size(), 31);

    // An in-place edit leaves the roster out of order; it is saved so, and
    // loading sorts it again.
    tracker_.deleteLine(0);
    tracker_.insertLine(0, "8 14 Bea");
    EXPECT_FALSE(saveRosterFile(tracker_, path("r.orv")));
    EXPECT_EQ(read(path("r.orv")), QByteArray("8 14 Bea\r\n2 20 Dov\r\n5 10 Ash\r\n"));
    EXPECT_FALSE(loadRosterFile(tracker_, path("r.orv")));
    // "8 14 Bea" was saved first but sorts last, as '8' comes after '2' and '5'.
    EXPECT_EQ(tracker_.roster().lines(), (Lines{"2 20 Dov", "5 10 Ash", "8 14 Bea"}));

    tracker_.clearLines();
    EXPECT_FALSE(saveRosterFile(tracker_, path("r.orv")));
    EXPECT_EQ(read(path("r.orv")).size(), 0);
    // Gives the load something to clear: an empty file must replace the roster, not leave it
    // standing.
    tracker_.addLine("1 1 x");
    EXPECT_FALSE(loadRosterFile(tracker_, path("r.orv")));
    EXPECT_EQ(tracker_.lineCount(), 0);
}

TEST_F(RosterFileTest, EveryByteSurvivesSaveAndLoad)
{
    Lines lines;
    // Four lines of 64 byte values each; the first has 62, without CR and Ctrl-Z.
    for (int start = 0; start < 256; start += 64) {
        std::string line;
        for (int b = start; b < start + 64; ++b) {
            if (b != '\r' && b != 0x1a)
                line += static_cast<char>(b);
        }
        lines.push_back(line);
    }
    // CR and Ctrl-Z are line and data ends, so they travel at the end of a line
    // only as what they are; every other byte must come back unchanged.
    // An LF comes back inside its line, and a file Save wrote reads whole:
    // its lines end in CR LF.
    tracker_.addLines(lines);
    // Taken from the roster and not from the list above, so that the comparison uses the order the
    // roster itself keeps.
    const Lines saved = tracker_.roster().lines();
    EXPECT_FALSE(saveRosterFile(tracker_, path("bytes.orv")));
    EXPECT_FALSE(loadRosterFile(tracker_, path("bytes.orv")));
    EXPECT_EQ(tracker_.roster().lines(), saved);
}

TEST_F(RosterFileTest, MissingFileGivesAnEmptyRosterWithoutComplaint)
{
    tracker_.addLine("1 1 x");
    EXPECT_FALSE(loadRosterFile(tracker_, path("nothing here.orv")));
    EXPECT_EQ(tracker_.lineCount(), 0);
    // The load has just emptied the roster, so a line is needed again to show that a save creates
    // the missing file.
    tracker_.addLine("1 1 x");
    EXPECT_FALSE(saveRosterFile(tracker_, path("nothing here.orv")));
    EXPECT_EQ(read(path("nothing here.orv")), QByteArray("1 1 x\r\n"));
}

TEST_F(RosterFileTest, ReadFailingPartWayKeepsWhatWasRead)
{
    // A source that hands out its bytes, then fails.
    std::string bytes = "5 10 Ash\r\n7 3 Bo";
    // Behaves like POSIX read: it returns the number of bytes copied, or -1 with errno set. It
    // never returns 0, so the loader meets an error and not an end of file.
    const auto read = [&bytes](char* buffer, std::size_t size) -> ssize_t {
        if (bytes.empty()) {
            errno = EIO;
            return -1;
        }
        // Copies at most size bytes; the erase after it keeps the rest for the next call, whatever
        // buffer size the loader uses.
        const std::size_t n = bytes.copy(buffer, size);
        bytes.erase(0, n);
        return static_cast<ssize_t>(n);
    };
    const auto failure = loadRosterFrom(tracker_, read, "/tmp/broken.orv");
    ASSERT_TRUE(failure);
    // The name serves the message only, since the bytes come from the lambda.
    EXPECT_TRUE(failure->text().contains("/tmp/broken.orv"));
    EXPECT_TRUE(failure->text().contains("Input/output error"));
    // "7 3 Bo" had no line end when the read failed, and is still kept as a line.
    EXPECT_EQ(tracker_.roster().lines(), (Lines{"5 10 Ash", "7 3 Bo"}));
}

TEST_F(RosterFileTest, FailedSaveLeavesTheOldFileAsItWas)
{
    write(path("keep.orv"), "12 14 Bea\r\n");
    // Group read without read for others is unlike the usual 0644 or 0600 of a new file, so the
    // check at the end can tell kept permissions from default ones.
    chmod(path("keep.orv").c_str(), 0640);
    tracker_.addLine("1 1 new");

    EXPECT_THROW((void)saveRosterFile(tracker_, path("no such dir/keep.orv")), FileError);
    QDir(dir_.path()).mkdir("adir.orv");
    // A folder stands where the file should go: the save must name it in the error and leave it a
    // folder.
    EXPECT_THAT([&] { (void)saveRosterFile(tracker_, path("adir.orv")); },
        ThrowsMessage<FileError>(HasSubstr(path("adir.orv"))));
    EXPECT_TRUE(QFileInfo(QFile::decodeName(path("adir.orv").c_str())).isDir());

    // A good save keeps the file's permissions.
    EXPECT_FALSE(saveRosterFile(tracker_, path("keep.orv")));
    EXPECT_EQ(read(path("keep.orv")), QByteArray("1 1 new\r\n"));
    struct stat info { };
    ASSERT_EQ(stat(path("keep.orv").c_str(), &info), 0);
    // The mask drops the file type bits that st_mode also carries.
    EXPECT_EQ(info.st_mode & 0777, 0640U);
}

TEST_F(RosterFileTest, SaveThatRunsOutOfSpaceLeavesTheOldFileByteForByte)
{
    const QByteArray old = "12 14 Bea\r\n2 20 Dov\r\n";
    write(path("full.orv"), old);
    std::vector<std::string> lines;
    // Each line takes at least 45 bytes with its CR LF, so the roster needs 90,000 or more, far
    // above the limit of 4096 set below.
    for (int i = 0; i < 2000; ++i)
        lines.push_back("5 10 a name long enough to fill the space " + std::to_string(i));
    tracker_.addLines(lines);

    // The file size limit stands in for a full disk; root ignores
    // permission bits, not this.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // By default this signal kills the process that passes the limit; ignored, it lets the
        // write fail with an error the save can report.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        // Set in the child alone, because a lowered hard limit could not be raised again for the
        // tests that follow.
        setrlimit(RLIMIT_FSIZE, &limit);
        try {
            EXPECT_FALSE(saveRosterFile(tracker_, path("full.orv")));
        } catch (const FileError&) {
            // _exit skips the destructors. A normal way out would let the child's copy of the
            // fixture remove the folder the parent is about to inspect.
            _exit(0);
        }
        // Reached when the save throws no FileError. The parent sees only the exit status, as an
        // expectation failing in the child is not recorded in the parent.
        _exit(1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the save did not report the failure";
    EXPECT_EQ(read(path("full.orv")), old);
    // Nothing left behind beside it.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), QStringList{"full.orv"});
}

TEST(RosterFileName, ReplacesTheExtension)
{
    // Only a dot in the last part of the path starts an extension, so GAME.DIR stays whole, and of
    // several dots the last one counts. Off Windows a backslash is an ordinary character, so in
    // the last row the dot after GAME is the last one and everything behind it is replaced.
    const std::pair<const char*, const char*> cases[] = {
        {"ROSTER.TXT", "ROSTER.orv"},
        {"ROSTER", "ROSTER.orv"},
        {"ROSTER.", "ROSTER.orv"},
        {"A.B.C", "A.B.orv"},
        {"/home/gm/GAME.DIR/ROSTER", "/home/gm/GAME.DIR/ROSTER.orv"},
        {"/home/gm/GAME.DIR/ROSTER.txt", "/home/gm/GAME.DIR/ROSTER.orv"},
        {"/home/gm/.hidden", "/home/gm/.orv"},
        {"roster.ORV", "roster.orv"},
#ifdef Q_OS_WIN
        {"C:\\GAME.DIR\\ROSTER", "C:\\GAME.DIR\\ROSTER.orv"},
        {"C:ROSTER", "C:ROSTER.orv"},
#else
        {"C:\\GAME.DIR\\ROSTER", "C:\\GAME.orv"},
#endif
    };
    for (const auto& [chosen, written] : cases)
        EXPECT_EQ(rosterFileName(chosen), written) << chosen;
}

TEST(RosterArgument, OnlyASingleArgumentNamesARoster)
{
    // The list is the whole command line with the program's name first, so this one has no
    // argument.
    EXPECT_FALSE(rosterArgument({"orvanel"}));
    EXPECT_EQ(rosterArgument({"orvanel", "/home/gm/my roster.orv"}), FileName("/home/gm/my roster.orv"));
    // Bytes, whatever they are: this name is no UTF-8.
    EXPECT_EQ(rosterArgument({"orvanel", "caf\xE9.orv"}), FileName("caf\xE9.orv"));
    // Two names give no roster at all, rather than the first of them.
    EXPECT_FALSE(rosterArgument({"orvanel", "a.orv", "b.orv"}));
    // A lone dash name is a roster's too; after "--" anything is.
    EXPECT_EQ(rosterArgument({"orvanel", "-x.orv"}), FileName("-x.orv"));
    EXPECT_EQ(rosterArgument({"orvanel", "--", "--help"}), FileName("--help"));
    EXPECT_EQ(rosterArgument({"orvanel", "--", "-x.orv"}), FileName("-x.orv"));
    EXPECT_FALSE(rosterArgument({"orvanel", "--help"}));
    EXPECT_FALSE(rosterArgument({"orvanel", "--version"}));
}

TEST(RequestOf, HelpAndVersionAloneAreAnsweredOnTheTerminal)
{
    EXPECT_EQ(requestOf({"orvanel", "--help"}), CommandLineRequest::Help);
    EXPECT_EQ(requestOf({"orvanel", "-h"}), CommandLineRequest::Help);
    EXPECT_EQ(requestOf({"orvanel", "--version"}), CommandLineRequest::Version);
    EXPECT_EQ(requestOf({"orvanel", "-v"}), CommandLineRequest::Version);
    EXPECT_EQ(requestOf({"orvanel", "r.orv"}), CommandLineRequest::Run);
    // After "--" the word is a roster name, in step with what rosterArgument returns for the same
    // list.
    EXPECT_EQ(requestOf({"orvanel", "--", "--help"}), CommandLineRequest::Run);
    EXPECT_EQ(requestOf({"orvanel"}), CommandLineRequest::Run);
}

} // namespace
} // namespace orvanel
