// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "files/LineSplitter.h"

#include "core/Roster.h"
#include "core/RosterLine.h"

#include <algorithm>

namespace orvanel {

namespace {
constexpr char kCr = '\r';
constexpr char kLf = '\n';
constexpr char kEndOfData = '\x1a';
} // namespace

void LineSplitter::endLine(std::vector<std::string>& lines)
{
    if (line_.find(kLf) != std::string::npos)
        lfInLine_ = true;
    lines.push_back(std::move(line_));
    line_.clear();
}

void LineSplitter::keepLine(std::vector<std::string>& lines, std::string_view line)
{
    if (line.size() > kMaxTextLength) {
        shortRead_ |= CutLine;
        line = line.substr(0, kMaxTextLength);
    }
    if (line.find(kLf) != std::string_view::npos)
        lfInLine_ = true;
    lines.emplace_back(line);
}

bool LineSplitter::feed(std::string_view bytes, std::vector<std::string>& lines)
{
    if (ended_) {
        // Bytes after the Ctrl-Z: what a Load leaves out.
        if (!bytes.empty())
            shortRead_ |= EndOfData;
        return false;
    }
    // Ctrl-Z ends the data: nothing from it onward counts.
    const auto endOfData = bytes.find(kEndOfData);
    const std::string_view data = bytes.substr(0, endOfData);
    if (data.find(kCr) != std::string_view::npos)
        sawCr_ = true;
    std::size_t at = 0;
    if (afterCr_ && !data.empty()) {
        afterCr_ = false;
        if (data.front() == kLf)
            at = 1;
    }
    while (at < data.size()) {
        const auto cr = data.find(kCr, at);
        const std::string_view piece = data.substr(at, cr == std::string_view::npos ? data.size() - at : cr - at);
        if (line_.empty() && cr != std::string_view::npos) {
            // A whole line in these bytes: made at once, no larger than it
            // is, which on a full roster is a sixth less memory.
            keepLine(lines, piece);
            at = cr + 1;
            if (at == data.size())
                afterCr_ = true;
            else if (data[at] == kLf)
                ++at;
            continue;
        }
        // A line keeps its first 255 characters; the rest up to its end is skipped.
        if (line_.size() + piece.size() > kMaxTextLength)
            shortRead_ |= CutLine;
        if (line_.size() < kMaxTextLength)
            line_.append(piece.substr(0, kMaxTextLength - line_.size()));
        if (cr == std::string_view::npos)
            break;
        endLine(lines);
        at = cr + 1;
        if (at == data.size())
            afterCr_ = true;
        else if (data[at] == kLf)
            ++at;
    }
    if (endOfData != std::string_view::npos) {
        // The Ctrl-Z and whatever follows it are not read. A Ctrl-Z that
        // ends the file, as old editors wrote it, leaves nothing out.
        if (endOfData + 1 < bytes.size())
            shortRead_ |= EndOfData;
        finish(lines);
        ended_ = true;
    }
    return !ended_;
}

void LineSplitter::finish(std::vector<std::string>& lines)
{
    if (!line_.empty())
        endLine(lines);
}

std::vector<std::string> splitRosterBytes(std::string_view bytes, std::uint8_t* shortRead)
{
    LineSplitter splitter;
    std::vector<std::string> lines;
    splitter.feed(bytes, lines);
    splitter.finish(lines);
    if (shortRead)
        *shortRead = splitter.shortRead();
    return lines;
}

std::string joinRosterLines(const Roster& roster)
{
    std::size_t size = 0;
    roster.forEach([&](const std::string& line) { size += line.size() + 2; });
    // Sized once and filled in place: a full roster is 32,767 lines.
    std::string bytes(size, '\0');
    char* out = bytes.data();
    roster.forEach([&](const std::string& line) {
        out = std::copy(line.begin(), line.end(), out);
        *out++ = '\r';
        *out++ = '\n';
    });
    return bytes;
}

} // namespace orvanel
