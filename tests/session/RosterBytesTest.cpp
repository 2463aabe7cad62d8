// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

// Whatever a roster file gives, the program keeps: each byte of a name
// through a Load, the journal of a program stopped without Exit, its
// Restore, a Save, and a combat file saved and opened; and a Load that
// read less than its file says so, and nothing writes the shorter roster
// over it but a Save to the name the user chose.
#include "core/Roster.h"
#include "files/LineSplitter.h"
#include "session/CombatFile.h"
#include "session/Journal.h"
#include "session/Session.h"
#include "session/SessionStore.h"
#include "tests/support/ModalScript.h"
#include "tests/support/ProgramFixture.h"
#include "tests/support/ScriptedRandom.h"
#include "tests/support/TestFiles.h"
#include "ui/main/MainWindow.h"
#include "ui/main/Program.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace orvanel;
using namespace orvanel::testing;

namespace {

using Lines = std::vector<std::string>;

// The one journal a folder holds, read back.
std::optional<JournalRecord> journalIn(const QString& folder, QString* why)
{
    const QStringList journals = QDir(folder).entryList({"*.journal"});
    if (journals.size() != 1) {
        *why = QString("%1 journals").arg(journals.size());
        return std::nullopt;
    }
    return readStore(bytesOf(folder + "/" + journals.front()), why);
}

void clickLoad(Program& p, ModalScript& modals, const QString& path)
{
    modals.on<QFileDialog>([path](QFileDialog& d) {
        d.selectFile(path);
        static_cast<QDialog&>(d).done(QDialog::Accepted);
    });
    p.mainWindow.openDialog()->setOption(QFileDialog::DontUseNativeDialog);
    QTest::mouseClick(p.mainWindow.findChild<QPushButton*>("loadButton"), Qt::LeftButton);
}

// Save, as the button gives it: the dialog, here cancelled or given a name.
void clickSave(Program& p, ModalScript& modals, const QString& path = QString())
{
    modals.on<QFileDialog>([path](QFileDialog& d) {
        if (path.isEmpty()) {
            d.reject();
            return;
        }
        d.selectFile(path);
        static_cast<QDialog&>(d).done(QDialog::Accepted);
    });
    p.mainWindow.saveDialog()->setOption(QFileDialog::DontUseNativeDialog);
    QTest::mouseClick(p.mainWindow.findChild<QPushButton*>("saveButton"), Qt::LeftButton);
}

} // namespace

class RosterBytesTest : public ProgramTest {
    Q_OBJECT

private slots:
    // Every byte value inside a name: the lines the reader gives (CR ends
    // a line, Ctrl-Z the data, an LF stays in its line) are those the
    // window shows, those a journal of a program stopped without Exit
    // brings back, those a Save writes and those a combat file gives back,
    // byte for byte; where the reader left something out, it said so.
    void everyByteInANameComesBackByteForByte_data()
    {
        QTest::addColumn<int>("byte");
        for (int byte = 0; byte < 256; ++byte)
            QTest::newRow(qPrintable(QString("0x%1").arg(byte, 2, 16, QChar('0')))) << byte;
    }

    void everyByteInANameComesBackByteForByte()
    {
        QFETCH(int, byte);
        QTemporaryDir dir;
        // A CR gives three lines that read; a Ctrl-Z ends the data.
        const std::string bytes = std::string("12 14 Be") + static_cast<char>(byte) + "5 10 Ash\r\n2 20 Dov\r\n";
        const QString roster = writeFile(dir, "r.orv", QByteArray::fromStdString(bytes));
        const FileName journals = bytesOf(dir.filePath("journal"));
        std::uint8_t shortRead = ReadWhole;
        Lines expected = splitRosterBytes(bytes, &shortRead);
        sortRosterLines(expected);
        ModalScript modals;
        std::string shown;
        {
            Program p({"orvanel", bytesOf(roster)}, std::make_unique<ScriptedRandom>(), journals);
            QCOMPARE(p.session.tracker().roster().lines(), expected);
            // Said at the Load, and the roster a new one; else the file's.
            QCOMPARE(modals.errors.size(), std::size_t{shortRead != ReadWhole ? 1U : 0U});
            QCOMPARE(p.session.fileName(), shortRead != ReadWhole ? FileName() : bytesOf(roster));
            p.session.nextPhase();
            QVERIFY(p.session.markActed(p.session.firstDue()));
            shown = sessionDigest(p.session);
            p.journal()->flush();
            // Stopped without Exit: the journal stays.
        }
        modals.errors.clear();
        modals.answers = {QMessageBox::Yes};
        Program back({"orvanel"}, std::make_unique<ScriptedRandom>(), journals);
        QVERIFY2(modals.errors.empty(), modals.errors.empty() ? "" : qPrintable(modals.errors.front().text));
        QCOMPARE(modals.questions.size(), 1);
        QCOMPARE(back.session.tracker().roster().lines(), expected);
        QCOMPARE(sessionDigest(back.session), shown);

        // Saved, the file holds the lines as they are, each with CR LF.
        std::string saved;
        for (const std::string& line : expected)
            saved += line + "\r\n";
        QVERIFY(!back.session.save(bytesOf(roster)));
        QVERIFY(readAll(bytesOf(roster)) == saved);

        const FileName fight = saveCombatFile(back.session, bytesOf(dir.filePath("fight.orvc")));
        Session other(std::make_unique<ScriptedRandom>());
        other.start(std::nullopt);
        openCombatFile(other, fight);
        QCOMPARE(other.tracker().roster().lines(), expected);
        QCOMPARE(sessionDigest(other), sessionDigest(back.session));
    }

