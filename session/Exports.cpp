// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "session/Exports.h"

#include "core/CombatAccount.h"
#include "core/CombatLog.h"
#include "core/RosterLine.h"
#include "files/Text.h"
#include "session/DeedWords.h"
#include "session/Session.h"

#include <QObject>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <climits>
#include <string>
#include <vector>

namespace orvanel {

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

// A control character a name read from a file may hold, shown as the
// replacement character: a page or a sheet holds none of them.
QString visible(QString text)
{
    for (QChar& c : text)
        if ((c.unicode() < 0x20 && c != u'\t') || c.unicode() == 0x7F)
            c = QChar::ReplacementCharacter;
    return text;
}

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

std::string htmlHead(const QString& title)
{
    return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\" />\n<title>"
        + title.toHtmlEscaped().toUtf8().toStdString() + "</title>\n<style>" + kStyle + "</style>\n</head>\n<body>\n";
}

// How a text is set in a file: as it is, or with its HTML or Markdown
// characters escaped.
enum class Escape : std::uint8_t { None, Html, Markdown };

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

// Windows-1252 bytes into the file as UTF-8, escaped as the format needs.
void appendText(std::string& out, std::string_view bytes, Escape escape)
{
    const auto& table = utf8Bytes();
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b >= 0x7F) {
            out += table[b];
        } else if (escape == Escape::Html && (c == '&' || c == '<' || c == '>' || c == '"')) {
            out += c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : "&quot;";
        } else {
            if (escape == Escape::Markdown && std::string_view("\\`*_[]<>|#~").find(c) != std::string_view::npos)
                out += '\\';
            out += c;
        }
    }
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
    if (utf8.find_first_of(",\"\r\n") == std::string_view::npos) {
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

// Times as the local clock shows them, worked out by arithmetic from the
// clock's offset, which the system is asked once for each hour of them.
class LocalTimes {
public:
    // "22:41", or whole "2027-01-03T22:41:05".
    void append(std::string& out, std::int64_t time, bool whole)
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

private:
    std::int64_t hour_ = INT64_MIN;
    int offset_ = 0;
};

// Whether the text names one of these characters as a whole word.
bool names(const std::string& text, const std::vector<std::string>& hidden)
{
    const auto wordEdge = [](unsigned char c) { return !std::isalnum(c) && c < 0x80; };
    for (const std::string& name : hidden) {
        for (auto at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
            const bool before = at == 0 || wordEdge(static_cast<unsigned char>(text[at - 1]));
            const std::size_t end = at + name.size();
            const bool after = end >= text.size() || wordEdge(static_cast<unsigned char>(text[end]));
            if (before && after)
                return true;
        }
    }
    return false;
}

std::vector<std::string> hiddenNames(const Tracker& tracker)
{
    std::vector<std::string> hidden;
    for (int line = 0; line < tracker.combat().count(); ++line)
        if (tracker.combat().at(line).hidden && !nameOf(tracker.lineAt(line)).empty())
            hidden.emplace_back(nameOf(tracker.lineAt(line)));
    return hidden;
}

// The entries the export holds: those the players may see, unless all.
std::vector<const LogEntry*> shownEntries(const Session& session, const ExportOptions& options)
{
    const std::vector<std::string> hidden = hiddenNames(session.tracker());
    std::vector<const LogEntry*> shown;
    shown.reserve(session.log().size());
    for (const LogEntry& entry : session.log().entries())
        if (options.includeHidden || (!entry.hidden && (hidden.empty() || !names(entry.text, hidden))))
            shown.push_back(&entry);
    return shown;
}

QString madeLine(const Session& session, const ExportOptions& options)
{
    return QObject::tr("Turn %1, phase %2; made %3.")
        .arg(session.tracker().combat().turn())
        .arg(session.tracker().phase())
        .arg(options.made.toString(QStringLiteral("yyyy-MM-dd HH:mm")));
}

QByteArray bytesOf(const std::string& out)
{
    return QByteArray(out.data(), static_cast<qsizetype>(out.size()));
}

QByteArray logMarkdown(const Session& session, const ExportOptions& options)
{
    std::string out = "# ";
    appendWords(out, QObject::tr("Combat log: %1").arg(exportTitle(session)), Escape::Markdown);
    out += "\n\n";
    appendWords(out, madeLine(session, options), Escape::Markdown);
    out += '\n';
    if (session.log().earlier() > 0) {
        out += '\n';
        appendText(out, words::earlier(session.log().earlier()), Escape::None);
        out += '\n';
    }
    const std::vector<const LogEntry*> shown = shownEntries(session, options);
    out.reserve(out.size() + shown.size() * 48);
    LocalTimes times;
    int turn = 0;
    int phase = 0;
    for (const LogEntry* entry : shown) {
        if (entry->turn != turn || entry->phase != phase) {
            turn = entry->turn;
            phase = entry->phase;
            out += "\n## ";
            out += words::turnAndPhase(turn, phase);
            out += "\n\n";
        }
        out += "- ";
        times.append(out, entry->time, false);
        out += ' ';
        appendText(out, entry->text, Escape::Markdown);
        out += '\n';
    }
    return bytesOf(out);
}

QByteArray logHtml(const Session& session, const ExportOptions& options)
{
    const QString title = QObject::tr("Combat log: %1").arg(exportTitle(session));
    std::string out = htmlHead(title);
    out += "<h1>";
    appendWords(out, title, Escape::Html);
    out += "</h1>\n<p class=\"made\">";
    appendWords(out, madeLine(session, options), Escape::Html);
    out += "</p>\n";
    if (session.log().earlier() > 0) {
        out += "<p class=\"earlier\">";
        appendText(out, words::earlier(session.log().earlier()), Escape::Html);
        out += "</p>\n";
    }
    const std::vector<const LogEntry*> shown = shownEntries(session, options);
    out.reserve(out.size() + shown.size() * 96);
    LocalTimes times;
    int turn = 0;
    int phase = 0;
    for (const LogEntry* entry : shown) {
        if (entry->turn != turn || entry->phase != phase) {
            if (turn != 0)
                out += "</ol>\n</section>\n";
            turn = entry->turn;
            phase = entry->phase;
            out += "<section>\n<h2>";
            out += words::turnAndPhase(turn, phase);
            out += "</h2>\n<ol>\n";
        }
        out += "<li><time datetime=\"";
        times.append(out, entry->time, true);
        out += "\">";
        times.append(out, entry->time, false);
        out += "</time> ";
        appendText(out, entry->text, Escape::Html);
        out += "</li>\n";
    }
    if (turn != 0)
        out += "</ol>\n</section>\n";
    out += "</body>\n</html>\n";
    return bytesOf(out);
}

QByteArray logCsv(const Session& session, const ExportOptions& options)
{
    std::string out;
    for (const QString& head : {QObject::tr("turn"), QObject::tr("phase"), QObject::tr("time"), QObject::tr("text")}) {
        if (!out.empty())
            out += ',';
        appendCsv(out, head.toUtf8().toStdString());
    }
    out += "\r\n";
    const std::vector<const LogEntry*> shown = shownEntries(session, options);
    out.reserve(out.size() + shown.size() * 56);
    LocalTimes times;
    std::string text;
    for (const LogEntry* entry : shown) {
        appendNumber(out, entry->turn);
        out += ',';
        appendNumber(out, entry->phase);
        out += ',';
        times.append(out, entry->time, true);
        out += ',';
        text.clear();
        appendText(text, entry->text, Escape::None);
        appendCsv(out, text);
        out += "\r\n";
    }
    return bytesOf(out);
}

QString notesText(const Combatant& combatant)
{
    // As a screen reader says them, control bytes of a file shown.
    QStringList notes;
    for (const Note& note : combatant.notes)
        notes << visible(noteSpoken(note));
    return notes.join(QStringLiteral("; "));
}

// The board's columns: Name, Speed, Dexterity, the counters in use, the
// twelve phases, Notes.
struct BoardShape {
    std::vector<std::string> counters;
    int columns = 0;
    int firstPhase = 0; // phase 1's column
    int phaseColumn = 0; // the current phase's
};

BoardShape boardShape(const Tracker& tracker)
{
    BoardShape shape;
    const Combat& combat = tracker.combat();
    for (int line = 0; line < combat.count(); ++line)
        for (const Counter& counter : combat.at(line).counters)
            if (std::find(shape.counters.begin(), shape.counters.end(), counter.name) == shape.counters.end())
                shape.counters.push_back(counter.name);
    shape.firstPhase = 3 + static_cast<int>(shape.counters.size());
    shape.phaseColumn = shape.firstPhase + std::clamp(tracker.phase(), 1, kPhases) - 1;
    shape.columns = shape.firstPhase + kPhases + 1;
    return shape;
}

// The board as it stands, cell by cell, into the file as each format sets
// it: the heading, then the rows in the board's order.
class BoardCells {
public:
    virtual ~BoardCells() = default;
    virtual void endRow() = 0;
    // A cell of Windows-1252 bytes (a name), or of the program's words and
    // numbers, already UTF-8.
    virtual void cell(int column, std::string_view bytes, bool names) = 0;
};

void walkBoard(const Session& session, const ExportOptions& options, const BoardShape& shape, BoardCells& cells)
{
    const Tracker& tracker = session.tracker();
    const Combat& combat = tracker.combat();
    const CombatAccount account(tracker);
    const auto utf8 = [](const QString& text) { return text.toUtf8().toStdString(); };
    const std::string unreadable = utf8(QObject::tr("unreadable"));
    std::array<std::string, 8> deeds;
    for (std::size_t deed = 0; deed < deeds.size(); ++deed)
        deeds[deed] = utf8(deedWord(static_cast<Deed>(deed)));
    cells.cell(0, utf8(QObject::tr("Name")), false);
    cells.cell(1, utf8(QObject::tr("Speed")), false);
    cells.cell(2, utf8(QObject::tr("Dexterity")), false);
    for (std::size_t c = 0; c < shape.counters.size(); ++c)
        cells.cell(3 + static_cast<int>(c), shape.counters[c], true);
    for (int phase = 1; phase <= kPhases; ++phase)
        cells.cell(shape.firstPhase + phase - 1, std::to_string(phase), false);
    cells.cell(shape.columns - 1, utf8(QObject::tr("Notes")), false);
    cells.endRow();
    std::string text;
    for (const int line : account.boardOrder()) {
        const Combatant& combatant = combat.at(line);
        if (combatant.hidden && !options.includeHidden)
            continue;
        const LineReading& reading = tracker.readingAt(line);
        text.clear();
        if (combatant.hidden)
            appendText(
                text, utf8(QObject::tr("%1 (hidden)").arg(toQString(nameOf(tracker.lineAt(line))))), Escape::None);
        else
            appendText(text, nameOf(tracker.lineAt(line)), Escape::None);
        cells.cell(0, text, false);
        text.clear();
        if (reading.speedReads)
            appendNumber(text, reading.speed);
        cells.cell(1, reading.speedReads ? std::string_view(text) : std::string_view(unreadable), false);
        text.clear();
        if (reading.dexterityReads)
            appendNumber(text, reading.dexterity);
        cells.cell(2, reading.dexterityReads ? std::string_view(text) : std::string_view(unreadable), false);
        for (std::size_t c = 0; c < shape.counters.size(); ++c) {
            text.clear();
            if (const Counter* has = combatant.counterNamed(shape.counters[c])) {
                appendNumber(text, has->value);
                text += '/';
                appendNumber(text, has->maximum);
            }
            cells.cell(3 + static_cast<int>(c), text, false);
        }
        for (int phase = 1; phase <= kPhases; ++phase)
            cells.cell(shape.firstPhase + phase - 1, deeds[static_cast<std::size_t>(account.in(line, phase))], false);
        cells.cell(shape.columns - 1, combatant.notes.empty() ? std::string() : utf8(notesText(combatant)), false);
        cells.endRow();
    }
}

QByteArray boardHtml(const Session& session, const ExportOptions& options)
{
    const QString title = QObject::tr("Turn Chart: %1").arg(exportTitle(session));
    std::string out = htmlHead(title);
    out += "<h1>";
    appendWords(out, title, Escape::Html);
    out += "</h1>\n<p class=\"made\">";
    appendWords(out, madeLine(session, options), Escape::Html);
    out += "</p>\n<table>\n<thead><tr>";
    const BoardShape shape = boardShape(session.tracker());
    // Each column's opening, the same for every row.
    std::vector<std::string> opens(static_cast<std::size_t>(shape.columns));
    for (int column = 0; column < shape.columns; ++column) {
        std::string& open = opens[static_cast<std::size_t>(column)];
        if (column == 0)
            open = " class=\"name\"";
        else if (column == shape.columns - 1)
            open = " class=\"notes\"";
        else if (column == shape.phaseColumn)
            open = " class=\"phase now\"";
        else if (column >= shape.firstPhase && column < shape.firstPhase + kPhases)
            open = " class=\"phase\"";
        open += '>';
    }
    struct Html : BoardCells {
        std::string& out;
        const std::vector<std::string>& opens;
        bool heading = true;
        Html(std::string& into, const std::vector<std::string>& o)
            : out(into)
            , opens(o)
        { }
        void cell(int column, std::string_view bytes, bool names) override
        {
            out += heading ? "<th" : "<td";
            out += opens[static_cast<std::size_t>(column)];
            if (names) {
                appendText(out, bytes, Escape::Html);
            } else {
                for (const char c : bytes)
                    if (c == '&' || c == '<' || c == '>' || c == '"')
                        out += c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : "&quot;";
                    else
                        out += c;
            }
            out += heading ? "</th>" : "</td>";
        }
        void endRow() override
        {
            out += heading ? "</tr></thead>\n<tbody>\n<tr>" : "</tr>\n<tr>";
            heading = false;
        }
    };
    out.reserve(out.size() + static_cast<std::size_t>(session.tracker().lineCount()) * 400);
    Html cells(out, opens);
    walkBoard(session, options, shape, cells);
    out.resize(out.size() - 4); // the row begun after the last
    out += "</tbody>\n</table>\n</body>\n</html>\n";
    return bytesOf(out);
}

QByteArray boardCsv(const Session& session, const ExportOptions& options)
{
    struct Csv : BoardCells {
        std::string out;
        std::string text;
        void cell(int column, std::string_view bytes, bool names) override
        {
            if (column > 0)
                out += ',';
            if (names) {
                text.clear();
                appendText(text, bytes, Escape::None);
                appendCsv(out, text);
            } else {
                appendCsv(out, bytes);
            }
        }
        void endRow() override { out += "\r\n"; }
    } cells;
    cells.out.reserve(static_cast<std::size_t>(session.tracker().lineCount()) * 64);
    walkBoard(session, options, boardShape(session.tracker()), cells);
    return bytesOf(cells.out);
}

ExportFormat formatOrRefuse(const FileName& name)
{
    const std::optional<ExportFormat> format = exportFormatOf(name);
    if (!format)
        throw FileError(QObject::tr("Cannot export to \"%1\": name it .md, .html or .csv").arg(displayName(name)));
    return *format;
}

} // namespace

