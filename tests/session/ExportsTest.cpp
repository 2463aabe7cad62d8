// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

// The log and the board exported: each format read back and compared with
// what the session holds, nothing of a hidden character unless asked, and
// a failed export leaving the old file as it was.
#include "session/Exports.h"
#include "core/CombatLog.h"
#include "core/RosterLine.h"
#include "files/Text.h"
#include "session/Session.h"
#include "tests/support/FaultyCalls.h"
#include "tests/support/ScriptedRandom.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace orvanel {
namespace {

using testing::bytesOf;
using testing::readAll;

struct Told {
    int turn;
    int phase;
    QString text;
    std::int64_t time = 0; // compared by the CSV alone
    // The time stays out of equality because the Markdown and HTML readers leave it at 0. The CSV
    // test checks its time column separately.
    bool operator==(const Told& other) const
    {
        return turn == other.turn && phase == other.phase && text == other.text;
    }
};

void PrintTo(const Told& told, std::ostream* out)
{
    *out << told.turn << "/" << told.phase << " " << told.text.toStdString();
}

// Gives the first line with that very name, or -1 without failing the test. It stands outside the
// fixture because the CSV test at the end has a session of its own.
int lineNamed(const Session& session, std::string_view name)
{
    for (int line = 0; line < session.tracker().lineCount(); ++line)
        if (nameOf(session.tracker().lineAt(line)) == name)
            return line;
    return -1;
}

// A four-turn combat: marks, holds, damage, notes that run out, a
// recovery, and Secret, hidden from the players, in all of it.
class Exports : public ::testing::Test {
protected:
    Exports()
    {
        session_.start(std::nullopt);
        // Dexterity is 10 plus Speed, so Bea has 15 and Thug 1 has 12.
        for (const auto& [name, speed] :
            std::vector<std::pair<const char*, int>>{{"Bea", 5}, {"Dov", 4}, {"Eve", 3}, {"Secret", 4}, {"Thug 1", 2}})
            session_.addCharacter(name, speed, 10 + speed);
        for (const char* name : {"Bea", "Dov", "Eve", "Secret", "Thug 1"})
            session_.setCounters(line(name), {{"STUN", 30, 30, 5, true}, {"END", 40, 40, 5, false}});
        session_.setHidden(line("Secret"), true);
        // The comma, quotes and angle brackets make each format escape something. Two phases let
        // the note run out well within the loop below, so its end is part of the combat too.
        session_.addNote(line("Eve"), "Entangled, \"badly\" <b>", 2);
        // Thirty-six steps are three turns of twelve phases, which must leave the combat in turn
        // 4, as checked after the loop.
        for (int phase = 0; phase < 36; ++phase) {
            session_.nextPhase();
            // Marks everyone due in this phase, with all the work in the loop's condition. It ends
            // when firstDue gives a negative line, or when markActed refuses, without which a
            // refused mark would find the same character due again for ever.
            for (int due = session_.firstDue(); due >= 0 && session_.markActed(due); due = session_.firstDue()) { }
            // Hits Eve and Secret together in five of the steps (3, 10, 17, 24 and 31), so shown
            // and hidden damage come from the same stroke. The condition below hits Secret alone
            // in steps 5, 16 and 27.
            if (phase % 7 == 3)
                session_.damage({line("Eve"), line("Secret")}, {{"STUN", 9}, {"END", 2}});
            if (phase % 11 == 5)
                session_.damage({line("Secret")}, {{"STUN", 40}});
        }
        // EXPECT and not ASSERT, since a fatal assertion returns a value-less result that a
        // constructor does not allow.
        EXPECT_EQ(session_.tracker().combat().turn(), 4);
        // Put on after the last phase with 0 for its length, so it still stands when the board is
        // exported, where it reads "until taken off".
        session_.addNote(line("Eve"), "Flying, \"high\" <b>", 0);
    }
    int line(std::string_view name) const { return lineNamed(session_, name); }
    // What an export should hold, taken from the session's own log in order. Without all, it
    // leaves out entries marked hidden and also those that name Secret without the mark, since
    // Secret was added and given counters before it was hidden.
    std::vector<Told> logged(bool all) const
    {
        std::vector<Told> told;
        for (const LogEntry& entry : session_.log().entries())
            if (all || (!entry.hidden && entry.text.find("Secret") == std::string::npos))
                told.push_back({entry.turn, entry.phase, toQString(entry.text), entry.time});
        return told;
    }
    FileName path(const char* name) const { return bytesOf(dir_.filePath(name)); }

