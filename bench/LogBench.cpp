// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

// The combat log's cost: a mark on a full roster with the board and its Log
// pane open, with a log of 10,000 entries against the same mark with an
// empty log, in turn in one loop, each timed until the application is idle
// again; and the exports of a full roster's board and of a 10,000-entry log
// against writing the same bytes plainly (write, fsync, rename).
#include "core/CombatAccount.h"
#include "core/Random.h"
#include "core/RosterLine.h"
#include "core/Tracker.h"
#include "files/RosterFile.h"
#include "files/Text.h"
#include "session/DeedWords.h"
#include "session/Exports.h"
#include "session/Session.h"
#include "ui/board/TurnChartWindow.h"
#include "ui/main/IdleTeller.h"
#include "ui/main/Program.h"

#include "bench/Ratios.h"
#include "tests/support/SessionProbe.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <array>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <unistd.h>

using namespace orvanel;
using orvanel::bench::verdict;
using orvanel::testing::mutableTracker;

namespace {

// Sets each measured step beside a floor timed in the same loop. The two Programs are built on
// first request by shown and then shared, so a benchmark works on the windows and session left by
// the one before it. BM_MarkWithLog uses both and undoes its marks, while BM_Export uses the one
// with the filled log and, for the board, checks PlainBoard's bytes before timing. Both keep their
// own sums of seconds and publish them as counters, which printRatios looks up by benchmark name
// after the run.
constexpr int kFull = Tracker::kMaxLines;
using Clock = std::chrono::steady_clock;

// The fixed seed makes a build produce the same roster on each run. Speeds fall in 1 to 12 and
// dexterities in 1 to 255, since each remainder is raised by one.
std::vector<std::string> makeLines(int count, std::uint32_t seed)
{
    std::mt19937 gen(seed);
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i)
        lines.push_back(makeRosterLine(
            static_cast<int>(gen() % 12) + 1, static_cast<int>(gen() % 255) + 1, "Character " + std::to_string(i)));
    // Without the shuffle the numbers in the names would rise with the position in the roster.
    std::shuffle(lines.begin(), lines.end(), gen);
    return lines;
}

// Runs the event loop until two passes in a row find nothing to do. Any handled event or awaited
// timer sets the count back to 0, so work that leads to more work is still inside the caller's
// timed span.
void settle()
{
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    for (int quiet = 0; quiet < 2;) {
        QCoreApplication::sendPostedEvents();
        if (dispatcher->processEvents(QEventLoop::AllEvents)) {
            quiet = 0;
        } else if (timerDueSoon()) {
            // A timer about to fire counts as unfinished work: block until something arrives, then
            // start counting quiet passes again.
            dispatcher->processEvents(QEventLoop::WaitForMoreEvents);
            quiet = 0;
        } else {
            ++quiet;
        }
    }
}