    // A Load that left part of its file out says so once, in the window;
    // the roster is a new one, unsaved, and so is it in the journal; no
    // Save writes it over the file, before a kill or after its Restore,
    // unless the user names that file.
    void aLoadThatReadLessThanItsFileSaysSoAndKeepsTheFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("said"); // empty: read whole, nothing said
        const QByteArray tenThousand(10000, 'x');
        const QString tail = " It is loaded as a new roster, so that a Save does not write what was read over "
                             "the file.";
        QTest::newRow("a line cut at 255") << "5 10 Ash\r\n7 3 " + tenThousand + "\r\n2 20 Dov\r\n"
                                           << "Lines of part.orv longer than 255 characters were cut to their first "
                                              "255."
                + tail;
        QTest::newRow("bytes after a Ctrl-Z")
            << QByteArray("5 10 Ash\r\n\x1A"
                          "7 3 Bob\r\n")
            << "part.orv holds bytes after a Ctrl-Z, which ends a roster's data: they were not read." + tail;
        // An old editor's end-of-file mark leaves nothing out, nor does an
        // LF inside a line of CR LF line ends: both read whole.
        QTest::newRow("a Ctrl-Z at the end") << QByteArray("5 10 Ash\r\n7 3 Bob\r\n\x1A") << QString();
        QTest::newRow("an LF inside a line") << QByteArray("12 14 Be\na\r\n2 20 Dov\r\n") << QString();
        QTest::newRow("LF line ends") << QByteArray("5 10 Ash\n7 3 Bob\n")
                                      << "Lines of part.orv end in a line feed alone, which a roster keeps inside a "
                                         "line: lines were run together."
                + tail;
        QTest::newRow("LF line ends, long") << QByteArray("5 10 Ash\n").repeated(40)
                                            << "Lines of part.orv longer than 255 characters were cut to their first "
                                               "255. Lines of part.orv end in a line feed alone, which a roster "
                                               "keeps inside a line: lines were run together."
                + tail;
        QTest::newRow("whole") << QByteArray("5 10 Ash\r\n7 3 Bob\r\n") << QString();
    }

    void aLoadThatReadLessThanItsFileSaysSoAndKeepsTheFile()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, said);
        QTemporaryDir dir;
        const QString path = writeFile(dir, "part.orv", bytes);
        const QString journals = dir.filePath("journal");
        const bool whole = said.isEmpty();
        ModalScript modals;
        {
            Program p({"orvanel"}, std::make_unique<ScriptedRandom>(), bytesOf(journals));
            p.mainWindow.show();
            clickLoad(p, modals, path);
            QCOMPARE(modals.errors.size(), std::size_t{whole ? 0U : 1U});
            if (!whole)
                QCOMPARE(modals.errors.front().text, said);
            QCOMPARE(p.session.fileName(), whole ? bytesOf(path) : FileName());
            QCOMPARE(p.session.isSaved(), whole);
            QCOMPARE(p.mainWindow.isWindowModified(), !whole);
            // The journal records what the window shows.
            p.journal()->flush();
            QString why;
            const auto record = journalIn(journals, &why);
            QVERIFY2(record, qPrintable(why));
            QCOMPARE(record->file, whole ? bytesOf(path) : FileName());
            QCOMPARE(record->saved, whole);
            // Save asks for a name; cancelled, it writes nothing.
            clickSave(p, modals);
            QCOMPARE(QByteArray::fromStdString(readAll(bytesOf(path))), bytes);
            p.session.nextPhase();
            p.journal()->flush();
        }
        if (whole)
            return;
        modals.answers = {QMessageBox::Yes};
        Program back({"orvanel"}, std::make_unique<ScriptedRandom>(), bytesOf(journals));
        QCOMPARE(modals.questions.size(), 1);
        QCOMPARE(back.session.fileName(), FileName());
        QVERIFY(!back.session.isSaved());
        clickSave(back, modals);
        QCOMPARE(QByteArray::fromStdString(readAll(bytesOf(path))), bytes);
        // A name the user chose is written; the file read stays as it was.
        clickSave(back, modals, dir.filePath("chosen.orv"));
        QVERIFY(QFile::exists(dir.filePath("chosen.orv")));
        QVERIFY(back.session.isSaved());
        QCOMPARE(QByteArray::fromStdString(readAll(bytesOf(path))), bytes);
    }
};

QTEST_MAIN(RosterBytesTest)
#include "RosterBytesTest.moc"
