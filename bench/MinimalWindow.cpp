// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

// The least a Qt Widgets program does to show a window: the yardstick for
// Orvanel's start-up. With "--labelled" the window also holds one button with
// a caption, so that the first font load, which any window with text pays,
// is on both sides.
#include <QApplication>
#include <QPushButton>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Orvanel"));
    window.resize(302, 308);
    if (QCoreApplication::arguments().contains(QStringLiteral("--labelled")))
        new QPushButton(QStringLiteral("Next Phase"), &window);
    window.show();
    return QApplication::exec();
}
