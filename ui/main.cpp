#include "About.h"
#include "Delchar.h"
#include "Edchar.h"
#include "Look.h"
#include "Mainwin.h"
#include "Newtarg.h"
#include "Random.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    using namespace orvanel;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvanel"));
    QApplication::setApplicationVersion(QStringLiteral("1.0"));
    QApplication::setDesktopFileName(QStringLiteral("orvanel"));
    QApplication::setWindowIcon(AppIcon());

    // Created once each, in this order; the dialogs live until the end.
    TForm1 Form1(QCoreApplication::arguments());
    TForm2 Form2(Form1.tracker(), &Form1);
    TForm3 Form3(Form1.tracker(), &Form1);
    TForm4 Form4(Form1.tracker(), Form3, &Form3);
    TAboutBox AboutBox(&Form1);
    Form1.SetDialogs(&Form2, &Form3, &AboutBox);
    Form3.SetEditor(&Form4);

    Form1.show();
    QApplication::exec();
    return 0;
}
