// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

// The Load and Save commands over roster files: what a Load replaces, keeps
// and tells, the names that are no roster file, and the name a Save writes.
#include "core/Failure.h"
#include "core/Tracker.h"
#include "files/RosterFile.h"
#include "session/RosterEdits.h"
#include "tests/support/DeviceTwin.h"
#include "tests/support/FaultyCalls.h"
#include "tests/support/ScriptedRandom.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace orvanel {
namespace {

using ::testing::HasSubstr;
using ::testing::ThrowsMessage;

using testing::FaultyCalls;
using testing::ScriptedRandom;
using Lines = std::vector<std::string>;

void writeAll(const FileName& path, const std::string& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A started tracker and a folder of its own.
class RosterFileTest : public ::testing::Test {
protected:
    RosterFileTest()
        : tracker_(std::make_unique<ScriptedRandom>())
    {
        tracker_.startTracker();
    }

    FileName path(const std::string& name) const { return QFile::encodeName(dir_.path()).toStdString() + "/" + name; }

    static void write(const FileName& path, const QByteArray& bytes)
    {
        std::ofstream file(path, std::ios::binary);
        ASSERT_TRUE(file.write(bytes.constData(), bytes.size()));
    }

    QTemporaryDir dir_;
    Tracker tracker_;
};

TEST_F(RosterFileTest, LoadingADirectoryFailsAndKeepsTheRoster)
{
    tracker_.addLine("12 14 Bea");
    tracker_.recompute();
    QDir(dir_.path()).mkdir("sub");
    EXPECT_THAT([&] { loadCommand(tracker_, path("sub")); },
        ThrowsMessage<FileError>(HasSubstr(path("sub") + "\": Is a directory")));
    EXPECT_EQ(tracker_.roster().lines(), Lines{"12 14 Bea"});
    EXPECT_EQ(tracker_.shownOrder(), Order{"Bea"});
    EXPECT_TRUE(tracker_.previousOrder().empty()); // no recompute
}

TEST_F(RosterFileTest, TooManyLinesLoadsWhatFitsRecomputesAndSaysHowManyWereLeftOut)
{
    QByteArray bytes;
    for (int i = 0; i < 40000; ++i)
        bytes += "12 5 n" + QByteArray::number(i) + "\r\n";
    // A last line without its line end is counted too.
    bytes += "12 5 last";
    write(path("big.orv"), bytes);
    tracker_.addLine("12 9 Old");
    tracker_.recompute();
    const LoadOutcome outcome = loadCommand(tracker_, path("big.orv"));
    EXPECT_TRUE(outcome.replaced);
    EXPECT_FALSE(outcome.whole);
    EXPECT_THAT([&] { outcome.raiseFailure(); },
        ThrowsMessage<FileError>(
            "Unable to insert a line. Only the first 32,767 of 40,001 lines of big.orv were loaded"));
    EXPECT_EQ(tracker_.lineCount(), Tracker::kMaxLines);
    // The order is the loaded roster's: the old character is gone from it.
    EXPECT_EQ(tracker_.shownOrder().size(), static_cast<std::size_t>(Tracker::kMaxLines));
    EXPECT_EQ(std::count(tracker_.shownOrder().begin(), tracker_.shownOrder().end(), "Old"), 0);
}

TEST_F(RosterFileTest, AWholeReadIsToldAsWhole)
{
    write(path("r.orv"), "12 14 Bea\r\n");
    const LoadOutcome outcome = loadCommand(tracker_, path("r.orv"));
    EXPECT_TRUE(outcome.replaced && outcome.whole && !outcome.failure);
    const LoadOutcome cancelled = loadCommand(tracker_, std::nullopt);
    EXPECT_FALSE(cancelled.replaced || cancelled.whole || cancelled.failure);
}

TEST_F(RosterFileTest, LoadCommandRecomputesAlsoWhenCancelled)
{
    tracker_.addLine("12 14 Bea");
    tracker_.recompute();
    loadCommand(tracker_, std::nullopt);
    EXPECT_EQ(tracker_.roster().lines(), Lines{"12 14 Bea"});
    EXPECT_EQ(tracker_.previousOrder(), Order{"Bea"});
    EXPECT_FALSE(saveCommand(tracker_, std::nullopt));
    EXPECT_TRUE(QDir(dir_.path()).isEmpty());
}

TEST_F(RosterFileTest, SaveCommandWritesTheOrvName)
{
    tracker_.addLine("1 1 x");
    EXPECT_FALSE(saveCommand(tracker_, path("ROSTER.TXT")));
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), QStringList{"ROSTER.orv"});
}

// An unstarted tracker and a folder of its own.
class RosterFaultsTest : public ::testing::Test {
protected:
    RosterFaultsTest()
        : tracker_(std::make_unique<ScriptedRandom>())
    { }

    FileName path(const std::string& name) const { return QFile::encodeName(dir_.path()).toStdString() + "/" + name; }

    QTemporaryDir dir_;
    Tracker tracker_;
};

struct HostileName {
    const char* name;
    std::function<FileName(const FileName& folder)> make; // makes it, gives the name to load
    const char* message; // what the error box says of it; empty: none
};

