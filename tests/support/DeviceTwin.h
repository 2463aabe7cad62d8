// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace orvanel::testing {

// A private stand-in for /dev/zero, in the test's own folder: the same
// device (1, 5) where the system lets us make one, else a FIFO, which is no
// regular file either. Nothing under /dev itself is ever named. Returns
// whether it is the device.
inline bool makeDeviceTwin(const std::string& path)
{
    if (mknod(path.c_str(), S_IFCHR | 0600, makedev(1, 5)) == 0)
        return true;
    if (errno != EPERM || mkfifo(path.c_str(), 0600) != 0) {
        std::perror(path.c_str());
        std::abort();
    }
    return false;
}

} // namespace orvanel::testing
