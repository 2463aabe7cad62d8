// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "core/Failure.h"
#include "core/Random.h"
#include "core/RosterLine.h"
#include "session/Session.h"
#include "tests/support/ScriptedRandom.h"
#include "tests/support/SessionProbe.h"
#include "ui/main/Program.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFile>
#include <QObject>
#include <QStandardPaths>
#include <QStringList>
#include <memory>
#include <string>
#include <vector>

namespace orvanel::testing {

// What every test class that starts the program derives from: the settings
// its windows keep go to a test-only place, never the user's.
class ProgramTest : public QObject {
    Q_OBJECT

protected slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
};

// The program as the user starts it, its main window shown: the command
// line as the system's bytes, ties drawn from a script (0s) unless a
// generator is given.
inline std::unique_ptr<Program> startProgram(
    const QStringList& arguments = {"orvanel"}, std::unique_ptr<RandomSource> random = nullptr)
{
    std::vector<std::string> bytes;
    for (const QString& argument : arguments)
        bytes.push_back(QFile::encodeName(argument).toStdString());
    auto program = std::make_unique<Program>(bytes, random ? std::move(random) : std::make_unique<ScriptedRandom>());
    program->mainWindow.show();
    return program;
}

// Characters added as the user adds them, each "Speed Dexterity Name" one
// Add on the history.
inline void addCharacters(Program& p, std::initializer_list<const char*> lines)
{
    for (const char* line : lines)
        p.session.addCharacter(nameOf(line), speedOf(line), dexterityOf(line));
}

// Roster lines put in as they are, odd ones too, then the order built: a
// roster the program was given, no change of the user's.
inline void putLines(Program& p, const std::vector<std::string>& lines)
{
    mutableTracker(p.session).addLines(lines);
    mutableTracker(p.session).recompute();
}

// The program started on a roster it was given, odd lines and all, its main
// window the active one. An unreadable line fails the order, not the start.
inline std::unique_ptr<Program> start(const std::vector<std::string>& lines = {})
{
    auto p = startProgram();
    try {
        putLines(*p, lines);
    } catch (const Failure&) {
        // The order is built as far as the lines can be read.
    }
    QApplication::setActiveWindow(&p->mainWindow);
    return p;
}

// The names a list shows, in order.
inline QStringList namesIn(const QAbstractItemView* list)
{
    QStringList names;
    for (int i = 0; i < list->model()->rowCount(); ++i)
        names << list->model()->index(i, 0).data().toString();
    return names;
}

} // namespace orvanel::testing
