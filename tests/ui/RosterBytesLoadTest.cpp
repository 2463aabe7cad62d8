// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

// A Load from the window that read less than its file says so, and nothing
// writes the shorter roster over it but a Save to the name the user chose,
// before a kill or after its Restore.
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

class RosterBytesLoadTest : public ProgramTest {
    Q_OBJECT

private slots:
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

QTEST_MAIN(RosterBytesLoadTest)
#include "RosterBytesLoadTest.moc"