class HostileNames : public RosterFaultsTest, public ::testing::WithParamInterface<HostileName> { };

// Each returns at once and shows why, keeping the roster and the order
// shown; only a name that is not there starts a new roster, silently.
TEST_P(HostileNames, LoadTellsWhyAndKeepsTheRoster)
{
    tracker_.addLine("12 14 Bea");
    tracker_.recompute();
    const FileName name = GetParam().make(QFile::encodeName(dir_.path()).toStdString());
    const std::string message = GetParam().message;
    if (message.empty()) {
        loadCommand(tracker_, name);
        EXPECT_EQ(tracker_.lineCount(), 0);
        return;
    }
    EXPECT_THAT([&] { loadCommand(tracker_, name); },
        ThrowsMessage<FileError>(HasSubstr("Unable to open the roster file \"" + name + "\": " + message)));
    EXPECT_EQ(tracker_.roster().lines(), std::vector<std::string>{"12 14 Bea"});
    EXPECT_EQ(tracker_.shownOrder(), Order{"Bea"});
    EXPECT_TRUE(tracker_.previousOrder().empty()); // not recomputed
}

INSTANTIATE_TEST_SUITE_P(Names, HostileNames,
    ::testing::Values(HostileName{"PipeWithNoWriter",
                          [](const FileName& d) {
                              mkfifo((d + "/pipe.orv").c_str(), 0600);
                              return d + "/pipe.orv";
                          },
                          "It is not a regular file"},
        HostileName{"Device",
            [](const FileName& d) {
                // A twin of /dev/zero in the test's own folder.
                (void)testing::makeDeviceTwin(d + "/zero.orv");
                return d + "/zero.orv";
            },
            "It is not a regular file"},
        HostileName{"Folder", [](const FileName& d) { return d; }, "Is a directory"},
        HostileName{"SymlinkLoop",
            [](const FileName& d) {
                symlink("b.orv", (d + "/a.orv").c_str());
                symlink("a.orv", (d + "/b.orv").c_str());
                return d + "/a.orv";
            },
            "Too many levels of symbolic links"},
        HostileName{"PathThroughAFile",
            [](const FileName& d) {
                writeAll(d + "/roster.orv", "1 1 x\r\n");
                return d + "/roster.orv/x.orv";
            },
            "Not a directory"},
        HostileName{"NameTooLong", [](const FileName& d) { return d + "/" + std::string(300, 'n') + ".orv"; },
            "File name too long"},
        HostileName{"Missing", [](const FileName& d) { return d + "/nothing.orv"; }, ""}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(RosterFaultsTest, ANameThatIsNoUtf8IsOpenedByItsBytes)
{
    const FileName name = path("caf\xE9.orv");
    writeAll(name, "12 14 Bea\r\n");
    EXPECT_FALSE(loadRosterFile(tracker_, name));
    EXPECT_EQ(tracker_.lineCount(), 1);
    // Messages show it readably, with the byte that does not decode replaced.
    EXPECT_TRUE(displayName(name).endsWith(QStringLiteral("caf\uFFFD.orv"))) << displayName(name).toStdString();
    // A dialog's text holding that replacement stands for no file: an error,
    // never an empty new roster.
    EXPECT_FALSE(fileNameOf(displayName(name)));
    EXPECT_THAT([&] { dialogFileName(displayName(name), FileUse::Load); },
        ThrowsMessage<FileError>(HasSubstr("cannot be given to the system")));
    unlink(name.c_str()); // the temporary folder cannot name it to remove it
}

TEST_F(RosterFaultsTest, AFileLargerThanARosterIsRefusedBeforeItIsRead)
{
    // 20 GB of nothing, as the system reports its size.
    const FileName name = path("huge.orv");
    const int fd = open(name.c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, 20'000'000'000), 0);
    close(fd);
    tracker_.addLine("12 14 Bea");
    tracker_.recompute();
    FaultyCalls calls;
    EXPECT_THAT([&] { loadCommand(tracker_, name); },
        ThrowsMessage<FileError>("Unable to open the roster file \"" + name + "\": It is too large to be a roster"));
    EXPECT_EQ(tracker_.roster().lines(), std::vector<std::string>{"12 14 Bea"});
    EXPECT_EQ(tracker_.shownOrder(), Order{"Bea"});
    EXPECT_EQ(std::count(calls.calls.begin(), calls.calls.end(), "read"), 0);
}

TEST_F(RosterFaultsTest, AReadThatBreaksOffIsToldWithItsReason)
{
    writeAll(path("r.orv"), "5 10 Ash\r\n");
    FaultyCalls calls;
    calls.failError = EIO;
    // open, fstat, then the first read fails.
    calls.failAt = 2;
    tracker_.addLine("1 1 old");
    EXPECT_THAT([&] { loadCommand(tracker_, path("r.orv")).raiseFailure(); },
        ThrowsMessage<FileError>(
            "Unable to read all of the roster file \"" + path("r.orv") + "\": Input/output error"));
    EXPECT_EQ(tracker_.lineCount(), 0);
    EXPECT_EQ(calls.calls, (std::vector<std::string>{"open", "fstat", "read", "close"}));
}

} // namespace
} // namespace orvanel
