// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

// Any bytes, in chunks of any size, make roster lines of at most 255
// characters and a roster of at most 32,767 lines, and never a crash.
#include "core/Failure.h"
#include "core/RosterText.h"
#include "core/Tracker.h"
#include "files/LineSplitter.h"
#include "files/RosterFile.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace orvanel;
    if (size == 0)
        return 0;
    // The first byte chooses the chunk size the rest arrives in.
    const std::size_t chunk = std::size_t{data[0]} + 1;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

    LineSplitter splitter;
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < bytes.size(); at += chunk)
        splitter.feed(bytes.substr(at, chunk), lines);
    splitter.finish(lines);
    std::uint8_t shortRead = ReadWhole;
    if (lines != splitRosterBytes(bytes, &shortRead) || shortRead != splitter.shortRead())
        std::abort();
    std::string saved;
    for (const auto& line : lines) {
        if (!lineHolds(line))
            std::abort();
        saved += line + "\r\n";
    }
    // Read whole, the file's Save is no shorter than the file, and reads
    // back whole as the same lines.
    if (shortRead == ReadWhole) {
        std::uint8_t again = 0xFF;
        if (saved.size() < bytes.size() || splitRosterBytes(saved, &again) != lines || again != ReadWhole)
            std::abort();
    }

    // The reader itself, fed in the same chunks.
    Tracker tracker;
    std::size_t at = 0;
    const auto read = [&](char* buffer, std::size_t size) -> ssize_t {
        const std::size_t n = std::min({size, chunk, bytes.size() - at});
        std::copy_n(bytes.data() + at, n, buffer);
        at += n;
        return static_cast<ssize_t>(n);
    };
    try {
        (void)loadRosterFrom(tracker, read, "fuzz");
    } catch (const InsertError&) { }
    if (tracker.lineCount() > Tracker::kMaxLines)
        std::abort();
    return 0;
}
