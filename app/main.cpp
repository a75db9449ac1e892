#include "app/mainwindow.h"
#include "app/qtdesktop.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vexto"));
    QApplication::setDesktopFileName(QStringLiteral("vexto"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/vexto/vexto.png")));

    QtDesktop desktop;
    Main window(desktop, SettingsPaths::forThisProgram());
    window.start();
    return QApplication::exec();
}
