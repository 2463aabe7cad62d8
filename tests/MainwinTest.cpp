/*
 * Drives a real main window with simulated mouse clicks and key presses and checks its labels, its
 * list and the dialogs it opens. Tests build a program through Start, feed roster lines straight
 * into its tracker or through files, then act on the widgets. The script object stands in for the
 * user whenever a modal window opens: it records what was opened and what errors were shown, and
 * can run a handler on a file dialog. It is declared ahead of the program so that it is already in
 * place during startup and outlives the window.
 */
#include "ModalScript.h"
#include "Program.h"
#include "RosterFile.h"
#include "ScriptedRandom.h"
#include "Tracker.h"

#include <QAccessible>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace orvanel;
using orvanel::testing::ModalScript;
using orvanel::testing::ScriptedRandom;

namespace {

// Reads the names from the widget's items, not from the tracker, so a comparison also fails when
// the window was not refreshed.
QStringList Shown(const QListWidget* list)
{
    QStringList names;
    for (int i = 0; i < list->count(); ++i)
        names << list->item(i)->text();
    return names;
}

// The first argument plays the program name, so the default list means "started without a file".
// The window is shown because visibility, clicks and keys need a visible form. The caller owns the
// program, and the window goes with it.
std::unique_ptr<Program> Start(const QStringList& arguments = {"orvanel"})
{
    auto program = std::make_unique<Program>(arguments, std::make_unique<ScriptedRandom>());
    program->Form1.show();
    return program;
}

// Opens without the Text flag so that the bytes, including \r\n, reach the disk unchanged on every
// platform. A failed or short write aborts the run, since a test on a broken fixture would tell
// nothing. The file is closed on return, before the program under test reads it.
QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// Adding a line to the tracker does not recompute the order, so DecodePhase runs once after the
// whole batch. Calling it per line would make the first partial order the previous one and break
// tests that expect no previous order yet.
void AddLines(Program& p, std::initializer_list<const char*> lines)
{
    for (const char* line : lines)
        p.Form1.tracker().AddLine(line);
    p.Form1.DecodePhase();
}

} // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data supplies the rows
// for the slot it is named after. Every test builds its own program, so no state passes between
// them.
class MainwinTest : public QObject {
    Q_OBJECT

private slots:
    void startsAtPhaseTwelveWithNextPhaseFocused()
    {
        ModalScript modals;
        auto p = Start();
        TForm1& f = p->Form1;
        QCOMPARE(f.windowTitle(), QString("Orvanel"));
        QCOMPARE(f.size(), QSize(302, 308));
        // Equal minimum and maximum sizes mean the user cannot resize the window, which the fixed
        // control positions rely on.
        QCOMPARE(f.minimumSize(), f.maximumSize());
        QCOMPARE(f.Label1->text(), QString("Current Phase:"));
        QCOMPARE(f.Label2->text(), QString("12"));
        QCOMPARE(f.ListBox4->count(), 0);
        QCOMPARE(f.focusWidget(), f.Button2);
        QVERIFY(f.BitBtn3->isDefault());
        QVERIFY(modals.opened.isEmpty());
    }

