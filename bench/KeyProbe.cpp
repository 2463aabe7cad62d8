// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

// Orvanel as the user meets it: the built program on one X display, its
// journal on, and the key floor on another, each sent keys with xdotool in
// turn, each key timed from its arrival in the program to the program's
// next idle moment (no posted event left, no timer due within a few
// milliseconds), as the program tells it through ORVANEL_IDLE_FD. Then the
// program's own resident memory with one full roster loaded and after 100
// Loads of two full rosters in turn, each through the file dialog.
//
// key_probe RUNS PROGRAM_DISPLAY FLOOR_DISPLAY PROGRAM FLOOR FILE_A FILE_B
#include "bench/Verdict.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using orvanel::bench::verdict;

namespace {

struct Child {
    pid_t pid = -1;
    std::string window; // its main window's id
    int told = -1; // where its idle lines come
    std::string display;
    std::string pending; // bytes of a line not yet ended
    long presses = 0; // the keys it has counted, as of its last line
};

Child start(const std::string& display, std::vector<std::string> command)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        std::exit(1);
    Child child;
    child.display = display;
    child.told = pipeFds[0];
    child.pid = fork();
    if (child.pid == 0) {
        close(pipeFds[0]);
        setenv("DISPLAY", display.c_str(), 1);
        setenv("ORVANEL_IDLE_FD", std::to_string(pipeFds[1]).c_str(), 1);
        std::vector<char*> argv;
        for (auto& a : command)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(pipeFds[1]);
    return child;
}

// The next idle line: its presses, and the milliseconds from the first key
// since the line before to this idle moment (-1 when no key came).
bool nextLine(Child& child, long& presses, double& ms, int timeoutMs = 60000)
{
    for (;;) {
        const auto end = child.pending.find('\n');
        if (end != std::string::npos) {
            long long pressed = 0;
            long long now = 0;
            const int got = std::sscanf(child.pending.c_str(), "idle %ld %lld %lld", &presses, &pressed, &now);
            child.pending.erase(0, end + 1);
            if (got != 3)
                continue;
            ms = pressed > 0 ? static_cast<double>(now - pressed) / 1e6 : -1;
            child.presses = presses;
            return true;
        }
        pollfd wait{child.told, POLLIN, 0};
        if (poll(&wait, 1, timeoutMs) != 1)
            return false;
        char buffer[512];
        const ssize_t n = read(child.told, buffer, sizeof buffer);
        if (n <= 0)
            return false;
        child.pending.append(buffer, static_cast<std::size_t>(n));
    }
}

// Reads idle lines until none has come for a tenth of a second: after keys
// typed fast, whose count may not come out exact.
void drain(Child& child)
{
    long presses = 0;
    double ms = 0;
    while (nextLine(child, presses, ms, 100)) { }
}

// Waits until the child has counted at least this many keys; the time of
// the line that says so.
double waitFor(Child& child, long presses)
{
    long got = 0;
    double ms = -1;
    while (child.presses < presses)
        if (!nextLine(child, got, ms)) {
            std::fprintf(stderr, "key_probe: no idle line after %ld keys (%ld counted)\n", presses, child.presses);
            std::exit(1);
        }
    return ms;
}

void xdotool(const Child& child, std::vector<std::string> args)
{
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("DISPLAY", child.display.c_str(), 1);
        args.insert(args.begin(), "xdotool");
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        execvp("xdotool", argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
}

// The window that the program showed first.
std::string firstWindow(const Child& child)
{
    const std::string command = "DISPLAY=" + child.display + " xdotool search --sync --onlyvisible --pid "
        + std::to_string(child.pid) + " --name . 2>/dev/null";
    std::FILE* out = popen(command.c_str(), "r");
    char id[64] = {};
    if (!out || !std::fgets(id, sizeof id, out)) {
        std::fprintf(stderr, "key_probe: no window\n");
        std::exit(1);
    }
    pclose(out);
    std::string window(id);
    while (!window.empty() && (window.back() == '\n' || window.back() == ' '))
        window.pop_back();
    return window;
}

int visibleWindows(const Child& child)
{
    const std::string command = "DISPLAY=" + child.display + " xdotool search --onlyvisible --pid "
        + std::to_string(child.pid) + " --name . 2>/dev/null";
    std::FILE* out = popen(command.c_str(), "r");
    int count = 0;
    char id[64];
    while (out && std::fgets(id, sizeof id, out))
        ++count;
    if (out)
        pclose(out);
    return count;
}

void focus(const Child& child)
{
    xdotool(child, {"windowactivate", "--sync", child.window});
}

// One key, the time from its arrival to the next idle moment.
double key(Child& child, const std::string& key)
{
    const long before = child.presses;
    xdotool(child, {"key", key});
    return waitFor(child, before + 1);
}

// A click on the first name of the order list, which stands in the same
// place in both windows; the time from its arrival to the next idle moment.
double click(Child& child)
{
    const long before = child.presses;
    xdotool(child, {"mousemove", "--window", child.window, "60", "32", "click", "1"});
    return waitFor(child, before + 1);
}

long statusKilobytes(pid_t pid, const std::string& field)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string word;
    while (status >> word)
        if (word == field) {
            long kb = 0;
            status >> kb;
            return kb;
        }
    return 0;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Load: Ctrl+O, the file's name typed over the dialog's, then Enter,
// timed; the floor's L reads, splits and sorts the same file. A hundred,
// of the two files in turn.
void timeLoads(Child& program, Child& floor, const std::string (&files)[2], std::vector<double> (&load)[2])
{
    const int loads = 100;
    for (int i = 0; i < loads; ++i) {
        const std::string& file = files[(i + 1) % 2];
        key(program, "ctrl+o");
        key(program, "ctrl+a");
        const long before = program.presses;
        xdotool(program, {"type", "--delay", "2", file});
        waitFor(program, before + 1);
        drain(program);
        // The name's completions, offered in a list below it, closed first
        // (Escape closes the list alone), as a user sees and does.
        if (visibleWindows(program) > 2) {
            key(program, "Escape");
            drain(program);
        }
        load[0].push_back(key(program, "Return"));
        // The main window active again, for certain, untimed.
        focus(program);
        load[1].push_back(key(floor, "l"));
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 8) {
        std::fprintf(stderr, "usage: key_probe RUNS PROGRAM_DISPLAY FLOOR_DISPLAY PROGRAM FLOOR FILE_A FILE_B\n");
        return 2;
    }
    std::signal(SIGPIPE, SIG_IGN);
    const int runs = std::atoi(argv[1]);
    const std::string files[2] = {argv[6], argv[7]};
    Child program = start(argv[2], {argv[4], files[0]});
    Child floor = start(argv[3], {argv[5], files[0], files[1]});
    for (Child* child : {&program, &floor}) {
        waitFor(*child, 0);
        // Each alone on its display, each keeps the focus it is given.
        child->window = firstWindow(*child);
        focus(*child);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // The start loaded one full roster.
    const long oneRoster = statusKilobytes(program.pid, "VmRSS:");
    // The floor holds the same names in a plain list window.
    const long plainList = statusKilobytes(floor.pid, "VmRSS:");

    // Next Phase: Return on the focused Next Phase button.
    std::vector<double> step[2];
    for (int i = 0; i < runs; ++i) {
        step[0].push_back(key(program, "Return"));
        step[1].push_back(key(floor, "Return"));
    }

    // The toggle: a click on the list shows the order before, the next one
    // the phase's own again.
    std::vector<double> toggle[2];
    for (int i = 0; i < runs; ++i) {
        toggle[0].push_back(click(program));
        toggle[1].push_back(click(floor));
    }
    for (Child* child : {&program, &floor})
        focus(*child);

    std::vector<double> load[2];
    timeLoads(program, floor, files, load);
    const long after = statusKilobytes(program.pid, "VmRSS:");
    const long peak = statusKilobytes(program.pid, "VmHWM:");
    kill(program.pid, SIGKILL);
    kill(floor.pid, SIGKILL);
    waitpid(program.pid, nullptr, 0);
    waitpid(floor.pid, nullptr, 0);

    const double next = median(step[0]) / median(step[1]);
    const double loaded = median(load[0]) / median(load[1]);
    const double memory = static_cast<double>(after) / static_cast<double>(oneRoster);
    const double toggled = median(toggle[0]) / median(toggle[1]);
    const double roster = static_cast<double>(oneRoster) / static_cast<double>(plainList);
    std::printf("The built program under Xvfb, its journal on, keys sent with xdotool, each key timed\n"
                "from its arrival to the next idle moment (medians of %d; floor: a plain Qt list window over the\n"
                "tracker, the same size, its list refilled with each new order):\n",
        runs);
    std::printf("  %-62s %6.2f  goal <= 1.5  %s  (%.2f ms against %.2f ms)\n",
        "Next Phase (Return) vs the tracker's step and a plain list", next, verdict(next <= 1.5), median(step[0]),
        median(step[1]));
    std::printf("  %-62s %6.2f  goal <= 1.5  %s  (%.2f ms against %.2f ms)\n",
        "the toggle (a click on the list) vs the same on a plain list", toggled, verdict(toggled <= 1.5),
        median(toggle[0]), median(toggle[1]));
    std::printf("  %-62s %6.2f  goal <= 1.5  %s  (%.1f MB against %.1f MB)\n",
        "Resident memory, a full roster, vs a plain list window of it", roster, verdict(roster <= 1.5),
        static_cast<double>(oneRoster) / 1024.0, static_cast<double>(plainList) / 1024.0);
    std::printf("  %-62s %6.2f  goal <= 1.5  %s  (%.2f ms against %.2f ms)\n",
        "Load (Enter in the file dialog) vs read + split + stable sort", loaded, verdict(loaded <= 1.5),
        median(load[0]), median(load[1]));
    std::printf("  %-62s %6.2f  goal <= 1.5  %s  (%.1f MB against %.1f MB; peak %.1f MB)\n",
        "Resident memory after 100 Loads of two full rosters vs one", memory, verdict(memory <= 1.5),
        static_cast<double>(after) / 1024.0, static_cast<double>(oneRoster) / 1024.0,
        static_cast<double>(peak) / 1024.0);
    return 0;
}
