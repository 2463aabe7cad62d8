// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

// Times, over repeated runs, how long a program takes from exec until its
// window named NAME is mapped on the X display, and prints the median in ms.
// Several commands, parted by "--and", run in turn, one start of each a
// round, so that the machine's noise falls on all of them alike; their
// medians are printed in order on one line.
#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

bool named(Display* display, Window window, const char* name)
{
    char* title = nullptr;
    if (XFetchName(display, window, &title) == 0 || title == nullptr)
        return false;
    const bool same = std::strcmp(title, name) == 0;
    XFree(title);
    return same;
}

double oneRun(Display* display, const char* name, char** command)
{
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execvp(command[0], command);
        _exit(127);
    }
    double ms = -1;
    while (ms < 0) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MapNotify && named(display, event.xmap.window, name))
            ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: startup_probe RUNS NAME COMMAND... [--and COMMAND...]...\n");
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "startup_probe: no X display\n");
        return 1;
    }
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    // Each command ends where the next "--and" is, made an argv's end.
    std::vector<char**> commands{argv + 3};
    for (int i = 3; i < argc; ++i)
        if (std::strcmp(argv[i], "--and") == 0) {
            argv[i] = nullptr;
            commands.push_back(argv + i + 1);
        }
    std::vector<std::vector<double>> times(commands.size());
    for (int i = 0; i < runs; ++i)
        for (std::size_t c = 0; c < commands.size(); ++c)
            times[c].push_back(oneRun(display, argv[2], commands[c]));
    for (std::size_t c = 0; c < commands.size(); ++c) {
        std::sort(times[c].begin(), times[c].end());
        std::printf(c + 1 < commands.size() ? "%.1f " : "%.1f\n", times[c][times[c].size() / 2]);
    }
    XCloseDisplay(display);
    return 0;
}
