#include "LineSplitter.h"

#include "Roster.h"
#include "RosterLine.h"

namespace orvanel {

namespace {
constexpr char kCr = '\r';
constexpr char kLf = '\n';
constexpr char kEndOfData = '\x1a';
} // namespace

void LineSplitter::EndLine(std::vector<std::string>& lines)
{
    lines.push_back(std::move(line_));
    line_.clear();
}

bool LineSplitter::Feed(std::string_view bytes, std::vector<std::string>& lines)
{
    for (std::size_t i = 0; i < bytes.size() && !ended_; ++i) {
        const char c = bytes[i];
        if (afterCr_) {
            afterCr_ = false;
            if (c == kLf)
                continue;
        }
        if (c == kCr) {
            EndLine(lines);
            afterCr_ = true;
        } else if (c == kEndOfData) {
            Finish(lines);
            ended_ = true;
        } else if (line_.size() < kMaxText) {
            line_ += c;
        }
        // Characters past the 255th are skipped up to the line end.
    }
    return !ended_;
}

void LineSplitter::Finish(std::vector<std::string>& lines)
{
    if (!line_.empty())
        EndLine(lines);
}

std::vector<std::string> SplitRosterBytes(std::string_view bytes)
{
    LineSplitter splitter;
    std::vector<std::string> lines;
    splitter.Feed(bytes, lines);
    splitter.Finish(lines);
    return lines;
}

std::string JoinRosterLines(const Roster& roster)
{
    std::size_t size = 0;
    roster.ForEach([&](const std::string& line) { size += line.size() + 2; });
    std::string bytes;
    bytes.reserve(size);
    roster.ForEach([&](const std::string& line) {
        bytes += line;
        bytes += "\r\n";
    });
    return bytes;
}

} // namespace orvanel