    QTemporaryDir dir_;
    Session session_{std::make_unique<testing::ScriptedRandom>()};
};

// A strict reader, separate from the code that writes: a row ends at CR LF alone, and a lone CR or
// LF outside quotes stays in the field. For example, the field "a ""b"", c" comes back as a "b",
// c.
std::vector<QStringList> parseCsv(const QString& text)
{
    std::vector<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // The doubled quote has to be tried before the closing one, or the first of the pair
            // would end the field. The extra step passes over the second.
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
                field += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            row << field;
            field.clear();
        } else if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            row << field;
            field.clear();
            rows.push_back(row);
            row.clear();
            ++i;
        } else {
            field += c;
        }
    }
    // Fields left over here mean that the text did not end with CR LF, as the last row must too.
    EXPECT_TRUE(field.isEmpty() && row.isEmpty()) << "the last row unended";
    return rows;
}

// A heading sets the turn and phase for the items under it until the next heading. Items before
// any heading would get 0 and 0, and so fail the comparison.
std::vector<Told> parseMarkdown(const QString& text)
{
    std::vector<Told> told;
    int turn = 0;
    int phase = 0;
    for (const QString& line : text.split(u'\n')) {
        if (line.startsWith(u"## Turn ")) {
            // Splitting on ", phase " rather than on a comma keeps a turn such as 1,234 whole; its
            // comma is removed before the number is read.
            const QStringList parts = line.mid(8).split(QStringLiteral(", phase "));
            EXPECT_EQ(parts.size(), 2) << line.toStdString();
            turn = parts.value(0).remove(u',').toInt();
            phase = parts.value(1).toInt();
        } else if (line.startsWith(u"- ")) {
            // "- 22:41 text", the text's own Markdown characters escaped.
            EXPECT_EQ(line[4], u':') << line.toStdString();
            QString plain;
            // In "- 22:41 text" the mark takes positions 0 and 1, the time 2 to 6 and a space 7,
            // so the text starts at 8.
            for (qsizetype i = 8; i < line.size(); ++i) {
                // A backslash is dropped and the character after it taken as it is. One of the
                // listed characters without a backslash fails the test, so a forgotten escape
                // shows even where the text would compare equal.
                if (line[i] == u'\\' && i + 1 < line.size())
                    ++i;
                else
                    EXPECT_FALSE(QStringLiteral("`*_[]<>|#~").contains(line[i])) << line.toStdString();
                plain += line[i];
            }
            told.push_back({turn, phase, plain});
        }
    }
    return told;
}

// Reads the page with an XML parser, which asks more than a browser would: every element closed
// and every bare < or & escaped. As in the Markdown, the last heading gives the turn and phase of
// each item.
std::vector<Told> parseHtmlLog(const QByteArray& html)
{
    std::vector<Told> told;
    QXmlStreamReader xml(html);
    int turn = 0;
    int phase = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"h2") {
            // Skips the five characters of "Turn " before splitting.
            const QStringList parts = xml.readElementText().mid(5).split(QStringLiteral(", phase "));
            turn = parts.value(0).remove(u',').toInt();
            phase = parts.value(1).toInt();
        } else if (xml.name() == u"li") {
            // By default readElementText raises an error at a child element, so those inside an
            // item are asked for by name. The first six characters are the time and a space, as in
            // "22:41 ".
            const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            told.push_back({turn, phase, text.mid(6)});
        }
    }
    // The loop also ends at a parse error, because atEnd is then true, so a broken page is told
    // from a finished one here.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return told;
}