std::optional<ExportFormat> exportFormatOf(const FileName& name)
{
    const auto dot = name.rfind('.');
    if (dot == FileName::npos || name.find('/', dot) != FileName::npos)
        return std::nullopt;
    const QString type = QString::fromLatin1(name.substr(dot + 1)).toLower();
    if (type == u"md"_qs || type == u"markdown"_qs)
        return ExportFormat::Markdown;
    if (type == u"html"_qs || type == u"htm"_qs)
        return ExportFormat::Html;
    if (type == u"csv"_qs)
        return ExportFormat::Csv;
    return std::nullopt;
}

QString exportTitle(const Session& session)
{
    // A combat kept in a combat file is known by that file, not by the
    // roster it began from.
    const FileName& file = session.combatFile().empty() ? session.fileName() : session.combatFile();
    return file.empty() ? QObject::tr("New roster") : displayName(file.substr(file.rfind('/') + 1));
}

QByteArray logExport(const Session& session, ExportFormat format, const ExportOptions& options)
{
    switch (format) {
    case ExportFormat::Markdown:
        return logMarkdown(session, options);
    case ExportFormat::Html:
        return logHtml(session, options);
    case ExportFormat::Csv:
        return logCsv(session, options);
    }
    return {};
}

QByteArray boardExport(const Session& session, ExportFormat format, const ExportOptions& options)
{
    return format == ExportFormat::Csv ? boardCsv(session, options) : boardHtml(session, options);
}

std::optional<FileError> exportLog(const Session& session, const FileName& name, const ExportOptions& options)
{
    return replaceFile(name, logExport(session, formatOrRefuse(name), options).toStdString(), Links::Follow);
}

std::optional<FileError> exportBoard(const Session& session, const FileName& name, const ExportOptions& options)
{
    const ExportFormat format = formatOrRefuse(name);
    if (format == ExportFormat::Markdown)
        throw FileError(QObject::tr("Cannot export the board to \"%1\": name it .html or .csv").arg(displayName(name)));
    return replaceFile(name, boardExport(session, format, options).toStdString(), Links::Follow);
}

} // namespace orvanel
