// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "core/Version.h"
#include "ui/Look.h"
#include "ui/Program.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    using namespace orvanel;
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Orvanel"));
    QApplication::setApplicationName(QStringLiteral("Orvanel"));
    QApplication::setApplicationVersion(QString::fromLatin1(kVersion));
    QApplication::setDesktopFileName(QStringLiteral("org.orvanel.Orvanel"));
    QApplication::setWindowIcon(AppIcon());

    // QApplication has taken its own options out of argv; what is left
    // reaches the roster file as the bytes the system gave.
    Program program(std::vector<std::string>(argv, argv + argc));
    program.mainWindow.show();
    QApplication::exec();
    return 0;
}