    // Positions are exact pixels inside the 302 by 308 window. Bevel1 starts at 96 although
    // BitBtn4 ends at 64 + 33 = 97, so that one pixel of overlap is part of the expected layout.
    void controlsStandWhereTheLayoutPutsThem_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("text");
        QTest::newRow("Label1") << "Label1" << QRect(8, 0, 140, 24) << "Current Phase:";
        QTest::newRow("ListBox4") << "ListBox4" << QRect(8, 24, 193, 281) << "";
        QTest::newRow("Button2") << "Button2" << QRect(208, 24, 89, 33) << "Next Phase";
        QTest::newRow("BitBtn4") << "BitBtn4" << QRect(208, 64, 89, 33) << "Reset";
        QTest::newRow("Bevel1") << "Bevel1" << QRect(208, 96, 89, 9) << "";
        QTest::newRow("Button5") << "Button5" << QRect(208, 112, 89, 33) << "Load";
        QTest::newRow("Button6") << "Button6" << QRect(208, 152, 89, 33) << "Save";
        QTest::newRow("BitBtn3") << "BitBtn3" << QRect(208, 192, 89, 33) << "Add";
        QTest::newRow("BitBtn2") << "BitBtn2" << QRect(208, 232, 89, 33) << "Edit";
        QTest::newRow("BitBtn5") << "BitBtn5" << QRect(208, 272, 41, 33) << "";
        QTest::newRow("BitBtn1") << "BitBtn1" << QRect(256, 272, 41, 33) << "";
    }

    void controlsStandWhereTheLayoutPutsThem()
    {
        QFETCH(QString, control);
        QFETCH(QRect, geometry);
        QFETCH(QString, text);
        auto p = Start();
        TForm1& f = p->Form1;
        const std::map<QString, QWidget*> controls
            = {{"Label1", f.Label1}, {"ListBox4", f.ListBox4}, {"Button2", f.Button2}, {"BitBtn4", f.BitBtn4},
                {"Bevel1", f.Bevel1}, {"Button5", f.Button5}, {"Button6", f.Button6}, {"BitBtn3", f.BitBtn3},
                {"BitBtn2", f.BitBtn2}, {"BitBtn5", f.BitBtn5}, {"BitBtn1", f.BitBtn1}};
        QWidget* w = controls.at(control);
        QCOMPARE(w->geometry(), geometry);
        // Only buttons have their text compared; for the labels, the list and the bevel the text
        // column is ignored. BitBtn5 and BitBtn1 are expected to carry no text.
        if (auto* button = qobject_cast<QPushButton*>(w))
            QCOMPARE(button->text(), text);
    }

    // The search is recursive and also finds inner parts such as the list's viewport, so it is
    // narrowed to visible widgets that Tab can reach. The two buttons without text are then
    // checked by name, because nothing on their face tells a screen reader what they do.
    void everyControlHasAnAccessibleName()
    {
        auto p = Start();
        for (QWidget* w : p->Form1.findChildren<QWidget*>()) {
            if (!w->isVisibleTo(&p->Form1) || !(w->focusPolicy() & Qt::TabFocus))
                continue;
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
            QVERIFY2(a && !a->text(QAccessible::Name).isEmpty(), w->metaObject()->className());
        }
        QCOMPARE(p->Form1.BitBtn5->accessibleName(), QString("About"));
        QCOMPARE(p->Form1.BitBtn1->accessibleName(), QString("Exit"));
        QCOMPARE(p->Form1.BitBtn5->toolTip(), QString("About"));
        QCOMPARE(p->Form1.BitBtn1->toolTip(), QString("Exit"));
    }

    // Tab order is not the order on screen: after Save at height 152 it jumps to Exit at 272, then
    // climbs through Edit, Add and Reset before ending on About. Button2 is listed again at the
    // end to prove the chain closes.
    void tabRunsThroughTheButtonsInTheirOrder()
    {
        auto p = Start();
        TForm1& f = p->Form1;
        const QList<QWidget*> expected = {f.Button2, f.ListBox4, f.Button5, f.Button6, f.BitBtn1, f.BitBtn2, f.BitBtn3,
            f.BitBtn4, f.BitBtn5, f.Button2};
        QWidget* w = f.Button2;
        for (int i = 1; i < expected.size(); ++i) {
            w = w->nextInFocusChain();
            // The focus chain also holds labels and inner widgets, so these are stepped over as
            // the Tab key would. The loop ends because the chain is a ring that contains Button2.
            while (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisibleTo(&f))
                w = w->nextInFocusChain();
            QCOMPARE(w, expected[i]);
        }
    }

    void nextPhaseResetAndTheToggleThroughClicksAndKeys()
    {
        auto p = Start();
        TForm1& f = p->Form1;
        AddLines(*p, {"12 10 Quick", "7 9 Seven"});
        QCOMPARE(Shown(f.ListBox4), QStringList({"Quick", "Seven"}));

        QTest::mouseClick(f.Button2, Qt::LeftButton);
        QCOMPARE(f.Label2->text(), QString("1"));
        // The first number of a line decides in which phases the name appears: 12 is listed in
        // phases 12 and 1, while 7 is listed in phase 12 but not in phase 1.
        QCOMPARE(Shown(f.ListBox4), QStringList({"Quick"}));

        // A click on an entry shows the order before.
        QTest::mouseClick(
            f.ListBox4->viewport(), Qt::LeftButton, {}, f.ListBox4->visualItemRect(f.ListBox4->item(0)).center());
        QCOMPARE(f.Label2->text(), QString("Previous: 12"));
        QCOMPARE(Shown(f.ListBox4), QStringList({"Quick", "Seven"}));
        // The click must leave nothing selected, so that the next selection counts as a change and
        // can toggle the view again.
        QVERIFY(f.ListBox4->selectedItems().isEmpty());

        // An arrow key that moves the selection does the same.
        f.ListBox4->setFocus();
        QTest::keyClick(f.ListBox4, Qt::Key_Down);
        QCOMPARE(f.Label2->text(), QString("1"));
        QCOMPARE(Shown(f.ListBox4), QStringList({"Quick"}));

        // Five more steps from phase 1 lead to 6, so the reset below starts well away from 12.
        for (int i = 0; i < 5; ++i)
            QTest::mouseClick(f.Button2, Qt::LeftButton);
        QCOMPARE(f.Label2->text(), QString("6"));
        QTest::mouseClick(f.BitBtn4, Qt::LeftButton);
        QCOMPARE(f.Label2->text(), QString("12"));
        QTest::keyClick(f.ListBox4, Qt::Key_Down);
        // The previous phase is counted back from the current one, 12 to 11; it is not the 6 that
        // was on show before the reset.
        QCOMPARE(f.Label2->text(), QString("Previous: 11"));
    }

    void clickOnAnEmptyOrderListDoesNothing()
    {
        auto p = Start();
        TForm1& f = p->Form1;
        QTest::mouseClick(f.ListBox4->viewport(), Qt::LeftButton, {}, QPoint(20, 5));
        QTest::keyClick(f.ListBox4, Qt::Key_Down);
        QCOMPARE(f.Label2->text(), QString("12"));
    }

    void enterPressesTheFocusedButtonOrAddAndEscPressesEdit()
    {
        ModalScript modals;
        auto p = Start();
        TForm1& f = p->Form1;
        f.Button2->setFocus();
        QTest::keyClick(f.Button2, Qt::Key_Return);
        QCOMPARE(f.Label2->text(), QString("1"));
        QVERIFY(modals.opened.isEmpty());

        // The list does not use Enter itself, so the key falls to the default button, Add.
        // keyClick sends the event to the named widget whatever has the focus.
        QTest::keyClick(f.ListBox4, Qt::Key_Return);
        QCOMPARE(modals.opened, QStringList({"orvanel::TForm2"}));
        QTest::keyClick(f.ListBox4, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(modals.opened.size(), 2);
        QTest::keyClick(f.Button2, Qt::Key_Escape);
        QCOMPARE(modals.opened.last(), QString("orvanel::TForm3"));
        // A focused button takes Enter for itself, so About opens here and not the default Add.
        QTest::keyClick(f.BitBtn5, Qt::Key_Return);
        QCOMPARE(modals.opened.last(), QString("orvanel::TAboutBox"));

        // Not with Shift, Ctrl or Alt held.
        const qsizetype before = modals.opened.size();
        QTest::keyClick(f.ListBox4, Qt::Key_Return, Qt::ShiftModifier);
        QTest::keyClick(f.Button2, Qt::Key_Escape, Qt::ControlModifier);
        QTest::keyClick(f.Button2, Qt::Key_Return, Qt::AltModifier);
        QCOMPARE(modals.opened.size(), before);
        // Button2 opens no dialog, so the unchanged count alone would not show that Alt+Return
        // left it unpressed; the label does.
        QCOMPARE(f.Label2->text(), QString("1"));
    }

    void focusComesBackAfterADialog()
    {
        ModalScript modals;
        auto p = Start();
        // Keyboard focus belongs to the active window, and a test platform may not activate a new
        // window by itself.
        QApplication::setActiveWindow(&p->Form1);
        p->Form1.Button6->setFocus();
        QTest::keyClick(p->Form1.Button6, Qt::Key_Escape);
        QCOMPARE(p->Form1.focusWidget(), p->Form1.Button6);
    }

    void failuresShowInTheErrorBoxAsPlainText()
    {
        ModalScript modals;
        auto p = Start();
        AddLines(*p, {"12 14 Bea"});
        // Goes to the tracker without a recompute, so the bad number is first met when the button
        // click below decodes the phase.
        p->Form1.tracker().AddLine("12 <b>x</b> Bob");
        QTest::mouseClick(p->Form1.Button2, Qt::LeftButton);
        QCOMPARE(modals.errors.size(), std::size_t{1});
        const auto& box = modals.errors.front();
        QCOMPARE(box.title, QString("Orvanel"));
        QCOMPARE(box.text, QString("'<b>x</b>' is not a valid integer value."));
        QCOMPARE(box.icon, QMessageBox::Critical);
        // Plain text keeps the quoted field literal; as rich text, the tags would vanish and the
        // message would show only a bold x.
        QCOMPARE(box.format, Qt::PlainText);
        // The window shows what the failed recompute left.
        QCOMPARE(p->Form1.Label2->text(), QString("1"));
        // The phase has already moved to 1, but the list is empty even though Bea's line is valid
        // and would appear in that phase.
        QCOMPARE(p->Form1.ListBox4->count(), 0);
        // And goes on working.
        QCOMPARE(p->Form1.tracker().LineAt(1), std::string("12 <b>x</b> Bob"));
        p->Form1.tracker().DeleteLine(1);
        QTest::mouseClick(p->Form1.BitBtn4, Qt::LeftButton);
        QCOMPARE(Shown(p->Form1.ListBox4), QStringList({"Bea"}));
    }

    // Unsaved roster lines do not lead to a question on exit.
    void exitClosesWithoutAsking()
    {
        ModalScript modals;
        auto p = Start();
        AddLines(*p, {"12 14 Bea"});
        QTest::mouseClick(p->Form1.BitBtn1, Qt::LeftButton);
        QVERIFY(!p->Form1.isVisible());
        QVERIFY(modals.opened.isEmpty());
    }

    // A file is loaded only when exactly one argument follows the program name. With two, nothing
    // is loaded, and a missing file gives an empty roster without an error box. The space in the
    // file name checks that the path is used whole.
    void commandLineLoadsOneArgumentOnly()
    {
        ModalScript modals;
        QTemporaryDir dir;
        const QString path = WriteFile(dir, "my roster.orv", "2 20 Dov\r\n12 14 Bea\r\n");

        auto one = Start({"orvanel", path});
        QCOMPARE(Shown(one->Form1.ListBox4), QStringList({"Dov", "Bea"}));
        auto two = Start({"orvanel", path, path});
        QCOMPARE(two->Form1.tracker().LineCount(), 0);
        auto missing = Start({"orvanel", dir.filePath("nothing.orv")});
        QCOMPARE(missing->Form1.tracker().LineCount(), 0);
        QVERIFY(modals.errors.empty());
    }

    void badRosterOnTheCommandLineIsShownAndTheWindowStillComes()
    {
        ModalScript modals;
        QTemporaryDir dir;
        const QString path = WriteFile(dir, "bad.orv", "x 1 Bad\r\n");
        auto p = Start({"orvanel", path});
        // The box has already appeared when Start returns, which is why the script must exist
        // before that call.
        QCOMPARE(modals.errors.size(), std::size_t{1});
        QCOMPARE(modals.errors.front().text, QString("'' is not a valid integer value."));
        QVERIFY(p->Form1.isVisible());
        // The line stays in the roster although decoding it failed, so the user can still correct
        // it.
        QCOMPARE(p->Form1.tracker().LineCount(), 1);
    }

    void loadAndSaveThroughTheFileDialogs()
    {
        ModalScript modals;
        QTemporaryDir dir;
        auto p = Start();
        TForm1& f = p->Form1;
        // The handlers look up the line edit inside Qt's own dialog; a native dialog has no such
        // child widget.
        f.OpenDialog1()->setOption(QFileDialog::DontUseNativeDialog);
        f.SaveDialog1()->setOption(QFileDialog::DontUseNativeDialog);
        AddLines(*p, {"12 14 Bea", "2 20 Dov"});

        QString typed = dir.filePath("ROSTER.TXT");
        QString offered;
        // Both strings are captured by reference, so assigning a new path to typed redirects this
        // same handler for the second save and the first load.
        modals.On<QFileDialog>([&](QFileDialog& d) {
            offered = d.selectedFiles().value(0);
            // Each run picks All Files further down, so on later runs this also requires the
            // dialog to open with the roster filter again.
            QCOMPARE(d.selectedNameFilter(), QString("Orvanel (*.orv)"));
#ifdef Q_OS_WIN
            const QString all = "All Files (*.*)";
#else
            const QString all = "All Files (*)";
#endif
            QCOMPARE(d.nameFilters(), QStringList({"Orvanel (*.orv)", all}));
            d.selectNameFilter(all);
            auto* edit = d.findChild<QLineEdit*>("fileNameEdit");
            QVERIFY(edit);
            edit->setText(typed);
            QTest::keyClick(edit, Qt::Key_Return);
        });
        QTest::mouseClick(f.Button6, Qt::LeftButton);
        // The typed extension is replaced, not extended: ROSTER.TXT is written as ROSTER.orv, even
        // with All Files selected.
        QVERIFY(QFile::exists(dir.filePath("ROSTER.orv")));
        QVERIFY(!QFile::exists(typed));
        // Saving does not recompute.
        QVERIFY(f.tracker().PreviousOrder().empty());

        // The Save dialog offers the name as typed next time; saving again
        // over the file asks nothing.
        QTest::mouseClick(f.Button6, Qt::LeftButton);
        QCOMPARE(offered, typed);
        QVERIFY(modals.errors.empty());

        // Load the saved file into an emptied roster.
        f.tracker().ClearLines();
        typed = dir.filePath("ROSTER.orv");
        QTest::mouseClick(f.Button5, Qt::LeftButton);
        QCOMPARE(f.tracker().Lines().Lines(), (std::vector<std::string>{"12 14 Bea", "2 20 Dov"}));
        // Dov with 20 comes ahead of Bea with 14 although Bea's line is first in the file, so the
        // list follows the second number, highest first.
        QCOMPARE(Shown(f.ListBox4), QStringList({"Dov", "Bea"}));

        // Cancelling still recomputes: the order before becomes the previous one.
        modals.On<QFileDialog>([&](QFileDialog& d) {
            offered = d.selectedFiles().value(0);
            d.reject();
        });
        QTest::mouseClick(f.Button5, Qt::LeftButton);
        QCOMPARE(offered, typed);
        QCOMPARE(f.tracker().PreviousOrder(), (Order{"Dov", "Bea"}));
        QCOMPARE(f.tracker().LineCount(), 2);

        // A name that does not exist starts an empty roster, silently.
        typed = dir.filePath("new.orv");
        modals.On<QFileDialog>([&](QFileDialog& d) {
            auto* edit = d.findChild<QLineEdit*>("fileNameEdit");
            edit->setText(typed);
            QTest::keyClick(edit, Qt::Key_Return);
        });
        QTest::mouseClick(f.Button5, Qt::LeftButton);
        QCOMPARE(f.tracker().LineCount(), 0);
        QCOMPARE(f.ListBox4->count(), 0);
        QVERIFY(modals.errors.empty());
    }

    void saveFailureIsShownNamingTheFile()
    {
        ModalScript modals;
        QTemporaryDir dir;
        auto p = Start();
        AddLines(*p, {"12 14 Bea"});
        const QString target = dir.filePath("missing dir/r");
        modals.On<QFileDialog>([&](QFileDialog& d) {
            // Answer as the dialog would, without browsing to a folder that is not there.
            d.selectFile(target);
            // QFileDialog makes done protected, so the call goes through the public QDialog one,
            // which is virtual and still reaches the file dialog's version. It also skips the
            // checks that accept would make on the path.
            static_cast<QDialog&>(d).done(QDialog::Accepted);
        });
        p->Form1.SaveDialog1()->setOption(QFileDialog::DontUseNativeDialog);
        QTest::mouseClick(p->Form1.Button6, Qt::LeftButton);
        QCOMPARE(modals.errors.size(), std::size_t{1});
        // The message must name the path that was really tried, with .orv added to the typed r.
        QVERIFY2(modals.errors.front().text.contains(dir.filePath("missing dir/r.orv")),
            qPrintable(modals.errors.front().text));
        QVERIFY(modals.errors.front().text.endsWith('.'));
    }
};

// Supplies main with a QApplication, which widgets need. The moc output is included below because
// the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(MainwinTest)
#include "MainwinTest.moc"
