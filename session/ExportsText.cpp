// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "session/ExportsText.h"

#include "files/Text.h"

#include <QDateTime>
#include <algorithm>
#include <array>
#include <charconv>
#include <iterator>

namespace orvanel::exporting {

namespace {

// Styles inside the page, for the screen and for paper: black on white,
// no background needed to read it, a table that breaks between rows.
constexpr const char* kStyle = R"(
body { font-family: "DejaVu Sans", Arial, sans-serif; font-size: 11pt; color: #000; background: #fff; margin: 1.5em; }
h1 { font-size: 16pt; margin: 0 0 0.2em 0; }
h2 { font-size: 12pt; margin: 1em 0 0.2em 0; border-bottom: 1px solid #888; page-break-after: avoid; }
p.made { color: #333; margin: 0 0 1em 0; }
ol { list-style: none; padding-left: 0; margin: 0; }
li { margin: 0.1em 0; page-break-inside: avoid; }
time { display: inline-block; min-width: 4em; color: #444; font-variant-numeric: tabular-nums; }
table { border-collapse: collapse; width: 100%; }
th, td { border: 1px solid #888; padding: 0.15em 0.35em; text-align: center; }
th.name, td.name, td.notes { text-align: left; }
td.name { white-space: nowrap; }
th.phase, td.phase { width: 4.2em; }
thead { display: table-header-group; }
tr { page-break-inside: avoid; }
.now { background: #fff2b3; font-weight: bold; }
@media print { body { margin: 0; } .now { background: none; border: 2px solid #000; } }
)";

// Markdown's own characters taken as they are.
QString markdownText(const QString& text)
{
    QString escaped;
    for (const QChar c : text) {
        if (QStringLiteral("\\`*_[]<>|#~").contains(c))
            escaped += u'\\';
        escaped += c;
    }
    return escaped;
}

// Each Windows-1252 byte as UTF-8, made once; a control character (a name
// read from a file may hold one) as the replacement character, since a page
// or a sheet holds none.
const std::array<std::string, 256>& utf8Bytes()
{
    static const std::array<std::string, 256> table = [] {
        std::array<std::string, 256> made;
        for (int byte = 0; byte < 256; ++byte) {
            const char c = static_cast<char>(byte);
            made[static_cast<std::size_t>(byte)] = (byte < 0x20 && byte != '\t') || byte == 0x7F
                ? std::string("\xEF\xBF\xBD")
                : toQString(std::string_view(&c, 1)).toUtf8().toStdString();
        }
        return made;
    }();
    return table;
}

// Which bytes go into the file as they are, for each way of escaping.
using PlainBytes = std::array<bool, 256>;
constexpr PlainBytes plainBytes(std::string_view escaped)
{
    PlainBytes plain{};
    for (int b = 0x20; b < 0x7F; ++b)
        plain[static_cast<std::size_t>(b)] = escaped.find(static_cast<char>(b)) == std::string_view::npos;
    return plain;
}
constexpr std::array<PlainBytes, 3> kPlain{plainBytes(""), plainBytes("&<>\""), plainBytes("\\`*_[]<>|#~")};

} // namespace

// A control character a name read from a file may hold, shown as the
// replacement character: a page or a sheet holds none of them.
QString visible(QString text)
{
    for (QChar& c : text)
        if ((c.unicode() < 0x20 && c != u'\t') || c.unicode() == 0x7F)
            c = QChar::ReplacementCharacter;
    return text;
}

std::string htmlHead(const QString& title)
{
    return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\" />\n<title>"
        + title.toHtmlEscaped().toUtf8().toStdString() + "</title>\n<style>" + kStyle + "</style>\n</head>\n<body>\n";
}

// Windows-1252 bytes into the file as UTF-8, escaped as the format needs;
// the runs of bytes that need nothing at once.
void appendText(std::string& out, std::string_view bytes, Escape escape)
{
    const auto& table = utf8Bytes();
    const PlainBytes& plain = kPlain[static_cast<std::size_t>(escape)];
    std::size_t run = 0;
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        const char c = bytes[at];
        if (plain[static_cast<unsigned char>(c)])
            continue;
        out.append(bytes.data() + run, at - run);
        run = at + 1;
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b >= 0x7F)
            out += table[b];
        else if (escape == Escape::Html)
            out += c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : "&quot;";
        else
            out += {'\\', c};
    }
    out.append(bytes.data() + run, bytes.size() - run);
}

// The program's own words, already a QString.
void appendWords(std::string& out, const QString& text, Escape escape)
{
    const QByteArray utf8 = (escape == Escape::Html ? text.toHtmlEscaped()
            : escape == Escape::Markdown            ? markdownText(text)
                                                    : text)
                                .toUtf8();
    out.append(utf8.constData(), static_cast<std::size_t>(utf8.size()));
}

// A CSV field: quoted where it holds a comma, a quote or a line end.
void appendCsv(std::string& out, std::string_view utf8)
{
    if (std::none_of(utf8.begin(), utf8.end(), [](char c) { return c == ',' || c == '"' || c == '\r' || c == '\n'; })) {
        out += utf8;
        return;
    }
    out += '"';
    for (const char c : utf8) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

void appendNumber(std::string& out, std::int64_t value)
{
    char digits[24];
    const auto end = std::to_chars(std::begin(digits), std::end(digits), value).ptr;
    out.append(digits, end);
}

void LocalTimes::append(std::string& out, std::int64_t time, bool whole)
{
    Said& said = whole ? whole_ : short_;
    if (said.time != time || said.text.empty()) {
        said.time = time;
        said.text.clear();
        work(said.text, time, whole);
    }
    out += said.text;
}

void LocalTimes::work(std::string& out, std::int64_t time, bool whole)
{
    if (time / 3600 != hour_) {
        hour_ = time / 3600;
        offset_ = QDateTime::fromSecsSinceEpoch(time).offsetFromUtc();
    }
    const std::int64_t local = time + offset_;
    std::int64_t days = local / 86400;
    std::int64_t second = local % 86400;
    if (second < 0) {
        second += 86400;
        --days;
    }
    const auto two = [&out](std::int64_t n) {
        out += static_cast<char>('0' + n / 10);
        out += static_cast<char>('0' + n % 10);
    };
    if (whole) {
        // Days since 1970-01-01 as a date of the Gregorian calendar.
        const std::int64_t z = days + 719468;
        const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
        const std::int64_t doe = z - era * 146097;
        const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
        const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
        const std::int64_t mp = (5 * doy + 2) / 153;
        const std::int64_t day = doy - (153 * mp + 2) / 5 + 1;
        const std::int64_t month = mp < 10 ? mp + 3 : mp - 9;
        appendNumber(out, yoe + era * 400 + (month <= 2 ? 1 : 0));
        out += '-';
        two(month);
        out += '-';
        two(day);
        out += 'T';
    }
    two(second / 3600);
    out += ':';
    two(second / 60 % 60);
    if (whole) {
        out += ':';
        two(second % 60);
    }
}

} // namespace orvanel::exporting
