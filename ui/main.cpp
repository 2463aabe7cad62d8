// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "core/Random.h"
#include "core/Version.h"
#include "files/CommandLine.h"
#include "files/SystemCalls.h"
#include "session/Journal.h"
#include "ui/controls/Look.h"
#include "ui/main/IdleTeller.h"
#include "ui/main/Program.h"

#include <QApplication>
#include <QCommandLineParser>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

void nameTheProgram()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Orvanel"));
    QCoreApplication::setApplicationName(QStringLiteral("Orvanel"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(orvanel::kVersion));
}

// --help and --version, answered on the terminal as any program does, and
// without a display.
[[noreturn]] void answer(int argc, char* argv[], orvanel::CommandLineRequest request)
{
    QCoreApplication app(argc, argv);
    nameTheProgram();
    QCommandLineParser parser;
    parser.setApplicationDescription(QCoreApplication::translate("main",
        "Keeps the turn order of a twelve-phase combat turn.\n"
        "A single argument is the roster file (or combat file, .orvc) to open; after -- it may start with a dash."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("roster"),
        QCoreApplication::translate("main", "The roster file (.orv) to open."),
        QCoreApplication::translate("main", "[roster]"));
    parser.process(app);
    if (request == orvanel::CommandLineRequest::Version)
        parser.showVersion();
    parser.showHelp(0);
}

} // namespace

int main(int argc, char* argv[])
{
    using namespace orvanel;
    ignoreFileSizeSignal();
#ifdef __GLIBC__
    // A step on a full roster takes and gives back blocks of a megabyte or
    // more (its orders, the history's copy of the combat) many times a
    // second: each in a mapping of its own would have its pages made anew
    // every time. Up to this bound, fixed so that the allocator does not
    // move it, they come from the heap, whose freed pages a Load gives back
    // once it is done; only a block larger than any roster's has a mapping
    // of its own.
    mallopt(M_MMAP_THRESHOLD, 16 * 1024 * 1024);
#endif
    if (const auto request = requestOf(std::vector<std::string>(argv, argv + argc)); request != CommandLineRequest::Run)
        answer(argc, argv, request);

    QApplication app(argc, argv);
    nameTheProgram();
    QApplication::setDesktopFileName(QStringLiteral("org.orvanel.Orvanel"));
    QApplication::setWindowIcon(appIcon());

    // QApplication has taken its own options out of argv; what is left
    // reaches the roster file as the bytes the system gave.
    Program program(std::vector<std::string>(argv, argv + argc), nullptr, JournalShelf::userFolder());
    program.mainWindow.show();
    tellIdleMoments(program.mainWindow);
    QApplication::exec();
    return 0;
}
