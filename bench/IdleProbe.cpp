// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

// Start-up, whole process, until the window has painted and the program
// first waits for the user (its lists laid out, no timer due), told through
// the descriptor in ORVANEL_IDLE_FD; two commands in turn, so that the
// machine's noise falls on both. Prints each one's median time and peak
// resident memory, and the ratio of the second to the first.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct Run {
    double ms;
    long peakKb;
};

long peakKilobytes(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string word;
    while (status >> word)
        if (word == "VmHWM:") {
            long kb = 0;
            status >> kb;
            return kb;
        }
    return 0;
}

Run oneRun(char** command)
{
    int told[2];
    if (pipe(told) != 0)
        std::exit(1);
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        close(told[0]);
        setenv("ORVANEL_IDLE_FD", std::to_string(told[1]).c_str(), 1);
        execv(command[0], command);
        _exit(127);
    }
    close(told[1]);
    pollfd wait{told[0], POLLIN, 0};
    Run run{-1, 0};
    // A minute at most: a program that never settles is a result too.
    if (poll(&wait, 1, 60000) == 1) {
        // "idle PRESSES PRESSED_NS IDLE_NS": the moment it fell idle, on
        // the same monotonic clock.
        char line[128] = {};
        long presses = 0;
        long long pressed = 0;
        long long idle = 0;
        if (read(told[0], line, sizeof line - 1) > 0
            && std::sscanf(line, "idle %ld %lld %lld", &presses, &pressed, &idle) == 3) {
            const auto since = std::chrono::steady_clock::time_point(std::chrono::nanoseconds(idle)) - start;
            run.ms = std::chrono::duration<double, std::milli>(since).count();
        }
    }
    run.peakKb = peakKilobytes(child);
    close(told[0]);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return run;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    // idle_probe RUNS FIRST [ARGS] --and SECOND [ARGS]
    if (argc < 5) {
        std::fprintf(stderr, "usage: idle_probe RUNS FIRST [ARGS] --and SECOND [ARGS]\n");
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    std::vector<char*> first(argv + 2, argv + argc);
    const auto split = std::find_if(first.begin(), first.end(), [](char* a) { return std::strcmp(a, "--and") == 0; });
    if (split == first.end())
        return 2;
    std::vector<char*> second(split + 1, first.end());
    first.erase(split, first.end());
    first.push_back(nullptr);
    second.push_back(nullptr);
    std::vector<double> times[2];
    std::vector<double> peaks[2];
    oneRun(first.data()); // warms the file cache
    oneRun(second.data());
    for (int i = 0; i < runs; ++i) {
        for (int which = 0; which < 2; ++which) {
            const Run run = oneRun(which == 0 ? first.data() : second.data());
            times[which].push_back(run.ms);
            peaks[which].push_back(static_cast<double>(run.peakKb) / 1024.0);
        }
    }
    std::printf("%.1f %.1f %.1f %.1f\n", median(times[0]), median(peaks[0]), median(times[1]), median(peaks[1]));
    return 0;
}
