// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "bench/WindowHarness.h"

#include "core/Random.h"
#include "core/RosterLine.h"
#include "ui/main/IdleTeller.h"

#include "tests/support/SessionProbe.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QPushButton>
#include <algorithm>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <random>
#include <unistd.h>

namespace orvanel::bench {

using orvanel::testing::mutableTracker;

// Builds repeatable rosters, runs programs and windows for the benches and measures them.
// makeLines and shuffled feed both shown, which keeps one settled program per set of open windows,
// and shuffledFile, whose output readSplitSort can read back. settle is the common end of each
// setup step: it runs the event loop until nothing is left to do, so a later timing does not pay
// for earlier work. The programs and the plain window stay in file-wide holders until
// forgetPrograms drops them.
std::vector<std::string> makeLines(int count, std::uint32_t seed)
{
    std::mt19937 gen(seed);
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i) {
        // Every Speed alike: about 20,000 of a full roster act in a phase.
        const int speed = static_cast<int>(gen() % 12) + 1;
        const int dexterity = static_cast<int>(gen() % 255) + 1;
        lines.push_back(
            makeRosterLine(speed, dexterity, "Character " + std::to_string(seed) + "-" + std::to_string(i)));
    }
    return lines;
}

std::vector<std::string> shuffled(std::vector<std::string> lines, std::uint32_t seed)
{
    // A generator of its own, seeded here, so the order depends on the seed and the line count and
    // not on earlier draws.
    std::shuffle(lines.begin(), lines.end(), std::mt19937(seed));
    return lines;
}

std::string shuffledFile(const QTemporaryDir& dir, const char* name, std::uint32_t seed)
{
    // Lines and order take different seeds, so the shuffle does not replay the numbers the Speeds
    // were drawn from.
    const std::vector<std::string> lines = shuffled(makeLines(kFull, seed), seed + 1);
    const std::string path = dir.filePath(QString::fromLatin1(name)).toStdString();
    std::ofstream file(path, std::ios::binary);
    for (const auto& line : lines)
        file << line << "\r\n";
    return path;
}

void settle()
{
    // Two quiet rounds in a row end the wait. A round that handled an event, or that waited for a
    // timer, sets the count back to 0, since what it ran may have posted more.
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    for (int quiet = 0; quiet < 2;) {
        QCoreApplication::sendPostedEvents();
        if (dispatcher->processEvents(QEventLoop::AllEvents)) {
            quiet = 0;
        } else if (timerDueSoon()) {
            // Waits for the timer, which is the step's own work.
            dispatcher->processEvents(QEventLoop::WaitForMoreEvents);
            quiet = 0;
        } else {
            ++quiet;
        }
    }
}

namespace {

// A-Z and the Windows-1252 capitals taken as their small letters.
unsigned char folded(char c)
{
    // Unsigned first: a plain char may be negative above 0x7F, and the range tests below would
    // then miss it.
    const auto u = static_cast<unsigned char>(c);
    // 0xD7 is the multiplication sign in the midst of the capitals and has no small letter.
    // Elsewhere the distance is 32: 0xC4 becomes 0xE4.
    if ((u >= 'A' && u <= 'Z') || (u >= 0xC0 && u <= 0xDE && u != 0xD7))
        return static_cast<unsigned char>(u + 32);
    if (u == 0x8A || u == 0x8C || u == 0x8E)
        return static_cast<unsigned char>(u + 16);
    return u == 0x9F ? 0xFF : u;
}

// These hold widgets, which must be destroyed while the QApplication still exists; left to static
// destruction they could outlive it.
std::map<int, std::unique_ptr<Program>> programs;
std::unique_ptr<PlainWindow> plain;

} // namespace

std::vector<std::string> readSplitSort(const std::string& path)
{
    std::string bytes;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    char buffer[65536];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, static_cast<std::size_t>(n));
    close(fd);
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t end = bytes.find('\r', at);
        lines.emplace_back(bytes, at, end - at);
        // Steps over the CR and the LF behind it, the line end that shuffledFile writes.
        at = end + 2;
    }
    std::stable_sort(lines.begin(), lines.end(), [](const std::string& a, const std::string& b) {
        const std::size_t n = std::min(a.size(), b.size());
        for (std::size_t i = 0; i < n; ++i)
            if (folded(a[i]) != folded(b[i]))
                return folded(a[i]) < folded(b[i]);
        // Equal as far as the shorter one goes: the shorter comes first, and two of one length
        // count as equal and keep their file order.
        return a.size() < b.size();
    });
    return lines;
}

std::unique_ptr<Program> made(const std::vector<std::string>& arguments, const std::optional<FileName>& journal)
{
    return std::make_unique<Program>(arguments, std::make_unique<SeededRandom>(1), journal);
}

void show(Program& program)
{
    program.mainWindow.show();
    settle();
}

void showWith(Program& program, const std::vector<std::string>& lines)
{
    mutableTracker(program.session).addLines(lines);
    mutableTracker(program.session).recompute();
    show(program);
}

Program& shown(int beside)
{
    // A first request leaves an empty pointer here, which is filled below. Later callers get the
    // same program, with whatever earlier steps did to it.
    auto& program = programs[beside];
    if (!program) {
        program = made();
        showWith(*program, shuffled(makeLines(kFull), 7));
        if (beside == Chart)
            program->turnChart().open();
        if (beside == PlayersShown) {
            program->playersView().open();
            program->playersView().resize(1920, 1080);
        }
        settle();
    }
    return *program;
}

void forgetPrograms()
{
    programs.clear();
    plain.reset();
}

PlainWindow& plainWindow()
{
    if (!plain) {
        plain = std::make_unique<PlainWindow>();
        plain->show();
        settle();
    }
    return *plain;
}

void press(QWidget& window, const char* button)
{
    // The button is found by its object name, and must exist. click() runs its slots before it
    // returns; posted work and painting wait for settle.
    window.findChild<QPushButton*>(QString::fromLatin1(button))->click();
}

long residentKilobytes()
{
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word)
        if (word == "VmRSS:") {
            long kb = 0;
            status >> kb;
            return kb;
        }
    // No such entry, as on a system without /proc: 0 stands for unknown.
    return 0;
}

double seconds(WindowClock::time_point from, WindowClock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

void report(benchmark::State& state, double stepSeconds, double floorSeconds)
{
    // Both are totals over the same iterations, so the count cancels out here. The milliseconds
    // need it: 0.3 s over 100 iterations is 3 ms each.
    state.counters["ratio"] = stepSeconds / floorSeconds;
    state.counters["step_ms"] = 1e3 * stepSeconds / static_cast<double>(state.iterations());
    state.counters["floor_ms"] = 1e3 * floorSeconds / static_cast<double>(state.iterations());
}

} // namespace orvanel::bench
