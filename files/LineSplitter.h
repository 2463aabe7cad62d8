// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "core/RosterText.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvanel {

// Cuts the bytes of a roster file into roster lines: CR LF or a lone CR ends
// a line, LF alone is an ordinary character, Ctrl-Z ends the data, and a line
// keeps its first 255 characters. Bytes may come in chunks of any size.
class LineSplitter {
public:
    // Appends the lines completed by these bytes. Returns false once the
    // data has ended (Ctrl-Z); further bytes are then ignored.
    bool feed(std::string_view bytes, std::vector<std::string>& lines);
    // Appends the last line when the data stopped without a line end.
    void finish(std::vector<std::string>& lines);
    // What the lines so far left out of the bytes (ShortRead bits): a Load
    // that read less than its file says so. An LF inside a line is an
    // ordinary byte, kept and written back; only a file with no CR at all
    // is one of LF line ends, its lines run together.
    std::uint8_t shortRead() const
    {
        return static_cast<std::uint8_t>(shortRead_ | (lfInLine_ && !sawCr_ ? MergedLines : ReadWhole));
    }
    // Whether a Ctrl-Z has ended the data: the bytes after it are only
    // looked for, to know whether any were left out.
    bool ended() const { return ended_; }

private:
    void endLine(std::vector<std::string>& lines);
    void keepLine(std::vector<std::string>& lines, std::string_view line);

    std::string line_;
    bool afterCr_ = false;
    bool ended_ = false;
    bool lfInLine_ = false;
    bool sawCr_ = false;
    std::uint8_t shortRead_ = ReadWhole;
};

// All lines of a complete file image; shortRead, when given, gets what
// they left out of it.
std::vector<std::string> splitRosterBytes(std::string_view bytes, std::uint8_t* shortRead = nullptr);

class Roster;

// The bytes Save writes for a roster: each line in roster order, then CR LF.
std::string joinRosterLines(const Roster& roster);

} // namespace orvanel
