// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "session/Exports.h"

#include "core/CombatAccount.h"
#include "core/CombatLog.h"
#include "core/RosterLine.h"
#include "files/Text.h"
#include "session/Session.h"

#include <QObject>
#include <QStringList>
#include <algorithm>
#include <cctype>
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

std::string htmlHead(const QString& title)
{
    return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\" />\n<title>"
        + title.toHtmlEscaped().toStdString() + "</title>\n<style>" + kStyle + "</style>\n</head>\n<body>\n";
}

// A control character a name read from a file may hold, shown as the
// replacement character: a page or a sheet holds none of them.
QString visible(QString text)
{
    for (QChar& c : text)
        if ((c.unicode() < 0x20 && c != u'\t') || c.unicode() == 0x7F)
            c = QChar::ReplacementCharacter;
    return text;
}

QString csvField(const QString& text)
{
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n') && !text.contains(u'\r'))
        return text;
    QString quoted = text;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QString csvRow(const QStringList& fields)
{
    QStringList quoted;
    for (const QString& field : fields)
        quoted << csvField(field);
    return quoted.join(u',') + QStringLiteral("\r\n");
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
        if (options.includeHidden || (!entry.hidden && !names(entry.text, hidden)))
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

QString timeOf(const LogEntry& entry, const QString& format)
{
    return QDateTime::fromSecsSinceEpoch(entry.time).toString(format);
}

QByteArray logMarkdown(const Session& session, const ExportOptions& options)
{
    QString out = u"# "_qs + markdownText(QObject::tr("Combat log: %1").arg(exportTitle(session))) + u"\n\n"_qs
        + markdownText(madeLine(session, options)) + u"\n"_qs;
    if (session.log().earlier() > 0)
        out += u"\n"_qs + toQString(logWords::earlier(session.log().earlier())) + u"\n"_qs;
    int turn = 0;
    int phase = 0;
    for (const LogEntry* entry : shownEntries(session, options)) {
        if (entry->turn != turn || entry->phase != phase) {
            turn = entry->turn;
            phase = entry->phase;
            out += u"\n## "_qs + toQString(logWords::turnAndPhase(turn, phase)) + u"\n\n"_qs;
        }
        out += u"- "_qs + timeOf(*entry, QStringLiteral("HH:mm")) + u' ' + markdownText(visible(toQString(entry->text)))
            + u'\n';
    }
    return out.toUtf8();
}

QByteArray logHtml(const Session& session, const ExportOptions& options)
{
    const QString title = QObject::tr("Combat log: %1").arg(exportTitle(session));
    std::string out = htmlHead(title);
    out += "<h1>" + title.toHtmlEscaped().toStdString() + "</h1>\n<p class=\"made\">"
        + madeLine(session, options).toHtmlEscaped().toStdString() + "</p>\n";
    if (session.log().earlier() > 0)
        out += "<p class=\"earlier\">" + toQString(logWords::earlier(session.log().earlier())).toStdString() + "</p>\n";
    int turn = 0;
    int phase = 0;
    for (const LogEntry* entry : shownEntries(session, options)) {
        if (entry->turn != turn || entry->phase != phase) {
            if (turn != 0)
                out += "</ol>\n</section>\n";
            turn = entry->turn;
            phase = entry->phase;
            out += "<section>\n<h2>" + toQString(logWords::turnAndPhase(turn, phase)).toHtmlEscaped().toStdString()
                + "</h2>\n<ol>\n";
        }
        out += "<li><time datetime=\"" + timeOf(*entry, QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toStdString() + "\">"
            + timeOf(*entry, QStringLiteral("HH:mm")).toStdString() + "</time> "
            + visible(toQString(entry->text)).toHtmlEscaped().toUtf8().toStdString() + "</li>\n";
    }
    if (turn != 0)
        out += "</ol>\n</section>\n";
    out += "</body>\n</html>\n";
    return QByteArray::fromStdString(out);
}

QByteArray logCsv(const Session& session, const ExportOptions& options)
{
    QString out = csvRow({QObject::tr("turn"), QObject::tr("phase"), QObject::tr("time"), QObject::tr("text")});
    for (const LogEntry* entry : shownEntries(session, options))
        out += csvRow({QString::number(entry->turn), QString::number(entry->phase),
            timeOf(*entry, QStringLiteral("yyyy-MM-ddTHH:mm:ss")), visible(toQString(entry->text))});
    return out.toUtf8();
}

QString deedText(Deed deed)
{
    switch (deed) {
    case Deed::None:
        return {};
    case Deed::Acts:
        return QObject::tr("acts");
    case Deed::Acted:
        return QObject::tr("acted");
    case Deed::Holds:
        return QObject::tr("holds");
    case Deed::Aborted:
        return QObject::tr("aborted");
    case Deed::Recovers:
        return QObject::tr("recovers");
    case Deed::Out:
        return QObject::tr("out");
    case Deed::Aborts:
        return QObject::tr("aborts");
    }
    return {};
}

QString notesText(const Combatant& combatant)
{
    QStringList notes;
    for (const Note& note : combatant.notes) {
        const QString text = visible(toQString(note.text));
        if (note.ended)
            notes << QObject::tr("%1, ended").arg(text);
        else if (note.phasesLeft == 1)
            notes << QObject::tr("%1, 1 phase left").arg(text);
        else if (note.phasesLeft > 1)
            notes << QObject::tr("%1, %2 phases left").arg(text).arg(note.phasesLeft);
        else
            notes << QObject::tr("%1, until taken off").arg(text);
    }
    return notes.join(QStringLiteral("; "));
}

// The board as it stands, cell by cell: the rows in the board's order.
struct BoardTable {
    QStringList head;
    std::vector<QStringList> rows;
    int firstPhase = 0; // phase 1's column
    int phaseColumn = 0; // the current phase's
};

BoardTable boardTable(const Session& session, const ExportOptions& options)
{
    const Tracker& tracker = session.tracker();
    const Combat& combat = tracker.combat();
    const CombatAccount account(tracker);
    std::vector<std::string> counters;
    for (int line = 0; line < combat.count(); ++line)
        for (const Counter& counter : combat.at(line).counters)
            if (std::find(counters.begin(), counters.end(), counter.name) == counters.end())
                counters.push_back(counter.name);
    BoardTable table;
    table.head << QObject::tr("Name") << QObject::tr("Speed") << QObject::tr("Dexterity");
    for (const std::string& counter : counters)
        table.head << toQString(counter);
    table.firstPhase = static_cast<int>(table.head.size());
    table.phaseColumn = table.firstPhase + std::clamp(tracker.phase(), 1, kPhases) - 1;
    for (int phase = 1; phase <= kPhases; ++phase)
        table.head << QString::number(phase);
    table.head << QObject::tr("Notes");
    for (const int line : account.boardOrder()) {
        const Combatant& combatant = combat.at(line);
        if (combatant.hidden && !options.includeHidden)
            continue;
        const LineReading& reading = tracker.readingAt(line);
        QStringList row;
        const QString name = visible(session.nameAt(line));
        row << (combatant.hidden ? QObject::tr("%1 (hidden)").arg(name) : name);
        row << (reading.speedReads ? QString::number(reading.speed) : QObject::tr("unreadable"));
        row << (reading.dexterityReads ? QString::number(reading.dexterity) : QObject::tr("unreadable"));
        for (const std::string& counter : counters) {
            const Counter* has = combatant.counterNamed(counter);
            row << (has ? QObject::tr("%1/%2").arg(has->value).arg(has->maximum) : QString());
        }
        for (int phase = 1; phase <= kPhases; ++phase)
            row << deedText(account.in(line, phase));
        row << notesText(combatant);
        table.rows.push_back(std::move(row));
    }
    return table;
}

QByteArray boardHtml(const Session& session, const ExportOptions& options)
{
    const BoardTable table = boardTable(session, options);
    const QString title = QObject::tr("Turn Chart: %1").arg(exportTitle(session));
    std::string out = htmlHead(title);
    out += "<h1>" + title.toHtmlEscaped().toStdString() + "</h1>\n<p class=\"made\">"
        + madeLine(session, options).toHtmlEscaped().toStdString() + "</p>\n<table>\n<thead><tr>";
    const auto cellClass = [&table](int column) -> std::string {
        if (column == 0)
            return " class=\"name\"";
        if (column == static_cast<int>(table.head.size()) - 1)
            return " class=\"notes\"";
        if (column == table.phaseColumn)
            return " class=\"phase now\"";
        if (column >= table.firstPhase && column < table.firstPhase + kPhases)
            return " class=\"phase\"";
        return {};
    };
    for (int column = 0; column < static_cast<int>(table.head.size()); ++column)
        out += "<th" + cellClass(column) + ">" + table.head[column].toHtmlEscaped().toUtf8().toStdString() + "</th>";
    out += "</tr></thead>\n<tbody>\n";
    for (const QStringList& row : table.rows) {
        out += "<tr>";
        for (int column = 0; column < static_cast<int>(row.size()); ++column)
            out += "<td" + cellClass(column) + ">" + row[column].toHtmlEscaped().toUtf8().toStdString() + "</td>";
        out += "</tr>\n";
    }
    out += "</tbody>\n</table>\n</body>\n</html>\n";
    return QByteArray::fromStdString(out);
}

QByteArray boardCsv(const Session& session, const ExportOptions& options)
{
    const BoardTable table = boardTable(session, options);
    QString out = csvRow(table.head);
    for (const QStringList& row : table.rows)
        out += csvRow(row);
    return out.toUtf8();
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
    const FileName& file = session.fileName();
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
