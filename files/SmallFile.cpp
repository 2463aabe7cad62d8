// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "files/SmallFile.h"

#include "files/SystemCalls.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace orvanel {

int readSmallFile(const FileName& path, std::size_t most, std::string& bytes)
{
    bytes.clear();
    const int fd = calls().open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC, 0);
    if (fd < 0)
        return errno;
    int reason = 0;
    struct stat info { };
    if (calls().fstat(fd, &info) != 0)
        reason = errno;
    else if (!S_ISREG(info.st_mode))
        reason = EINVAL;
    else if (static_cast<std::size_t>(info.st_size) > most)
        reason = EFBIG;
    if (reason == 0) {
        // Room for what the file holds and a byte more, which tells a file
        // that grew while read; grown as needed up to the bound.
        bytes.resize(static_cast<std::size_t>(info.st_size) + 1);
        std::size_t got = 0;
        while (got < most + 1) {
            if (got == bytes.size())
                bytes.resize(std::min(most + 1, 2 * bytes.size()));
            const ssize_t n = calls().read(fd, bytes.data() + got, bytes.size() - got);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                reason = errno;
            if (n <= 0)
                break;
            got += static_cast<std::size_t>(n);
        }
        if (reason == 0 && got > most)
            reason = EFBIG;
        bytes.resize(reason == 0 ? got : 0);
    }
    calls().close(fd);
    return reason;
}

} // namespace orvanel