double seconds(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

QTemporaryDir& scratch()
{
    // Made at the first call and removed with its files when the program exits. It lies under the
    // current directory, so the files timed are on that directory's file system, and the cost of
    // fsync depends on where the bench is started.
    static QTemporaryDir dir(QDir::currentPath() + QStringLiteral("/log-bench-XXXXXX"));
    return dir;
}

FileName inScratch(const char* name)
{
    return QFile::encodeName(scratch().filePath(QString::fromLatin1(name))).toStdString();
}

// Gone before the application is.
std::unique_ptr<Program> programs[2];

// A full roster on the board, its Log pane open; with a log of 10,000
// entries (marks and notes over many turns), or none.
Program& shown(bool fullLog)
{
    // Slot 1 holds the program with the filled log, slot 0 the one with none. Later calls return
    // the same program as it stands, without building it again.
    auto& program = programs[fullLog ? 1 : 0];
    if (!program) {
        // Both programs get the same random seed and, below, the same lines, so they start out
        // alike and part only where the log is filled.
        program = std::make_unique<Program>(
            std::vector<std::string>{"orvanel"}, std::make_unique<SeededRandom>(1), std::nullopt);
        mutableTracker(program->session).addLines(makeLines(kFull, 7));
        mutableTracker(program->session).recompute();
        program->mainWindow.show();
        Session& s = program->session;
        // With fullLog false the condition fails at once and the log is left alone. Otherwise the
        // log's size ends the loop, not the number of steps.
        for (int step = 0; fullLog && s.log().size() < kMaxLogEntries; ++step) {
            // A phase of 40 marks and notes, then the next.
            const int due = s.firstDue();
            // Steps 0 to 38 each add a note and a mark for the line first due, and step 39 moves
            // to the next phase, as steps 79 and 119 do. A negative due means there is no line to
            // mark, so the phase moves on early.
            if (due < 0 || step % 40 == 39) {
                s.nextPhase();
                continue;
            }
            s.addNote(due, "Blessed", 2);
            s.markActed(due);
        }
        program->turnChart().open();
        // The action is found by its object name, so this string has to match the one the window
        // gives it.
        program->turnChart().findChild<QAction*>(QStringLiteral("logAction"))->trigger();
        // The first layout and painting are finished here, so they don't fall into the first timed
        // mark.
        settle();
    }
    return *program;
}

// A mark with the log full against the same mark with it empty, in turn;
// each undone, untimed, before the next.
void BM_MarkWithLog(benchmark::State& state)
{
    // Both programs are fetched before the loop, which keeps their building out of the timing.
    Program& empty = shown(false);
    Program& full = shown(true);
    double fullSeconds = 0;
    double emptySeconds = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        (void)empty.session.markActed(empty.session.firstDue());
        settle();
        const auto t1 = Clock::now();
        (void)full.session.markActed(full.session.firstDue());
        settle();
        const auto t2 = Clock::now();
        // t1 ends the empty log's span and starts the full log's, so both marks are timed back to
        // back under the same conditions.
        emptySeconds += seconds(t0, t1);
        fullSeconds += seconds(t1, t2);
        state.PauseTiming();
        // Undoing puts the marks back, so that the log and the lines due don't drift from one
        // iteration to the next. The settle after it uses up the repaints this causes before the
        // next t0.
        empty.session.undo();
        full.session.undo();
        settle();
        state.ResumeTiming();
    }
    // The library's own time covers both marks together, so the separate figures exist only as
    // these counters. For example, 3 ms with the full log against 2 ms with the empty one gives a
    // ratio of 1.5.
    state.counters["ratio"] = fullSeconds / emptySeconds;
    state.counters["step_ms"] = 1e3 * fullSeconds / static_cast<double>(state.iterations());
    state.counters["floor_ms"] = 1e3 * emptySeconds / static_cast<double>(state.iterations());
}
BENCHMARK(BM_MarkWithLog)->Unit(benchmark::kMillisecond);

// The plain floor: the same bytes written, synced and renamed over.
void plainWrite(const QByteArray& bytes)
{
    static const FileName temp = inScratch("plain.tmp");
    static const FileName path = inScratch("plain.out");
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const char* at = bytes.constData();
    // write may take fewer bytes than it was given, so the pointer and the count left move on by
    // what it took.
    for (qsizetype left = bytes.size(); left > 0;) {
        const ssize_t n = ::write(fd, at, static_cast<std::size_t>(left));
        if (n <= 0)
            break;
        at += n;
        left -= n;
    }
    ::fsync(fd);
    ::close(fd);
    // The rename takes plain.tmp away, so the next call has to create it again and each round does
    // the same work.
    std::rename(temp.c_str(), path.c_str());
}

// The board's floor: its cells' text built once, plainly, from the same
// account the board reads (each deed, name, reading and counter asked of
// it as the board asks), into the same bytes, then written plainly. The
// head and the foot, the same words whatever the rows, are taken as made.
class PlainBoard {
public:
    // Does the work that need not be repeated, outside the timed loop; bytes() is the part that is
    // timed.
    PlainBoard(const Session& session, const QByteArray& made, bool html)
        : session_(session)
        , html_(html)
    {
        const std::string all = made.toStdString();
        const std::string firstRow = html ? "<tbody>\n<tr>" : "\r\n";
        // The head runs through the first row's opening: in HTML it ends with the first "<tr>", in
        // CSV with the line break after the column titles. bytes() relies on that when it closes a
        // row by opening the next.
        head_ = all.substr(0, all.find(firstRow) + firstRow.size());
        foot_ = html ? std::string("</tbody>\n</table>\n</body>\n</html>\n") : std::string();
        // One ready UTF-8 string for each byte value, so a name is converted by lookup alone.
        // Control bytes other than tab, and 0x7F, become the replacement character.
        for (int byte = 0; byte < 256; ++byte) {
            const char c = static_cast<char>(byte);
            utf8_[static_cast<std::size_t>(byte)] = (byte < 0x20 && byte != '\t') || byte == 0x7F
                ? std::string("\xEF\xBF\xBD")
                : toQString(std::string_view(&c, 1)).toUtf8().toStdString();
        }
        for (std::size_t deed = 0; deed < deeds_.size(); ++deed)
            deeds_[deed] = deedWord(static_cast<Deed>(deed)).toUtf8().toStdString();
        unreadable_ = QObject::tr("unreadable").toUtf8().toStdString();
        // The counter columns are the distinct names in the order they are first met. Hidden lines
        // add theirs too, although bytes() writes no row for them.
        const Combat& combat = session.tracker().combat();
        for (int line = 0; line < combat.count(); ++line)
            for (const Counter& counter : combat.at(line).counters)
                if (std::find(counters_.begin(), counters_.end(), counter.name) == counters_.end())
                    counters_.push_back(counter.name);
    }

