// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

// Loads one roster file the way Load does and says what came of it; for
// measuring time and peak memory on hostile files with /usr/bin/time -v.
#include "core/Failure.h"
#include "core/Random.h"
#include "core/Tracker.h"
#include "files/RosterFile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: load_probe FILE\n");
        return 2;
    }
    orvanel::Tracker tracker;
    QElapsedTimer timer;
    timer.start();
    // The message is copied: it must outlive the exception that carried it.
    std::string outcome = "loaded";
    try {
        if (const auto failure = orvanel::loadRosterFile(tracker, argv[1]))
            outcome = failure->what();
    } catch (const orvanel::Failure& e) {
        outcome = e.what();
    }
    std::printf(
        "%d lines in %lld ms: %s\n", tracker.lineCount(), static_cast<long long>(timer.elapsed()), outcome.c_str());
    return 0;
}
