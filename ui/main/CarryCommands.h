// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "files/RosterFile.h"

#include <QList>
#include <QObject>
#include <QString>
#include <optional>

class QAction;
class QFileDialog;
class QWidget;

namespace orvanel {

class Session;

// Characters carried between fights, as the main window's and the board's
// commands: Add from File (a roster or combat file's characters, picked),
// Import (a list of comma separated values, previewed) and Export
// Characters (the roster as such a list). Each opens its dialogs over the
// window it was given from.
class CarryCommands : public QObject {
    Q_OBJECT

public:
    CarryCommands(Session& session, QWidget* window);

    QAction* addFromFile() const { return addFromFile_; }
    QAction* importList() const { return import_; }
    QAction* exportCharacters() const { return export_; }
    QList<QAction*> all() const { return {addFromFile_, import_, export_}; }

private:
    void createActions();
    // Over the active window of the program, else the main window.
    QWidget* over() const;
    std::optional<FileName> ask(
        QWidget* from, QFileDialog*& dialog, bool save, const QString& title, const QStringList& filters);
    void addFrom(bool list);
    void exportAll();

    Session& session_;
    QWidget* window_;
    QAction* addFromFile_ = nullptr;
    QAction* import_ = nullptr;
    QAction* export_ = nullptr;
    QFileDialog* fromDialog_ = nullptr;
    QFileDialog* importDialog_ = nullptr;
    QFileDialog* exportDialog_ = nullptr;
};

} // namespace orvanel
