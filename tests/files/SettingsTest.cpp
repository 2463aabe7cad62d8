// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

// The settings file: kept when it is the program's own, ignored and never
// written when something else stands in its place.
#include "files/Settings.h"
#include "tests/support/DeviceTwin.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace orvanel {
namespace {

using testing::readAll;

// Whatever reaches the thing a path names, links followed, from anyone
// while it watches: a write, a close after writing, a change of its
// attributes, its removal or its replacement. Of a FIFO it also holds the
// reading end open (so a writer's open goes through rather than blocking)
// and tells whether any byte came.
class Witness {
public:
    explicit Witness(const FileName& path)
        : path_(path)
        , events_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        EXPECT_EQ(stat(path.c_str(), &before_), 0) << path;
        EXPECT_GE(inotify_add_watch(
                      events_, path.c_str(), IN_MODIFY | IN_CLOSE_WRITE | IN_ATTRIB | IN_MOVE_SELF | IN_DELETE_SELF),
            0)
            << path;
        if (S_ISFIFO(before_.st_mode))
            reader_ = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    }
    ~Witness()
    {
        close(events_);
        if (reader_ >= 0)
            close(reader_);
    }
    Witness(const Witness&) = delete;
    Witness& operator=(const Witness&) = delete;

    void expectUntouched() const
    {
        struct stat after { };
        ASSERT_EQ(stat(path_.c_str(), &after), 0) << path_;
        EXPECT_EQ(after.st_ino, before_.st_ino);
        EXPECT_EQ(after.st_mode, before_.st_mode);
        EXPECT_EQ(after.st_rdev, before_.st_rdev);
        EXPECT_EQ(after.st_size, before_.st_size);
        char event[4096];
        EXPECT_EQ(read(events_, event, sizeof event), -1) << "something wrote to " << path_ << " or replaced it";
        EXPECT_EQ(errno, EAGAIN);
        if (S_ISFIFO(before_.st_mode)) {
            ASSERT_GE(reader_, 0);
            char byte = 0;
            EXPECT_LE(read(reader_, &byte, 1), 0) << "bytes came through " << path_;
        }
    }

private:
    FileName path_;
    struct stat before_ { };
    int events_;
    int reader_ = -1;
};

class SettingsTest : public ::testing::Test {
protected:
    FileName pathOf(const std::string& name) const { return QFile::encodeName(dir_.path()).toStdString() + "/" + name; }
    QTemporaryDir dir_;
};

TEST_F(SettingsTest, ValuesLastFromOneRunToTheNextWithEveryCharacter)
{
    const QString folder = QStringLiteral("/home/gm/caf\u00E9 \\ rosters\nsecond line");
    {
        Settings first(pathOf("o.conf"));
        EXPECT_TRUE(first.usable());
        EXPECT_TRUE(first.value("lastFolder").isEmpty());
        first.setValue("lastFolder", folder);
        first.setValue("chart", "10,20");
    }
    Settings next(pathOf("o.conf"));
    EXPECT_EQ(next.value("lastFolder"), folder);
    EXPECT_EQ(next.value("chart"), QStringLiteral("10,20"));
}

TEST_F(SettingsTest, AFileQSettingsWroteIsRead)
{
    std::ofstream(pathOf("o.conf")) << "[General]\nlastFolder=/home/gm/rosters\n";
    EXPECT_EQ(Settings(pathOf("o.conf")).value("lastFolder"), QStringLiteral("/home/gm/rosters"));
}

struct Intruder {
    const char* name;
    std::function<void(const FileName& path, const FileName& folder)> make;
};

class IntruderInItsPlace : public SettingsTest, public ::testing::WithParamInterface<Intruder> { };

// Each returns at once: nothing read, nothing written, the thing left as it
// was (a link stays a link to what it named, which keeps its bytes, and no
// write reaches that either).
TEST_P(IntruderInItsPlace, IsIgnoredAndNeverWritten)
{
    const FileName path = pathOf("o.conf");
    GetParam().make(path, QFile::encodeName(dir_.path()).toStdString());
    struct stat before { };
    ASSERT_EQ(lstat(path.c_str(), &before), 0);
    const std::string aside = readAll(pathOf("aside"));
    const Witness witness(path);

    Settings settings(path);
    EXPECT_FALSE(settings.usable());
    EXPECT_TRUE(settings.value("lastFolder").isEmpty());
    settings.setValue("lastFolder", "/tmp");

    struct stat after { };
    ASSERT_EQ(lstat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_size, before.st_size);
    EXPECT_EQ(readAll(pathOf("aside")), aside);
    witness.expectUntouched();
}

INSTANTIATE_TEST_SUITE_P(Things, IntruderInItsPlace,
    ::testing::Values(Intruder{"Pipe", [](const FileName& p, const FileName&) { mkfifo(p.c_str(), 0600); }},
        Intruder{"Folder", [](const FileName& p, const FileName&) { mkdir(p.c_str(), 0700); }},
        Intruder{"HugeSparseFile",
            [](const FileName& p, const FileName&) {
                const int fd = open(p.c_str(), O_WRONLY | O_CREAT, 0600);
                (void)ftruncate(fd, 2'000'000'000);
                close(fd);
            }},
        Intruder{"LinkToADevice",
            [](const FileName& p, const FileName& d) {
                (void)testing::makeDeviceTwin(d + "/zero");
                (void)symlink((d + "/zero").c_str(), p.c_str());
            }},
        Intruder{"LinkToAPipe",
            [](const FileName& p, const FileName& d) {
                mkfifo((d + "/pipe").c_str(), 0600);
                (void)symlink((d + "/pipe").c_str(), p.c_str());
            }},
        Intruder{"LinkToAFile",
            [](const FileName& p, const FileName& d) {
                std::ofstream(d + "/aside") << "[General]\nlastFolder=/elsewhere\n";
                (void)symlink((d + "/aside").c_str(), p.c_str());
            }}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace orvanel