TEST_F(Exports, eachFormatOfTheLogReadsBackAsTheLog)
{
    for (const bool all : {false, true}) {
        const ExportOptions options{all, QDateTime::currentDateTime()};
        const std::vector<Told> expected = logged(all);
        // Guards the comparisons below, which would also hold between an empty log and an empty
        // export.
        ASSERT_GT(expected.size(), 80U);

        const QString markdown = QString::fromUtf8(logExport(session_, ExportFormat::Markdown, options));
        EXPECT_TRUE(markdown.startsWith(QStringLiteral("# Combat log: New roster\n")));
        EXPECT_EQ(parseMarkdown(markdown), expected);

        const std::vector<QStringList> rows
            = parseCsv(QString::fromUtf8(logExport(session_, ExportFormat::Csv, options)));
        // One row more than the entries, for the heading. These are ASSERTs because the loop
        // indexes rows, and four fields of each, without further checks.
        ASSERT_EQ(rows.size(), expected.size() + 1);
        EXPECT_EQ(rows[0], QStringList({"turn", "phase", "time", "text"}));
        for (std::size_t i = 0; i < expected.size(); ++i) {
            ASSERT_EQ(rows[i + 1].size(), 4);
            // The parentheses around Told keep the macro from splitting its arguments at the
            // commas inside the braces.
            EXPECT_EQ((Told{rows[i + 1][0].toInt(), rows[i + 1][1].toInt(), rows[i + 1][3]}), expected[i]);
            // The local time, as the system's clock gives it.
            EXPECT_EQ(rows[i + 1][2],
                QDateTime::fromSecsSinceEpoch(expected[i].time).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")));
        }

        EXPECT_EQ(parseHtmlLog(logExport(session_, ExportFormat::Html, options)), expected);
    }
}

// Secret's name in no export, of the log or the board, in no format,
// unless the game master asks for the hidden.
TEST_F(Exports, areTitledByTheCombatFileOnceThereIsOne)
{
    EXPECT_EQ(exportTitle(session_), QStringLiteral("New roster"));
    session_.keepCombatFile(path("fight.orvc"));
    EXPECT_EQ(exportTitle(session_), QStringLiteral("fight.orvc"));
    EXPECT_TRUE(
        QString::fromUtf8(logExport(session_, ExportFormat::Markdown)).startsWith(u"# Combat log: fight.orvc\n"));
}

TEST_F(Exports, holdNothingOfAHiddenCharacterUnlessAsked)
{
    // Compares with all instead of expecting no name, so that it also fails when the hidden are
    // asked for and left out. The format is cast to a number to show in a failure which one it
    // was.
    for (const bool all : {false, true})
        for (const ExportFormat format : {ExportFormat::Markdown, ExportFormat::Html, ExportFormat::Csv}) {
            const ExportOptions options{all, QDateTime::currentDateTime()};
            EXPECT_EQ(logExport(session_, format, options).contains("Secret"), all) << static_cast<int>(format);
            EXPECT_EQ(boardExport(session_, format, options).contains("Secret"), all) << static_cast<int>(format);
        }
    // Hidden after the entries that name it were made: still left out.
    session_.setHidden(line("Eve"), true);
    // Called without options, an export leaves out the hidden, the same as with all set to false.
    EXPECT_FALSE(logExport(session_, ExportFormat::Markdown).contains("Eve"));
    EXPECT_FALSE(boardExport(session_, ExportFormat::Csv).contains("Eve"));
}

TEST_F(Exports, theBoardReadsBackAsItStands)
{
    const std::vector<QStringList> rows = parseCsv(QString::fromUtf8(boardExport(session_, ExportFormat::Csv)));
    ASSERT_EQ(rows.size(), 5U); // the heading and four shown
    EXPECT_EQ(rows[0],
        QStringList({"Name", "Speed", "Dexterity", "STUN", "END", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10",
            "11", "12", "Notes"}));
    // Eve, out, in the phases left; Dov, Speed 4, in 3, 6, 9 and 12.
    const auto eve = std::find_if(rows.begin(), rows.end(), [](const QStringList& r) { return r[0] == "Eve"; });
    const auto dov = std::find_if(rows.begin(), rows.end(), [](const QStringList& r) { return r[0] == "Dov"; });
    ASSERT_NE(eve, rows.end());
    ASSERT_NE(dov, rows.end());
    // The counters are compared with what the session holds now, as the damage and recoveries of
    // the combat have changed them.
    const Combatant& combatant = session_.tracker().combat().at(line("Eve"));
    EXPECT_EQ((*eve)[1], "3");
    // Five columns come before the phases, so phase p stands in column 4 + p: 16 is phase 12, and
    // the notes follow in 17.
    EXPECT_EQ((*eve)[16], "out");
    EXPECT_EQ((*eve)[17], "Flying, \"high\" <b>, until taken off");
    EXPECT_EQ((*eve)[3], QString("%1/30").arg(combatant.counters[0].value));
    EXPECT_EQ((*eve)[4], QString("%1/40").arg(combatant.counters[1].value));
    // Speed 4 acts in every third phase, so the cell must be empty exactly where the phase does
    // not divide by 3.
    for (int phase = 1; phase <= 12; ++phase)
        EXPECT_EQ((*dov)[4 + phase].isEmpty(), phase % 3 != 0) << phase << dov->join(u'|').toStdString();

    QXmlStreamReader xml(boardExport(session_, ExportFormat::Html));
    int cells = 0;
    int rowsRead = 0;
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement) {
            // Just td is counted, so the heading adds to the rows but not to the cells: five rows,
            // and four characters of 18 columns, 72 cells.
            cells += xml.name() == u"td" ? 1 : 0;
            rowsRead += xml.name() == u"tr" ? 1 : 0;
        }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(rowsRead, 5);
    EXPECT_EQ(cells, 4 * 18);
}

