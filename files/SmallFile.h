// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "files/RosterFile.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace orvanel {

// Reads a regular file of at most `most` bytes whole, through the system
// calls in use: without blocking on a pipe, following a link or reading a
// device. Returns 0 with the bytes, or the reason: the system's (ENOENT:
// nothing there), EINVAL for what is no regular file, EFBIG for a file
// larger than `most`, also one that grew past it while read.
int readSmallFile(const FileName& path, std::size_t most, std::string& bytes);

// The same file read a piece at a time, each piece handed to take as it
// comes, with no copy of the file made; take returns false to read no
// further. Returns 0 when the file was read or take stopped it, else the
// reason as readSmallFile gives it.
int readInPieces(const FileName& path, std::size_t most, const std::function<bool(std::string_view)>& take);

} // namespace orvanel
