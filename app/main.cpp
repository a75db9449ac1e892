/*
 * Sets up the Qt application, builds the shell and runs the event loop until the program ends. The
 * desktop and the probe are declared before the shell built on them, so they are destroyed after
 * it.
 */
#include "app/program.h"
#include "app/qtdesktop.h"
#include "app/sessionend.h"
#include "app/shell.h"
#include "net/networkprobe.h"
#include "widgets/programicon.h"
#include "widgets/windowsystem.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // Qt reads this variable while QApplication is constructed; setting it later would have no
    // effect.
    const QByteArray platform = preferredPlatform(qgetenv("QT_QPA_PLATFORM"), qgetenv("DISPLAY"));
    if (!platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", platform);
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vexto"));
    QApplication::setDesktopFileName(QStringLiteral("vexto"));
    QApplication::setWindowIcon(programIcon());

    QtDesktop desktop;
    NetworkProbe probe(httpPluginBesideProgram());
    const std::unique_ptr<Shell> shell = composeProgram(desktop, probe, SettingsPaths::forThisProgram());
    shell->start();
    EndWithTheSession(*shell);
    return QApplication::exec();
}
