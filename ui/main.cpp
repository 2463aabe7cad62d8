#include "Look.h"
#include "Program.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    using namespace orvanel;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvanel"));
    QApplication::setApplicationVersion(QStringLiteral("1.0"));
    QApplication::setDesktopFileName(QStringLiteral("org.orvanel.Orvanel"));
    QApplication::setWindowIcon(AppIcon());

    Program program(QCoreApplication::arguments());
    program.Form1.show();
    QApplication::exec();
    return 0;
}
