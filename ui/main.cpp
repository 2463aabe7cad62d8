// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "core/Random.h"
#include "core/Version.h"
#include "files/CommandLine.h"
#include "files/SystemCalls.h"
#include "session/Journal.h"
#include "ui/Look.h"
#include "ui/Program.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCommandLineParser>
#include <unistd.h>

namespace {

void NameTheProgram()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Orvanel"));
    QCoreApplication::setApplicationName(QStringLiteral("Orvanel"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(orvanel::kVersion));
}

// --help and --version, answered on the terminal as any program does, and
// without a display.
[[noreturn]] void Answer(int argc, char* argv[], orvanel::CommandLineRequest request)
{
    QCoreApplication app(argc, argv);
    NameTheProgram();
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Keeps the turn order of a twelve-phase combat turn.\n"
        "A single argument is the roster file (or combat file, .orvc) to open; after -- it may start with a dash."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(
        QStringLiteral("roster"), QStringLiteral("The roster file (.orv) to open."), QStringLiteral("[roster]"));
    parser.process(app);
    if (request == orvanel::CommandLineRequest::Version)
        parser.showVersion();
    parser.showHelp(0);
}

// For the start-up benchmark: once the window has painted and the program
// first waits for the user, a line to the descriptor ORVANEL_IDLE_FD names.
void TellFirstIdle(QWidget& window)
{
    bool ok = false;
    const int fd = qEnvironmentVariableIntValue("ORVANEL_IDLE_FD", &ok);
    if (!ok)
        return;
    struct Painted : QObject {
        bool painted = false;
        bool eventFilter(QObject*, QEvent* event) override
        {
            painted = painted || event->type() == QEvent::Paint;
            return false;
        }
    };
    auto* painted = new Painted;
    painted->setParent(&window);
    window.installEventFilter(painted);
    auto* dispatcher = QAbstractEventDispatcher::instance();
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, painted, [painted, fd] {
        if (!painted->painted)
            return;
        const char line[] = "idle\n";
        (void)!write(fd, line, sizeof line - 1);
        close(fd);
        painted->deleteLater();
    });
}

} // namespace

int main(int argc, char* argv[])
{
    using namespace orvanel;
    IgnoreFileSizeSignal();
    if (const auto request = RequestOf(std::vector<std::string>(argv, argv + argc)); request != CommandLineRequest::Run)
        Answer(argc, argv, request);

    QApplication app(argc, argv);
    NameTheProgram();
    QApplication::setDesktopFileName(QStringLiteral("org.orvanel.Orvanel"));
    QApplication::setWindowIcon(AppIcon());

    // QApplication has taken its own options out of argv; what is left
    // reaches the roster file as the bytes the system gave.
    Program program(std::vector<std::string>(argv, argv + argc), nullptr, JournalShelf::UserFolder());
    program.mainWindow.show();
    TellFirstIdle(program.mainWindow);
    QApplication::exec();
    return 0;
}