    std::string bytes() const
    {
        const Tracker& tracker = session_.tracker();
        // Built anew on each call, so its cost is counted in the floor.
        const CombatAccount account(tracker);
        std::string out = head_;
        // A rough size for a row, 400 bytes in HTML and 64 in CSV, to spare most of the regrowth;
        // longer rows still fit, as the string grows.
        out.reserve(out.size() + static_cast<std::size_t>(tracker.lineCount()) * (html_ ? 400 : 64));
        std::string name;
        std::string text;
        // One buffer serves each number in turn, so a view from number() has to be copied out
        // before the next call.
        std::array<char, 24> digits{};
        for (const int line : account.boardOrder()) {
            const Combatant& c = tracker.combat().at(line);
            if (c.hidden)
                continue;
            const LineReading& reading = tracker.readingAt(line);
            name.clear();
            // The cast matters: a char above 0x7F may be negative and would index outside the
            // table.
            for (const char b : nameOf(tracker.lineAt(line)))
                name += utf8_[static_cast<unsigned char>(b)];
            // cell reads the opening text only for HTML, so CSV can pass null here. The last
            // argument marks the row's first cell, which gets no comma before it.
            cell(out, name, html_ ? " class=\"name\">" : nullptr, true);
            cell(out, reading.speedReads ? number(digits, reading.speed) : std::string_view(unreadable_), ">", false);
            cell(out, reading.dexterityReads ? number(digits, reading.dexterity) : std::string_view(unreadable_), ">",
                false);
            for (const std::string& counter : counters_) {
                text.clear();
                // A counter at 3 of 5 gives "3/5"; a combatant without it gets an empty cell,
                // which keeps the columns in line.
                if (const Counter* has = c.counterNamed(counter)) {
                    text += number(digits, has->value);
                    text += '/';
                    text += number(digits, has->maximum);
                }
                cell(out, text, ">", false);
            }
            for (int phase = 1; phase <= kPhases; ++phase)
                cell(out, deeds_[static_cast<std::size_t>(account.in(line, phase))],
                    phase == tracker.phase() ? " class=\"phase now\">" : " class=\"phase\">", false);
            text.clear();
            for (const Note& note : c.notes)
                text += (text.empty() ? "" : "; ") + noteSpoken(note).toUtf8().toStdString();
            cell(out, text, " class=\"notes\">", false);
            out += html_ ? "</tr>\n<tr>" : "\r\n";
        }
        // The last row has opened one "<tr>" too many, and these are its 4 characters. If no row
        // was written, the one cut is that at the end of head_.
        if (html_)
            out.resize(out.size() - 4);
        return out + foot_;
    }

private:
    void cell(std::string& out, std::string_view text, const char* open, bool first) const
    {
        if (html_) {
            out += "<td";
            out += open;
            for (const char c : text) {
                switch (c) {
                case '&':
                    out += "&amp;";
                    break;
                case '<':
                    out += "&lt;";
                    break;
                case '>':
                    out += "&gt;";
                    break;
                case '"':
                    out += "&quot;";
                    break;
                default:
                    out += c;
                }
            }
            out += "</td>";
            return;
        }
        if (!first)
            out += ',';
        // A CSV field is quoted only if it holds a comma, a quote or a line break, and a quote
        // inside it is doubled: a"b becomes "a""b".
        bool quoted = false;
        for (const char c : text)
            quoted = quoted || c == ',' || c == '"' || c == '\r' || c == '\n';
        if (!quoted) {
            out += text;
            return;
        }
        out += '"';
        for (const char c : text) {
            if (c == '"')
                out += '"';
            out += c;
        }
        out += '"';
    }

    // The view points into digits and holds until the buffer is next written. The 24 characters
    // are ample, as the longest 32-bit int, -2147483648, takes 11.
    static std::string_view number(std::array<char, 24>& digits, int value)
    {
        const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
        return {digits.data(), static_cast<std::size_t>(end - digits.data())};
    }

    // Held by reference, so the session has to outlive this object.
    const Session& session_;
    bool html_;
    std::string head_;
    std::string foot_;
    std::array<std::string, 256> utf8_;
    // Indexed by the value of a Deed, so the size has to cover each value that account.in returns.
    std::array<std::string, 8> deeds_;
    std::string unreadable_;
    std::vector<std::string> counters_;
};

