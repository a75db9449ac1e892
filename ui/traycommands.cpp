#include "ui/traycommands.h"

#include "app/mainwindow.h"
#include "app/twips.h"
#include "app/windowsystem.h"
#include "ui/programicon.h"

#include <QAction>
#include <QMenu>
#include <QScreen>
#include <QSystemTrayIcon>

QSystemTrayIcon *TrayIcon(Main &main)
{
    const QString name = QStringLiteral("TrayIcon1");
    if (auto *tray = main.findChild<QSystemTrayIcon *>(name, Qt::FindDirectChildrenOnly))
        return tray;
    auto *tray = new QSystemTrayIcon(programIcon(), &main);
    tray->setObjectName(name);
    tray->setToolTip(QStringLiteral("vexto"));
    QObject::connect(tray, &QSystemTrayIcon::activated, &main,
                     [&main](QSystemTrayIcon::ActivationReason reason) {
                         if (reason == QSystemTrayIcon::DoubleClick)
                             RestoreFromTray(main);
                         else if (reason == QSystemTrayIcon::Context)
                             PopUpTrayMenu(main);
                     });
    return tray;
}

void MinimizeToTray(Main &main)
{
    if (!main.desktop().hasSystemTray()) {
        // Rather nothing than a window the user cannot bring back.
        if (minimizedWindowsComeBack())
            main.showMinimized();
        return;
    }
    main.hide();
    TrayIcon(main)->show();
}

void RestoreFromTray(Main &main)
{
    TrayIcon(main)->hide();
    // A window minimized once before would come back minimized by show() alone.
    main.showNormal();
    main.raise();
    main.activateWindow();
}

void PopUpTrayMenu(Main &main)
{
    // The screen's size less 555 twips, in the main window's client coordinates;
    // the menu keeps itself on the screen.
    const QSize screen = main.screen()->size();
    const QPoint point(screen.width() - twips(555), screen.height() - twips(555));
    QMenu *menu = main.ui.mnudravik;
    menu->setDefaultAction(main.ui.mnurestore);
    menu->popup(main.centralWidget()->mapToGlobal(point));
}

void ConnectTrayCommands(Main &main)
{
    const MainUi &ui = main.ui;
    QObject::connect(ui.mnuminitray, &QAction::triggered, &main, [&main] { MinimizeToTray(main); });
    QObject::connect(ui.mnuminimizeme, &QAction::triggered, &main, [&main] { main.showMinimized(); });
    QObject::connect(ui.mnurestore, &QAction::triggered, &main, [&main] { RestoreFromTray(main); });
}
