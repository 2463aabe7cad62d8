// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "session/Exports.h"

#include "core/CombatAccount.h"
#include "core/CombatLog.h"
#include "core/RosterLine.h"
#include "files/Text.h"
#include "session/DeedWords.h"
#include "session/ExportsText.h"
#include "session/Session.h"

#include <QCoreApplication>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <vector>

namespace orvanel {

namespace {

// This unit's texts, in a translation context of their own.
class Words {
    Q_DECLARE_TR_FUNCTIONS(Exports)
};

using namespace exporting;

// A file's bytes as made.
using Bytes = std::string;

// Whether the text names one of these characters as a whole word.
bool names(const std::string& text, const std::vector<std::string>& hidden)
{
    // A byte from 0x80 up counts as part of a word, as the text may hold accented letters in a
    // single byte that isalnum need not know. The parameter is unsigned because isalnum is
    // undefined for negative values, which a plain char can hold.
    const auto wordEdge = [](unsigned char c) { return !std::isalnum(c) && c < 0x80; };
    for (const std::string& name : hidden) {
        // A hit inside a longer word does not end the search, which goes on one byte further. In
        // "Cyan hits Cy" the hit at 0 fails, being followed by "a", and the one at 10 matches, as
        // it ends the text.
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
    // Lines without a name are left out, because find matches an empty string at every position.
    // It would pass as a whole word at the end of any text closing with a full stop, and so
    // withhold that entry.
    for (int line = 0; line < tracker.combat().count(); ++line)
        if (tracker.combat().at(line).hidden && !nameOf(tracker.lineAt(line)).empty())
            hidden.emplace_back(nameOf(tracker.lineAt(line)));
    return hidden;
}

// The entries the export holds: those the players may see, unless all.
std::vector<const LogEntry*> shownEntries(const Session& session, const ExportOptions& options)
{
    // The names are those of the characters hidden now. An entry logged while a character was in
    // view is thus withheld too, once that character is hidden.
    const std::vector<std::string> hidden = hiddenNames(session.tracker());
    // These are pointers, not copies: the list must not outlive the log's entries or be kept
    // across a change to them.
    std::vector<const LogEntry*> shown;
    shown.reserve(session.log().size());
    // The tests run from cheap to dear: the text is searched only for an entry not itself marked
    // hidden, and only if some hidden character has a name.
    for (const LogEntry& entry : session.log().entries())
        if (options.includeHidden || (!entry.hidden && (hidden.empty() || !names(entry.text, hidden))))
            shown.push_back(&entry);
    return shown;
}

QString madeLine(const Session& session, const ExportOptions& options)
{
    return Words::tr("Turn %1, phase %2; made %3.")
        .arg(session.tracker().combat().turn())
        .arg(session.tracker().phase())
        .arg(options.made.toString(QStringLiteral("yyyy-MM-dd HH:mm")));
}

QByteArray bytesOf(const std::string& out)
{
    // The length is passed along, so the bytes are copied whole, without stopping at a zero byte.
    return QByteArray(out.data(), static_cast<qsizetype>(out.size()));
}

Bytes logMarkdown(const Session& session, const ExportOptions& options)
{
    std::string out = "# ";
    // The title holds a file name, which may contain characters that Markdown reads as markup, so
    // it is escaped, while the "# " before it is not.
    appendWords(out, Words::tr("Combat log: %1").arg(exportTitle(session)), Escape::Markdown);
    out += "\n\n";
    appendWords(out, madeLine(session, options), Escape::Markdown);
    out += '\n';
    if (session.log().earlier() > 0) {
        out += '\n';
        appendText(out, words::earlier(session.log().earlier()), Escape::None);
        out += '\n';
    }
    const std::vector<const LogEntry*> shown = shownEntries(session, options);
    // A rough guess at the bytes per entry. It only saves regrowing the string; longer entries
    // still fit.
    out.reserve(out.size() + shown.size() * 48);
    LocalTimes times;
    int turn = 0;
    int phase = 0;
    for (const LogEntry* entry : shown) {
        // A heading opens each run of entries that share turn and phase, in the log's order. The
        // turn must be compared as well: phase 12 of turn 1 followed directly by phase 12 of turn
        // 2 needs a new heading. Going back to an earlier phase gives that phase a second heading.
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
    return out;
}

Bytes logHtml(const Session& session, const ExportOptions& options)
{
    const QString title = Words::tr("Combat log: %1").arg(exportTitle(session));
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
    // Turn 0 stands for "no section open yet", both in the loop and after it. This relies on
    // logged turns never being 0.
    int turn = 0;
    int phase = 0;
    for (const LogEntry* entry : shown) {
        if (entry->turn != turn || entry->phase != phase) {
            // The section before is closed while turn still holds its value; after the assignments
            // below, the first entry would close a section that was never opened.
            if (turn != 0)
                out += "</ol>\n</section>\n";
            turn = entry->turn;
            phase = entry->phase;
            out += "<section>\n<h2>";
            out += words::turnAndPhase(turn, phase);
            out += "</h2>\n<ol>\n";
        }
        out += "<li><time datetime=\"";
        // The flag picks the form of the time: true for the datetime attribute, which programs
        // read, and false for the text that people see.
        times.append(out, entry->time, true);
        out += "\">";
        times.append(out, entry->time, false);
        out += "</time> ";
        appendText(out, entry->text, Escape::Html);
        out += "</li>\n";
    }
    // Closes the last section. If no entry was shown, none was opened and turn is still 0.
    if (turn != 0)
        out += "</ol>\n</section>\n";
    out += "</body>\n</html>\n";
    return out;
}

Bytes logCsv(const Session& session, const ExportOptions& options)
{
    std::string out;
    for (const QString& head : {Words::tr("turn"), Words::tr("phase"), Words::tr("time"), Words::tr("text")}) {
        // An empty output marks the first heading, which takes no comma before it.
        if (!out.empty())
            out += ',';
        appendCsv(out, head.toUtf8().toStdString());
    }
    // CSV rows end in a carriage return and a line feed, on every platform.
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
        // Most entries are printable ASCII without a comma or a quote: as
        // they are, at once.
        const std::string& said = entry->text;
        // Such text is the same in UTF-8 and needs no quotes. Line breaks and other control bytes
        // lie below 0x20 and fail the test, as do bytes from 0x7F up, so they take the slower way
        // through appendText and appendCsv.
        if (std::all_of(said.begin(), said.end(), [](char c) {
                return static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7F && c != ','
                    && c != '"';
            })) {
            out += said;
        } else {
            // The buffer is cleared, not made anew, so its memory serves all entries. The text is
            // converted first and set as a CSV field after, so that the quoting applies to what is
            // really written.
            text.clear();
            appendText(text, said, Escape::None);
            appendCsv(out, text);
        }
        out += "\r\n";
    }
    return out;
}

QString notesText(const Combatant& combatant)
{
    // As a screen reader says them, control bytes of a file shown.
    QStringList notes;
    for (const Note& note : combatant.notes)
        notes << visible(noteSpoken(note));
    // A semicolon parts the notes because each one may hold a comma of its own: "Entangled, 2
    // phases left; Flash, ended".
    return notes.join(QStringLiteral("; "));
}

// The board's columns: Name, Speed, Dexterity, the counters in use, the
// twelve phases, Notes.
struct BoardShape {
    // The names in the order first met going down the lines, each once. Their place here is their
    // column after the first three.
    std::vector<std::string> counters;
    int columns = 0;
    int firstPhase = 0; // phase 1's column
    int phaseColumn = 0; // the current phase's
};

BoardShape boardShape(const Tracker& tracker)
{
    BoardShape shape;
    const Combat& combat = tracker.combat();
    // Characters need not share the same counters, so the columns are the union of them all. One
    // with STUN and END and one with STUN and BODY give STUN, END, BODY.
    for (int line = 0; line < combat.count(); ++line)
        for (const Counter& counter : combat.at(line).counters)
            if (std::find(shape.counters.begin(), shape.counters.end(), counter.name) == shape.counters.end())
                shape.counters.push_back(counter.name);
    // Name, Speed and Dexterity take columns 0 to 2. With three counters, phase 1 is column 6,
    // phase 4 is column 9, Notes is column 18, and there are 19 columns in all.
    shape.firstPhase = 3 + static_cast<int>(shape.counters.size());
    // The clamp keeps the marked column among the phases, even if the tracker's phase lies outside
    // 1 to 12.
    shape.phaseColumn = shape.firstPhase + std::clamp(tracker.phase(), 1, kPhases) - 1;
    shape.columns = shape.firstPhase + kPhases + 1;
    return shape;
}

// The board as it stands, cell by cell, into the file as each format sets
// it: the heading, then the rows in the board's order.
class BoardCells {
public:
    virtual ~BoardCells() = default;
    // walkBoard gives each row's cells from column 0 rightwards, leaving none out, and then calls
    // this. The first row is the heading, and the writers rely on that order. The bytes passed to
    // cell may sit in a buffer used again for the next one, so a writer must copy them at once.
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
    const std::string unreadable = utf8(Words::tr("unreadable"));
    // The words are looked up and converted once, not for every character and phase. The array is
    // indexed by the deed's value, so the eight deeds must run from 0 to 7; a new one needs a
    // longer array, or the lookup below would read past its end. None has an empty word and gives
    // a blank cell.
    std::array<std::string, 8> deeds;
    for (std::size_t deed = 0; deed < deeds.size(); ++deed)
        deeds[deed] = utf8(deedWord(static_cast<Deed>(deed)));
    cells.cell(0, utf8(Words::tr("Name")), false);
    cells.cell(1, utf8(Words::tr("Speed")), false);
    cells.cell(2, utf8(Words::tr("Dexterity")), false);
    // Counter names are still the raw bytes of the roster, so the flag is true and the writer
    // converts them. The other headings are already UTF-8.
    for (std::size_t c = 0; c < shape.counters.size(); ++c)
        cells.cell(3 + static_cast<int>(c), shape.counters[c], true);
    for (int phase = 1; phase <= kPhases; ++phase)
        cells.cell(shape.firstPhase + phase - 1, std::to_string(phase), false);
    cells.cell(shape.columns - 1, utf8(Words::tr("Notes")), false);
    cells.endRow();
    std::string text;
    for (const int line : account.boardOrder()) {
        const Combatant& combatant = combat.at(line);
        // A hidden character is passed over before its first cell is written, so no part of a row
        // is left behind.
        if (combatant.hidden && !options.includeHidden)
            continue;
        const LineReading& reading = tracker.readingAt(line);
        text.clear();
        if (combatant.hidden)
            appendText(text, utf8(Words::tr("%1 (hidden)").arg(toQString(nameOf(tracker.lineAt(line))))), Escape::None);
        else
            appendText(text, nameOf(tracker.lineAt(line)), Escape::None);
        cells.cell(0, text, false);
        text.clear();
        // A speed that could not be read is written as a word, so that no number stands in the
        // cell as if it came from the roster. Dexterity is handled alike.
        if (reading.speedReads)
            appendNumber(text, reading.speed);
        cells.cell(1, reading.speedReads ? std::string_view(text) : std::string_view(unreadable), false);
        text.clear();
        if (reading.dexterityReads)
            appendNumber(text, reading.dexterity);
        cells.cell(2, reading.dexterityReads ? std::string_view(text) : std::string_view(unreadable), false);
        for (std::size_t c = 0; c < shape.counters.size(); ++c) {
            text.clear();
            // A value of 24 with a maximum of 30 gives "24/30". A character without this counter
            // still gets a cell, an empty one, or the rest of the row would slip one column to the
            // left.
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

Bytes boardHtml(const Session& session, const ExportOptions& options)
{
    const QString title = Words::tr("Turn Chart: %1").arg(exportTitle(session));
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
        // The current phase is tested before the phases at large, as it lies within their range
        // and would otherwise never get its "now". Speed, Dexterity and the counters match none of
        // the tests and get no class.
        if (column == 0)
            open = " class=\"name\"";
        else if (column == shape.columns - 1)
            open = " class=\"notes\"";
        else if (column == shape.phaseColumn)
            open = " class=\"phase now\"";
        else if (column >= shape.firstPhase && column < shape.firstPhase + kPhases)
            open = " class=\"phase\"";
        // The closing bracket is part of the stored text, so a cell is written as "<th" or "<td",
        // this, and the content.
        open += '>';
    }
    struct Html : BoardCells {
        // Both members are references to locals of boardHtml, so the writer must not outlive that
        // call.
        std::string& out;
        const std::vector<std::string>& opens;
        // True until the first endRow, which makes the cells of the first row headings.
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
                // This text is already UTF-8 and must not be converted again, so it is escaped
                // here byte by byte. The four characters replaced are ASCII and never occur inside
                // a longer UTF-8 sequence.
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
            // Each row's end also opens the next row, as the writer is not told when a row begins.
            // The heading's end opens the table's body as well.
            out += heading ? "</tr></thead>\n<tbody>\n<tr>" : "</tr>\n<tr>";
            heading = false;
        }
    };
    out.reserve(out.size() + static_cast<std::size_t>(session.tracker().lineCount()) * 400);
    Html cells(out, opens);
    walkBoard(session, options, shape, cells);
    // Both endings written by endRow finish with "<tr>", which is four bytes, so this holds also
    // for a board with no rows below its heading.
    out.resize(out.size() - 4); // the row begun after the last
    out += "</tbody>\n</table>\n</body>\n</html>\n";
    return out;
}

Bytes boardCsv(const Session& session, const ExportOptions& options)
{
    struct Csv : BoardCells {
        std::string out;
        std::string text;
        void cell(int column, std::string_view bytes, bool names) override
        {
            // Columns come in order from 0, so the number alone tells whether a comma is due.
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
    // The string is a member of a local, which a plain return would copy; the move hands its
    // memory over.
    return std::move(cells.out);
}

Bytes logBytes(const Session& session, ExportFormat format, const ExportOptions& options)
{
    // There is no default, so that a compiler can warn when a format is added and not handled
    // here.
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

Bytes boardBytes(const Session& session, ExportFormat format, const ExportOptions& options)
{
    // Every format but CSV gives HTML, so Markdown asked of boardExport comes back as HTML.
    // exportBoard refuses Markdown before it gets here.
    return format == ExportFormat::Csv ? boardCsv(session, options) : boardHtml(session, options);
}

ExportFormat formatOrRefuse(const FileName& name)
{
    // The type is settled before any file is written, so a name with another ending throws and
    // leaves the old file as it was.
    const std::optional<ExportFormat> format = exportFormatOf(name);
    if (!format)
        throw FileError(Words::tr("Cannot export to \"%1\": name it .md, .html or .csv").arg(displayName(name)));
    return *format;
}

} // namespace

std::optional<ExportFormat> exportFormatOf(const FileName& name)
{
    const auto dot = name.rfind('.');
    // The last dot must come after the last slash: in "notes.d/log" it belongs to the folder, and
    // the file has no type.
    if (dot == FileName::npos || name.find('/', dot) != FileName::npos)
        return std::nullopt;
    // Every byte is a character in Latin-1, so an odd name cannot fail here; it just matches none
    // of the types. Lowering the case lets ".CSV" pass as ".csv".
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
    // Only the part after the last slash is shown. Without a slash, rfind gives npos, and adding 1
    // wraps round to 0, so the whole name is kept.
    return file.empty() ? Words::tr("New roster") : displayName(file.substr(file.rfind('/') + 1));
}

QByteArray logExport(const Session& session, ExportFormat format, const ExportOptions& options)
{
    return bytesOf(logBytes(session, format, options));
}

QByteArray boardExport(const Session& session, ExportFormat format, const ExportOptions& options)
{
    return bytesOf(boardBytes(session, format, options));
}

std::optional<FileError> exportLog(const Session& session, const FileName& name, const ExportOptions& options)
{
    // The export is made whole in memory before replaceFile is called, so neither a refused type
    // nor a failure while making it touches the old file.
    return replaceFile(name, logBytes(session, formatOrRefuse(name), options), Links::Follow);
}

std::optional<FileError> exportBoard(const Session& session, const FileName& name, const ExportOptions& options)
{
    const ExportFormat format = formatOrRefuse(name);
    // Markdown passes formatOrRefuse because the log can be written in it, so the board needs this
    // refusal of its own, with a message naming only the types it takes.
    if (format == ExportFormat::Markdown)
        throw FileError(Words::tr("Cannot export the board to \"%1\": name it .html or .csv").arg(displayName(name)));
    return replaceFile(name, boardBytes(session, format, options), Links::Follow);
}

} // namespace orvanel