// The export through its own path (made, then written the way a roster is
// saved) against the plain write of its bytes, in turn; for the board,
// against its cells built plainly as well. Argument: 0 the
// board as HTML, 1 as CSV, 2 the log as HTML, 3 as Markdown, 4 as CSV.
void BM_Export(benchmark::State& state)
{
    const int kind = static_cast<int>(state.range(0));
    Program& p = shown(true);
    const bool board = kind < 2;
    // names and formats are both indexed by kind and have to stay in step with each other and with
    // the captions in printRatios: kind 3 is log.md in Markdown.
    const char* names[] = {"board.html", "board.csv", "log.html", "log.md", "log.csv"};
    const FileName target = inScratch(names[kind]);
    const ExportFormat formats[]
        = {ExportFormat::Html, ExportFormat::Csv, ExportFormat::Html, ExportFormat::Markdown, ExportFormat::Csv};
    // Made once, untimed. These are the bytes the log's floor writes, and the ones the board's
    // floor has to match.
    const QByteArray bytes = board ? boardExport(p.session, formats[kind]) : logExport(p.session, formats[kind]);
    std::optional<PlainBoard> plainBoard;
    if (board) {
        plainBoard.emplace(p.session, bytes, formats[kind] == ExportFormat::Html);
        // A floor that built other bytes would make the ratio meaningless, so a mismatch skips the
        // benchmark with an error.
        if (plainBoard->bytes() != bytes.toStdString())
            state.SkipWithError("the board's floor does not make the export's bytes");
    }
    const std::string saved = bytes.toStdString();
    const FileName savedTarget = inScratch("saved.out");
    double exportSeconds = 0;
    double plainSeconds = 0;
    double saveSeconds = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        if (plainBoard) {
            const std::string built = plainBoard->bytes();
            // fromRawData doesn't copy, so built has to live until plainWrite returns.
            plainWrite(QByteArray::fromRawData(built.data(), static_cast<qsizetype>(built.size())));
        } else {
            // For the log the floor is the write alone, so its ratio also carries the making of
            // the text.
            plainWrite(bytes);
        }
        const auto t1 = Clock::now();
        const auto unsynced = board ? exportBoard(p.session, target) : exportLog(p.session, target);
        benchmark::DoNotOptimize(unsynced);
        const auto t2 = Clock::now();
        // The roster's save path alone, with the bytes made already.
        benchmark::DoNotOptimize(replaceFile(savedTarget, saved, Links::Follow));
        const auto t3 = Clock::now();
        plainSeconds += seconds(t0, t1);
        exportSeconds += seconds(t1, t2);
        saveSeconds += seconds(t2, t3);
    }
    state.counters["save_ms"] = 1e3 * saveSeconds / static_cast<double>(state.iterations());
    state.counters["ratio"] = exportSeconds / plainSeconds;
    state.counters["step_ms"] = 1e3 * exportSeconds / static_cast<double>(state.iterations());
    state.counters["floor_ms"] = 1e3 * plainSeconds / static_cast<double>(state.iterations());
    state.counters["mb"] = static_cast<double>(bytes.size()) / 1e6;
}
BENCHMARK(BM_Export)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

void printRatios(const orvanel::bench::RatioReporter& reporter)
{
    std::printf("\nThe combat log, a full roster (%d lines) on the board with its Log pane open:\n", kFull);
    const auto line = [&](const char* what, const std::string& name) {
        // A benchmark the command line left out reads as 0 here.
        const double value = reporter.counter(name, "ratio");
        std::printf("  %-62s %6.2f  goal <= 1.5  %-6s  (%.2f ms against %.2f ms", what, value, verdict(value <= 1.5),
            reporter.counter(name, "step_ms"), reporter.counter(name, "floor_ms"));
        // Only BM_Export sets "mb", so the line for the mark ends without the size and the save
        // time.
        if (const double mb = reporter.counter(name, "mb"); mb > 0)
            std::printf(", %.1f MB, the save path alone %.2f ms", mb, reporter.counter(name, "save_ms"));
        std::printf(")\n");
    };
    line("A mark with a 10,000-entry log vs with an empty log", "BM_MarkWithLog");
    const char* exports[] = {"Export Board as HTML vs its cells built plainly, written",
        "Export Board as CSV vs the same", "Export Log (10,000) as HTML vs write, fsync, rename",
        "Export Log (10,000) as Markdown vs the same", "Export Log (10,000) as CSV vs the same"};
    // The names follow DenseRange(0, 4): "BM_Export/0" to "BM_Export/4".
    for (int kind = 0; kind < 5; ++kind)
        line(exports[kind], "BM_Export/" + std::to_string(kind));
}

} // namespace

int main(int argc, char** argv)
{
    // Has to be set before the QApplication is made, which picks its platform then; no display is
    // needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    orvanel::bench::runThenPrint(argc, argv, printRatios);
    // The array is static, so without this the windows would be destroyed after main returns, when
    // app is already gone.
    for (auto& program : programs)
        program.reset();
    return 0;
}
