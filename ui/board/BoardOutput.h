// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QObject>
#include <QString>

class QAction;
class QMenu;
class QPagedPaintDevice;
class QPrinter;
class QWidget;

namespace orvanel {

class Session;

// What the board hands out: the log and the board exported to a file,
// printed, previewed before printing, or made a PDF, each on the paper of
// the locale (the board landscape), every page headed by the roster, the
// turn and the date, and numbered. Characters hidden from the players are
// left out unless Include hidden is ticked.
class BoardOutput : public QObject {
    Q_OBJECT

public:
    BoardOutput(Session& session, QWidget* window);

    // Its entries, for the board's File menu.
    void addTo(QMenu* menu);

    // What is printed: the board or the log.
    enum class Printed { Board, Log };
    // Paints it on the device page by page: the print, the preview and the
    // PDF all take this one path.
    void paint(Printed printed, QPagedPaintDevice& device) const;
    // Sets the device to the locale's paper, landscape for the board.
    static void setPaper(Printed printed, QPagedPaintDevice& device);

private:
    void exportLog();
    void exportBoard();
    void print(Printed printed);
    void preview(Printed printed);
    void exportPdf(Printed printed);
    QString html(Printed printed) const;
    QString header(Printed printed) const;
    QAction* addAction(const QString& text, const QString& name);

    Session& session_;
    QWidget* window_;
    QAction* exportLogAction_;
    QAction* exportBoardAction_;
    QAction* includeHiddenAction_;
    QAction* printAction_[2];
    QAction* previewAction_[2];
    QAction* pdfAction_[2];
};

} // namespace orvanel