// The file's type chooses the format; one it does not know is refused.
TEST_F(Exports, writeByTheFilesTypeAndRefuseOthers)
{
    // A false result means that the export went through. The type in capitals must be known as
    // well.
    ASSERT_FALSE(exportLog(session_, path("log.MD")));
    EXPECT_EQ(QByteArray::fromStdString(readAll(path("log.MD"))), logExport(session_, ExportFormat::Markdown));
    ASSERT_FALSE(exportLog(session_, path("log.csv")));
    EXPECT_EQ(readAll(path("log.csv")).substr(0, 22), "turn,phase,time,text\r\n");
    ASSERT_FALSE(exportBoard(session_, path("board.htm")));
    EXPECT_EQ(readAll(path("board.htm")).substr(0, 15), "<!DOCTYPE html>");
    testing::writeFile(dir_, "old.txt", "old");
    EXPECT_THROW((void)exportLog(session_, path("old.txt")), FileError);
    // The board is refused as .md, although the log can be written to that type.
    EXPECT_THROW((void)exportBoard(session_, path("board.md")), FileError);
    EXPECT_EQ(readAll(path("old.txt")), "old");
    // The four are log.MD, log.csv, board.htm and old.txt, so the refused board.md has left no
    // file behind.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files).size(), 4);
}

// Every call of the export failing in turn: the old file as it was, and
// nothing left beside it.
TEST_F(Exports, aFailedExportKeepsTheOldFile)
{
    testing::writeFile(dir_, "log.html", "old");
    testing::FaultyCalls calls;
    ASSERT_FALSE(exportLog(session_, path("log.html")));
    // The first export runs without a fault to learn which calls it makes and in what order. The
    // list is copied because the same recorder serves the runs that follow.
    const std::vector<std::string> clean = calls.calls;
    for (const char* expected : {"open", "write", "fsync", "rename"})
        EXPECT_NE(std::find(clean.begin(), clean.end(), expected), clean.end()) << expected;
    int refused = 0;
    // Each round starts from the old text again and makes the call at position n fail, so every
    // step of the clean run is tried once.
    for (std::size_t n = 0; n < clean.size(); ++n) {
        testing::writeFile(dir_, "log.html", "old");
        calls.reset();
        calls.failAt = static_cast<int>(n);
        try {
            if (exportLog(session_, path("log.html")))
                continue; // the folder's sync: the file is in place
        } catch (const FileError&) {
            ++refused;
            EXPECT_EQ(readAll(path("log.html")), "old") << clean[n];
        }
        // Hidden files are counted too, so a temporary file left under a name with a leading dot
        // would show.
        EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden).size(), 1) << clean[n];
    }
    // At least four refusals are needed, so the loop cannot pass with the faults never reaching
    // the export.
    EXPECT_GT(refused, 3);
}

