// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>
#include <climits>
#include <cstdint>
#include <string>
#include <string_view>

// How the exports set text into their files: shared by the log's and the
// board's.
namespace orvanel::exporting {

// The page's head up to its body, its styles inside.
std::string htmlHead(const QString& title);

// A control character a name read from a file may hold, shown as the
// replacement character: a page or a sheet holds none of them.
QString visible(QString text);

// How a text is set in a file: as it is, or with its HTML or Markdown
// characters escaped.
enum class Escape : std::uint8_t { None, Html, Markdown };

// Windows-1252 bytes into the file as UTF-8, escaped as the format needs.
void appendText(std::string& out, std::string_view bytes, Escape escape);
// The program's own words, already a QString.
void appendWords(std::string& out, const QString& text, Escape escape);
// A CSV field: quoted where it holds a comma, a quote or a line end.
void appendCsv(std::string& out, std::string_view utf8);
void appendNumber(std::string& out, std::int64_t value);

// Times as the local clock shows them, worked out by arithmetic from the
// clock's offset, which the system is asked once for each hour of them.
class LocalTimes {
public:
    // "22:41", or whole "2027-01-03T22:41:05"; entries made in one stroke
    // share their second, worked out once.
    void append(std::string& out, std::int64_t time, bool whole);

private:
    struct Said {
        std::int64_t time = 0;
        std::string text;
    };
    void work(std::string& out, std::int64_t time, bool whole);

    std::int64_t hour_ = INT64_MIN;
    int offset_ = 0;
    Said whole_;
    Said short_;
};

} // namespace orvanel::exporting
