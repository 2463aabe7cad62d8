// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "files/Temporaries.h"

#include "files/SystemCalls.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <limits>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace orvanel {

// The new file a save writes beside its target: ".NAME.NUMBER.tmp".
std::string temporaryName(const std::string& base, unsigned number)
{
    return "." + base + "." + std::to_string(number) + ".tmp";
}

namespace {

bool allDigits(std::string_view text)
{
    return !text.empty() && text.size() <= 10
        && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Whether a name is that of a new file a save of base wrote: 0 for none, 1
// for one of ours, locked while its writer lives; -1 for the new file of a
// combat file as an earlier version wrote it ("NAME.new-PID", and its
// rollback journal), unlocked, known by the writer's process id, put in pid.
int temporaryOf(std::string_view name, const std::string& base, long& pid)
{
    if (name.size() > base.size() + 6 && name.front() == '.' && name.substr(1, base.size()) == base
        && name[base.size() + 1] == '.' && name.substr(name.size() - 4) == ".tmp")
        return allDigits(name.substr(base.size() + 2, name.size() - base.size() - 6)) ? 1 : 0;
    constexpr std::string_view kNew = ".new-";
    constexpr std::string_view kJournal = "-journal";
    if (name.size() <= base.size() + kNew.size() || name.substr(0, base.size()) != base
        || name.substr(base.size(), kNew.size()) != kNew)
        return 0;
    std::string_view number = name.substr(base.size() + kNew.size());
    if (number.size() > kJournal.size() && number.substr(number.size() - kJournal.size()) == kJournal)
        number.remove_suffix(kJournal.size());
    if (!allDigits(number))
        return 0;
    pid = std::stol(std::string(number));
    return -1;
}

} // namespace

void removeStaleTemporaries(const std::string& target)
{
    const auto slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    if (base.empty())
        return;
    // Best done, never said: a file left costs room, not a roster. The
    // system's own calls, so that a save's faults are only the save's.
    static SystemCalls system;
    std::vector<std::string> names;
    if (system.listFolder(folder.empty() ? "." : folder.c_str(), names) != 0)
        return;
    for (const std::string& name : names) {
        long pid = 0;
        const int kind = temporaryOf(name, base, pid);
        if (kind == 0)
            continue;
        const std::string path = folder + name;
        struct stat named { };
        // A regular file of this user's, never a link; an earlier
        // version's only once its process is gone.
        if (system.lstat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode) || named.st_uid != geteuid())
            continue;
        if (kind < 0
            && (pid <= 0 || pid > std::numeric_limits<pid_t>::max() || ::kill(static_cast<pid_t>(pid), 0) == 0
                || errno != ESRCH))
            continue;
        const int fd = system.open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0);
        if (fd < 0)
            continue;
        // Unlocked: its writer ended before it was in place. Still the
        // file looked at, not one put there since.
        struct stat held { };
        if (system.flock(fd, LOCK_EX | LOCK_NB) == 0 && system.fstat(fd, &held) == 0 && held.st_ino == named.st_ino
            && held.st_dev == named.st_dev)
            system.unlink(path.c_str());
        system.close(fd);
    }
}

} // namespace orvanel