// The log's page as a browser shows it, kept for a look in
// tests/exports-seen: the browser is there to open it at all.
TEST_F(Exports, theHtmlOpensInABrowser)
{
    const QString chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
    if (chromium.isEmpty())
        GTEST_SKIP() << "no chromium";
    // Under the directory the test runs in, not the temporary one, so the pages outlive the test.
    const QString seen = QDir::current().absoluteFilePath(QStringLiteral("exports-seen"));
    QDir().mkpath(seen);
    for (const auto& [name, bytes] : std::vector<std::pair<QString, QByteArray>>{
             {"log", logExport(session_, ExportFormat::Html)}, {"board", boardExport(session_, ExportFormat::Html)}}) {
        const QString page = seen + u'/' + name + QStringLiteral(".html");
        const QString picture = seen + u'/' + name + QStringLiteral(".png");
        // A picture from an earlier run would satisfy the size check below even if the browser
        // drew nothing.
        QFile::remove(picture);
        ASSERT_FALSE(replaceFile(bytesOf(page), bytes.toStdString(), Links::Follow));
        QProcess browser;
        // The profile goes into the temporary directory, which keeps the run apart from the user's
        // own browser profile.
        browser.start(chromium,
            {"--headless", "--no-sandbox", "--disable-gpu", "--user-data-dir=" + dir_.filePath("chromium"),
                "--window-size=1000,1400", "--screenshot=" + picture, "file://" + page});
        ASSERT_TRUE(browser.waitForFinished(60000));
        // A missing file has size 0, so this fails both when no picture was made and when it is
        // too small to hold a drawn page.
        EXPECT_GT(QFileInfo(picture).size(), 10000) << picture.toStdString();
    }
}

// Each kind of entry text in a CSV field as it is: a quote alone, a comma
// alone, both, a byte past ASCII, and plain words.
TEST(ExportsCsv, everyEntryTextComesBackFromItsField)
{
    Session session{std::make_unique<testing::ScriptedRandom>()};
    session.start(std::nullopt);
    session.addCharacter("Bea", 12, 10);
    const int bea = lineNamed(session, "Bea");
    // The \xE9 is a single byte, not valid UTF-8 by itself, so the export has to convert it, and
    // the check below expects the same result as toQString gives.
    for (const char* note : {"Marked \"red\"", "Slowed, badly", "Held, \"fast\"", "Caf\xE9", "Blessed"})
        session.addNote(bea, note, 0);
    const std::vector<QStringList> rows = parseCsv(QString::fromUtf8(logExport(session, ExportFormat::Csv)));
    ASSERT_EQ(rows.size(), session.log().size() + 1);
    for (std::size_t i = 0; i < session.log().size(); ++i) {
        ASSERT_EQ(rows[i + 1].size(), 4) << i;
        EXPECT_EQ(rows[i + 1][3], toQString(session.log().at(i).text));
    }
    // The five notes are the last five rows, so the first of them is at size less 5. With a length
    // of 0 the text ends after the note, with no count of phases.
    EXPECT_EQ(rows.back()[3], QStringLiteral("Note on Bea: Blessed."));
    EXPECT_EQ(rows[rows.size() - 5][3], QStringLiteral("Note on Bea: Marked \"red\"."));
}

} // namespace
} // namespace orvanel
