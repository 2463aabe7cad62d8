// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

// Roster files under failure: every byte and every call of a save failing,
// and names that are no roster file.
#include "core/Failure.h"
#include "core/Tracker.h"
#include "files/RosterFile.h"
#include "tests/support/DeviceTwin.h"
#include "tests/support/FaultyCalls.h"
#include "tests/support/ScriptedRandom.h"
#include "tests/support/TestFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace orvanel {
namespace {

using ::testing::HasSubstr;
using ::testing::ThrowsMessage;

using testing::FaultyCalls;
using testing::readAll;
using testing::ScriptedRandom;

void writeAll(const FileName& path, const std::string& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class RosterFaultsTest : public ::testing::Test {
protected:
    RosterFaultsTest()
        : tracker_(std::make_unique<ScriptedRandom>())
    { }

    FileName path(const std::string& name) const { return QFile::encodeName(dir_.path()).toStdString() + "/" + name; }
    QStringList entries() const
    {
        return QDir(dir_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    QTemporaryDir dir_;
    Tracker tracker_;
};

struct SweepCase {
    const char* name;
    int lines; // of the roster saved
    bool replacing; // over an old file, or where there was none
};

class SaveSweep : public RosterFaultsTest, public ::testing::WithParamInterface<SweepCase> {
protected:
    // What one save under a fault came to: the target must hold its old
    // bytes (or stay absent) or the whole new roster, nothing may be left
    // beside it, and a fault must be reported with the system's reason.
    struct Tally {
        int tried = 0;
        int lost = 0;
        int silent = 0;
        int leaked = 0;
        int unexplained = 0;
    };

    void saveOnce(FaultyCalls& calls, const std::string& oldBytes, const std::string& newBytes, Tally& tally)
    {
        const FileName target = path("roster.orv");
        std::string message;
        bool failed = false;
        try {
            // Once the new file is in place, a failure is told as a warning.
            if (const auto unsynced = saveRosterFile(tracker_, target)) {
                failed = true;
                message = unsynced->message();
                EXPECT_EQ(readAll(target), newBytes);
            }
        } catch (const FileError& e) {
            failed = true;
            message = e.what();
        }
        ++tally.tried;
        const bool exists = access(target.c_str(), F_OK) == 0;
        const std::string now = exists ? readAll(target) : std::string();
        const bool asBefore = GetParam().replacing ? exists && now == oldBytes : !exists;
        if (!asBefore && !(exists && now == newBytes))
            ++tally.lost;
        if (calls.fired && !failed)
            ++tally.silent;
        if (failed && message.find(std::strerror(calls.failError)) == std::string::npos
            && message.find(std::strerror(ENOSPC)) == std::string::npos)
            ++tally.unexplained;
        if (entries() != QStringList((exists ? QStringList{"roster.orv"} : QStringList())))
            ++tally.leaked;
        // The next point starts from the old file again.
        if (GetParam().replacing)
            writeAll(target, oldBytes);
        else
            unlink(target.c_str());
    }

    void report(const char* what, const Tally& tally)
    {
        std::printf("%s, %s: %d points tried, %d lost, %d silent, %d leaked, %d without their reason\n",
            GetParam().name, what, tally.tried, tally.lost, tally.silent, tally.leaked, tally.unexplained);
        EXPECT_EQ(tally.lost, 0);
        EXPECT_EQ(tally.silent, 0);
        EXPECT_EQ(tally.leaked, 0);
        EXPECT_EQ(tally.unexplained, 0);
    }
};

TEST_P(SaveSweep, NoFaultAtAnyByteOrCallCostsTheOldFile)
{
    std::vector<std::string> lines;
    for (int i = 0; i < GetParam().lines; ++i)
        lines.push_back(
            std::to_string(1 + i % 12) + " " + std::to_string(10 + i % 200) + " Character number " + std::to_string(i));
    tracker_.addLines(lines);
    const std::string oldBytes = "12 14 Bea\r\n2 20 Dov\r\n";
    std::string newBytes;
    for (const std::string& line : tracker_.roster().lines())
        newBytes += line + "\r\n";
    if (GetParam().replacing)
        writeAll(path("roster.orv"), oldBytes);

    FaultyCalls calls;
    Tally bytes;
    for (std::size_t k = 0; k <= newBytes.size(); ++k) {
        calls.reset();
        calls.writeBudget = k;
        calls.failError = ENOSPC;
        saveOnce(calls, oldBytes, newBytes, bytes);
    }
    report("the disk full after every byte", bytes);

    // A save that nothing disturbs, to count its calls; then each in turn fails.
    calls.reset();
    calls.failError = EIO;
    saveOnce(calls, oldBytes, newBytes, bytes);
    const std::vector<std::string> clean = calls.calls;
    for (const char* expected : {"open", "write", "fsync", "fchmod", "close", "rename"})
        EXPECT_NE(std::find(clean.begin(), clean.end(), expected), clean.end()) << expected;
    Tally each;
    for (std::size_t n = 0; n < clean.size(); ++n) {
        calls.reset();
        calls.failAt = static_cast<int>(n);
        saveOnce(calls, oldBytes, newBytes, each);
    }
    report("each call failing once", each);
}

INSTANTIATE_TEST_SUITE_P(Rosters, SaveSweep,
    ::testing::Values(SweepCase{"SmallOverAFile", 3, true}, SweepCase{"SmallNewFile", 3, false},
        SweepCase{"Over16KiBOverAFile", 700, true}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(RosterFaultsTest, ASaveKeepsOwnerGroupAndMode)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can give a file to another user";
    const FileName target = path("theirs.orv");
    writeAll(target, "1 1 old\r\n");
    ASSERT_EQ(chown(target.c_str(), 1234, 5678), 0);
    ASSERT_EQ(chmod(target.c_str(), 0640), 0);
    tracker_.addLine("2 2 new");
    EXPECT_FALSE(saveRosterFile(tracker_, target));
    struct stat info { };
    ASSERT_EQ(stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 1234U);
    EXPECT_EQ(info.st_gid, 5678U);
    EXPECT_EQ(info.st_mode & 07777, 0640U);
    EXPECT_EQ(readAll(target), "2 2 new\r\n");
}

TEST_F(RosterFaultsTest, ASaveNeverReplacesWhatIsNoRegularFile)
{
    tracker_.addLine("2 2 new");
    ASSERT_EQ(mkfifo(path("pipe.orv").c_str(), 0600), 0);
    EXPECT_THAT([&] { (void)saveRosterFile(tracker_, path("pipe.orv")); },
        ThrowsMessage<FileError>(HasSubstr("It is not a regular file")));
    struct stat info { };
    ASSERT_EQ(lstat(path("pipe.orv").c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    EXPECT_EQ(entries(), QStringList{"pipe.orv"});

    // A link is followed: the file it names gets the roster, the link stays.
    writeAll(path("real.orv"), "1 1 old\r\n");
    ASSERT_EQ(symlink("real.orv", path("link.orv").c_str()), 0);
    EXPECT_FALSE(saveRosterFile(tracker_, path("link.orv")));
    ASSERT_EQ(lstat(path("link.orv").c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_EQ(readAll(path("real.orv")), "2 2 new\r\n");
}

struct LinkCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> links; // link, what it points to
    const char* saved; // the name given to Save
    const char* written; // the file that gets the roster
};

class LinksFollowed : public RosterFaultsTest, public ::testing::WithParamInterface<LinkCase> { };

// A link to nothing yet, a relative link in a folder and a chain of links:
// the roster goes where the last one points, every link stays.
TEST_P(LinksFollowed, TheRosterGoesWhereTheLinkPointsAndTheLinkStays)
{
    ASSERT_EQ(mkdir(path("sub").c_str(), 0700), 0);
    for (const auto& [link, target] : GetParam().links)
        ASSERT_EQ(symlink(target.c_str(), path(link).c_str()), 0);
    tracker_.addLine("2 2 new");
    EXPECT_FALSE(saveRosterFile(tracker_, path(GetParam().saved)));
    EXPECT_EQ(readAll(path(GetParam().written)), "2 2 new\r\n");
    for (const auto& [link, target] : GetParam().links) {
        struct stat info { };
        ASSERT_EQ(lstat(path(link).c_str(), &info), 0);
        EXPECT_TRUE(S_ISLNK(info.st_mode)) << link;
    }
}

INSTANTIATE_TEST_SUITE_P(Links, LinksFollowed,
    ::testing::Values(LinkCase{"Dangling", {{"link.orv", "new.orv"}}, "link.orv", "new.orv"},
        LinkCase{"RelativeInAFolder", {{"sub/link.orv", "r.orv"}}, "sub/link.orv", "sub/r.orv"},
        LinkCase{"Chain", {{"a.orv", "b.orv"}, {"b.orv", "sub/c.orv"}}, "a.orv", "sub/c.orv"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(RosterFaultsTest, ASaveTheProgramMayNotWriteIsRefusedAndKeepsTheFile)
{
    // Root may write anything, so the system's refusal is put in.
    writeAll(path("r.orv"), "1 1 old\r\n");
    ASSERT_EQ(chmod(path("r.orv").c_str(), 0444), 0);
    tracker_.addLine("2 2 new");
    FaultyCalls calls;
    calls.reset();
    // lstat, stat, then the check of write permission.
    calls.failAt = 2;
    calls.failError = EACCES;
    EXPECT_THAT([&] { (void)saveRosterFile(tracker_, path("r.orv")); },
        ThrowsMessage<FileError>("Unable to save the roster file \"" + path("r.orv") + "\": Permission denied"));
    EXPECT_EQ(calls.calls, (std::vector<std::string>{"lstat", "stat", "access"}));
    EXPECT_EQ(readAll(path("r.orv")), "1 1 old\r\n");
    EXPECT_EQ(entries(), QStringList{"r.orv"});
}

TEST_F(RosterFaultsTest, AFolderThatFailsToSyncAfterTheRenameIsASaveWithAWarning)
{
    writeAll(path("r.orv"), "1 1 old\r\n");
    tracker_.addLine("2 2 new");
    FaultyCalls calls;
    EXPECT_FALSE(saveRosterFile(tracker_, path("r.orv")));
    const std::vector<std::string> clean = calls.calls;
    const auto rename = std::find(clean.begin(), clean.end(), "rename");
    ASSERT_NE(rename, clean.end());
    // The folder's open, fsync and close, each failing in turn.
    EXPECT_EQ(std::vector<std::string>(rename + 1, clean.end()), (std::vector<std::string>{"open", "fsync", "close"}));
    for (auto at = rename + 1; at != clean.end(); ++at) {
        writeAll(path("r.orv"), "1 1 old\r\n");
        calls.reset();
        calls.failAt = static_cast<int>(at - clean.begin());
        calls.failError = EIO;
        const auto unsynced = saveRosterFile(tracker_, path("r.orv"));
        ASSERT_TRUE(unsynced) << *at;
        EXPECT_EQ(unsynced->message(),
            "The roster file \"" + path("r.orv")
                + "\" was saved, but its folder could not be synced: Input/output error");
        EXPECT_EQ(readAll(path("r.orv")), "2 2 new\r\n");
        EXPECT_EQ(entries(), QStringList{"r.orv"});
    }
}

TEST_F(RosterFaultsTest, ASaveOverTheFileSizeLimitFailsWithItsReasonAndLeavesNothing)
{
    for (int i = 0; i < 20; ++i)
        tracker_.addLine("12 14 Character " + std::to_string(i));
    const FileName target = path("r.orv");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // In a child: the limit and the signal are the whole process's.
        ignoreFileSizeSignal();
        const rlimit limit{4, 4};
        setrlimit(RLIMIT_FSIZE, &limit);
        int code = 1;
        try {
            (void)saveRosterFile(tracker_, target);
        } catch (const FileError& e) {
            code = e.message().find("File too large") != std::string::npos ? 0 : 2;
        }
        _exit(code);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(entries().isEmpty()) << entries().join(' ').toStdString();
}

TEST_F(RosterFaultsTest, AFolderThatMayNotBeEnteredIsNoNewRoster)
{
    // Root enters every folder, so the refusal is the system's answer put in.
    FaultyCalls calls;
    calls.failAt = 0;
    calls.failError = EACCES;
    tracker_.addLine("12 14 Bea");
    EXPECT_THAT([&] { (void)loadRosterFile(tracker_, path("locked/r.orv")); },
        ThrowsMessage<FileError>(HasSubstr("Permission denied")));
    EXPECT_EQ(tracker_.lineCount(), 1);
}

TEST_F(RosterFaultsTest, AFileThatGrowsPastTheBoundWhileReadStopsThere)
{
    // A source with no end: the bound stops it, what was read stays, and
    // both failures are told, the read first.
    const auto endless = [](char* buffer, std::size_t size) -> ssize_t {
        std::memset(buffer, 0, size);
        return static_cast<ssize_t>(size);
    };
    const auto failure = loadRosterFrom(tracker_, endless, "/tmp/endless.orv");
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->text(),
        QStringLiteral("Unable to read all of the roster file \"/tmp/endless.orv\": It is too large to be a roster"));
    EXPECT_EQ(tracker_.lineCount(), 1);
}

} // namespace
} // namespace orvanel
