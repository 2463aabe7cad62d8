// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

// The board's File menu: the log and the board printed to PDF through the
// print path, turned into pictures (kept in print-seen/ to be looked at),
// and exported through the menu's dialogs, a failed one leaving the old
// file.
#include "core/RosterLine.h"
#include "session/Exports.h"
#include "session/Session.h"
#include "tests/support/Find.h"
#include "tests/support/ModalScript.h"
#include "tests/support/ProgramFixture.h"
#include "tests/support/TestFiles.h"
#include "ui/board/BoardOutput.h"
#include "ui/board/TurnChartWindow.h"
#include "ui/main/Program.h"

#include <QAction>
#include <QFileDialog>
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace orvanel;
using namespace orvanel::testing;

namespace {

int lineNamed(const Session& session, std::string_view name)
{
    for (int line = 0; line < session.tracker().lineCount(); ++line)
        if (nameOf(session.tracker().lineAt(line)) == name)
            return line;
    return -1;
}

// Four turns of a fight, with counters, damage, notes and a secret one.
void playFourTurns(Session& s)
{
    for (const auto& [name, speed] : std::vector<std::pair<const char*, int>>{
             {"Bea", 5}, {"Dov", 4}, {"Eve", 3}, {"Secret", 4}, {"Thug 1", 2}, {"Thug 2", 2}})
        s.addCharacter(name, speed, 10 + speed);
    s.setCountersForAll({{"STUN", 30, 30, 5, true}, {"END", 40, 40, 5, false}});
    s.setHidden(lineNamed(s, "Secret"), true);
    s.addNote(lineNamed(s, "Eve"), "Entangled", 5);
    for (int step = 0; step < 46; ++step) {
        s.nextPhase();
        for (int due = s.firstDue(); due >= 0 && s.markActed(due); due = s.firstDue()) { }
        if (step % 5 == 2)
            s.damage({lineNamed(s, "Thug 1"), lineNamed(s, "Eve")}, {{"STUN", 7}, {"END", 3}});
    }
}

// The PDF's pages as pictures, or none where pdftoppm is missing.
QStringList pictures(const QString& pdf, const QString& prefix)
{
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (pdftoppm.isEmpty())
        return {};
    QProcess run;
    run.start(pdftoppm, {"-png", "-r", "60", pdf, prefix});
    if (!run.waitForFinished(60000) || run.exitCode() != 0)
        return {"failed"};
    QStringList made;
    const QFileInfo at(prefix);
    for (const QString& name : QDir(at.absolutePath()).entryList({at.fileName() + "-*.png"}, QDir::Files, QDir::Name))
        made << at.absolutePath() + u'/' + name;
    return made;
}

} // namespace

class PrintTest : public ProgramTest {
    Q_OBJECT

private slots:
    // Through the print path to PDF: the board landscape, the log portrait,
    // each page numbered under a heading; the pictures kept.
    void theBoardAndTheLogPrintToPdf_data()
    {
        QTest::addColumn<int>("printed");
        QTest::addColumn<bool>("landscape");
        QTest::newRow("board") << static_cast<int>(BoardOutput::Printed::Board) << true;
        QTest::newRow("log") << static_cast<int>(BoardOutput::Printed::Log) << false;
    }

    void theBoardAndTheLogPrintToPdf()
    {
        QFETCH(int, printed);
        QFETCH(bool, landscape);
        ModalScript modals;
        auto p = start();
        playFourTurns(p->session);
        p->turnChart().open();
        auto* output = p->turnChart().findChild<BoardOutput*>();
        QVERIFY(output);
        const QString seen = QDir::current().absoluteFilePath(QStringLiteral("print-seen"));
        QDir().mkpath(seen);
        const QString name = QTest::currentDataTag();
        const QString pdf = seen + u'/' + name + QStringLiteral(".pdf");
        for (const QString& old : QDir(seen).entryList({name + "*"}))
            QFile::remove(seen + u'/' + old);
        {
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            BoardOutput::setPaper(static_cast<BoardOutput::Printed>(printed), printer);
            QCOMPARE(printer.pageLayout().orientation() == QPageLayout::Landscape, landscape);
            output->paint(static_cast<BoardOutput::Printed>(printed), printer);
        }
        const QByteArray bytes = QByteArray::fromStdString(readAll(bytesOf(pdf)));
        QVERIFY(bytes.startsWith("%PDF-"));
        const QStringList pages = pictures(pdf, seen + u'/' + name);
        if (pages.isEmpty())
            QSKIP("no pdftoppm");
        QVERIFY(!pages.contains("failed"));
        // The log of four turns runs to pages; the board of six fits one.
        QVERIFY2(landscape ? pages.size() == 1 : pages.size() > 1, qPrintable(pages.join(u' ')));
        for (const QString& page : pages) {
            const QImage picture(page);
            QVERIFY(!picture.isNull());
            QCOMPARE(picture.width() > picture.height(), landscape);
            // Ink on the page, and no more than a page of text has.
            int dark = 0;
            for (int y = 0; y < picture.height(); ++y)
                for (int x = 0; x < picture.width(); ++x)
                    dark += qGray(picture.pixel(x, y)) < 128 ? 1 : 0;
            QVERIFY2(dark > 500 && dark < picture.width() * picture.height() / 4, qPrintable(page));
        }
        QVERIFY(modals.errors.empty());
    }

    // Export Log… and Export as PDF… through their dialogs; Include hidden
    // ticked lets the secret one in; an export that fails keeps the file.
    void theMenusExportsWriteTheirFiles()
    {
        ModalScript modals;
        QTemporaryDir dir;
        auto p = start();
        playFourTurns(p->session);
        p->turnChart().open();
        QString chosen;
        modals.on<QFileDialog>([&](QFileDialog& d) {
            d.setOption(QFileDialog::DontUseNativeDialog);
            d.selectFile(chosen);
            static_cast<QDialog&>(d).done(QDialog::Accepted);
        });
        const auto trigger = [&](const char* action, const QString& name) {
            chosen = dir.filePath(name);
            find<QAction>(p->turnChart(), action)->trigger();
            return QByteArray::fromStdString(readAll(bytesOf(chosen)));
        };
        QVERIFY(trigger("exportLogAction", "log.md").startsWith("# Combat log: New roster\n"));
        QVERIFY(!trigger("exportLogAction", "log.md").contains("Secret"));
        find<QAction>(p->turnChart(), "includeHiddenAction")->trigger();
        QVERIFY(trigger("exportLogAction", "log.md").contains("Secret"));
        QVERIFY(trigger("exportBoardAction", "board.csv").contains("Secret (hidden)"));
        const QByteArray pdf = trigger("pdfBoardAction", "board.pdf");
        QVERIFY(pdf.startsWith("%PDF-"));
        QVERIFY(modals.errors.empty());
        // A folder where the file would go: refused, said, nothing written.
        QVERIFY(QDir(dir.path()).mkdir("taken.html"));
        chosen = dir.filePath("taken.html");
        find<QAction>(p->turnChart(), "exportLogAction")->trigger();
        QCOMPARE(modals.errors.size(), 1U);
        QVERIFY(QFileInfo(dir.filePath("taken.html")).isDir());
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 3);
    }
};

QTEST_MAIN(PrintTest)
#include "PrintTest.moc"
