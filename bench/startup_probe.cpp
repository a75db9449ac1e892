// Starts as vexto starts and ends as soon as its main window is on the screen;
// given "exit" after its settings files, vexto then closes its window as the
// exit command does, through the shut-down, before it ends.
// Built three times: as vexto (with its settings files given on the command
// line); with VEXTO_PROBE_MINIMAL, as a minimal Qt window program to measure
// it against (given "text", the minimal window shows a line of text, and so
// pays for the font set-up that any window with text pays); and with
// VEXTO_PROBE_WINDOW, as vexto's main window alone, its controls, menus and
// icon built by vexto's own code but none of the program behind them: what
// the window itself costs.

#include <QApplication>
#include <QTest>

#ifdef VEXTO_PROBE_MINIMAL
#include <QLabel>
#include <QWidget>
#elif defined(VEXTO_PROBE_WINDOW)
#include "app/mainui.h"
#include "run/serverlistmodel.h"
#include "widgets/programicon.h"

#include <QComboBox>
#include <QMainWindow>
#else
#include "app/program.h"
#include "app/qtdesktop.h"
#include "app/shell.h"
#include "net/networkprobe.h"
#include "widgets/programicon.h"
#endif

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
#ifdef VEXTO_PROBE_MINIMAL
    QWidget window;
    window.resize(300, 250);
    if (argc > 1 && qstrcmp(argv[1], "text") == 0)
        (new QLabel(QStringLiteral("vexto"), &window))->move(10, 10);
    window.show();
#elif defined(VEXTO_PROBE_WINDOW)
    QApplication::setWindowIcon(programIcon());
    QMainWindow window;
    ServerListModel servers;
    MainUi ui;
    ui.setupUi(&window, &servers);
    ui.Combo1->addItems({QStringLiteral("quake2"), QStringLiteral("q3test")});
    window.setFixedSize(window.sizeHint());
    window.show();
#else
    if (argc < 3)
        return 2;
    QApplication::setWindowIcon(programIcon());
    QtDesktop desktop;
    NetworkProbe probe(httpPluginBesideProgram());
    const std::unique_ptr<Shell> program =
        composeProgram(desktop, probe, {QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]),
                                        QString::fromLocal8Bit(argv[1]) + QStringLiteral(".history.sqlite"),
                                        QCoreApplication::applicationDirPath() + QStringLiteral("/../vexto-history.so")});
    Main &window = program->window;
    program->start();
    if (argc > 3 && qstrcmp(argv[3], "exit") == 0) {
        if (!QTest::qWaitForWindowExposed(&window, 10000))
            return 1;
        window.close();
        return window.isVisible() ? 1 : 0;
    }
#endif
    return QTest::qWaitForWindowExposed(&window, 10000) ? 0 : 1;
}
