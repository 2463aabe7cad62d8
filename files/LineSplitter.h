// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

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

private:
    void endLine(std::vector<std::string>& lines);

    std::string line_;
    bool afterCr_ = false;
    bool ended_ = false;
};

// All lines of a complete file image.
std::vector<std::string> splitRosterBytes(std::string_view bytes);

class Roster;

// The bytes Save writes for a roster: each line in roster order, then CR LF.
std::string joinRosterLines(const Roster& roster);

} // namespace orvanel
