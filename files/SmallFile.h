// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "files/RosterFile.h"

#include <cstddef>
#include <string>

namespace orvanel {

// Reads a regular file of at most `most` bytes whole, through the system
// calls in use: without blocking on a pipe, following a link or reading a
// device. Returns 0 with the bytes, or the reason: the system's (ENOENT:
// nothing there), EINVAL for what is no regular file, EFBIG for a file
// larger than `most`, also one that grew past it while read.
int readSmallFile(const FileName& path, std::size_t most, std::string& bytes);

} // namespace orvanel
