// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "files/SmallFile.h"

#include "files/SystemCalls.h"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace orvanel {

// Opens a path, checks through the descriptor that it is a regular file within the bound, then
// hands its bytes out in pieces of up to 64 KiB; the whole-file reader just gathers those pieces.
// Failures come back as errno values, and later steps are skipped once one is set. Pieces may
// already have been taken when a failure shows, so a nonzero result means dropping them.
int readInPieces(const FileName& path, std::size_t most, const std::function<bool(std::string_view)>& take)
{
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
    std::array<char, 65536> buffer;
    // Past the bound by a byte tells a file that grew while read.
    for (std::size_t got = 0; reason == 0;) {
        const ssize_t n = calls().read(fd, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            reason = errno;
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
        // Checked before handing over: with most at 65536, byte 65537 arriving in a second read
        // gives EFBIG and take never sees it.
        if (got > most)
            reason = EFBIG;
        else if (!take(std::string_view(buffer.data(), static_cast<std::size_t>(n))))
            break;
    }
    calls().close(fd);
    return reason;
}

int readSmallFile(const FileName& path, std::size_t most, std::string& bytes)
{
    bytes.clear();
    const int reason = readInPieces(path, most, [&bytes](std::string_view piece) {
        bytes.append(piece);
        return true;
    });
    // Pieces gathered before a late failure must not pass for the whole file.
    if (reason != 0)
        bytes.clear();
    return reason;
}

} // namespace orvanel
