#include "ui/traycommands.h"

#include "base/twips.h"
#include "run/desktop.h"
#include "widgets/programicon.h"
#include "widgets/windowsystem.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QScreen>
#include <QSystemTrayIcon>

Tray::Tray(QMainWindow &window, Desktop &desktop, QMenu *menu, QAction *restoreItem)
    : QObject(&window), m_main(window), m_desktop(desktop), m_menu(menu), m_restoreItem(restoreItem)
{
}

QSystemTrayIcon *Tray::icon()
{
    if (m_icon)
        return m_icon;
    m_icon = new QSystemTrayIcon(programIcon(), this);
    m_icon->setObjectName(QStringLiteral("TrayIcon1"));
    m_icon->setToolTip(QStringLiteral("vexto"));
    connect(m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::DoubleClick)
            restore();
        else if (reason == QSystemTrayIcon::Context)
            popUpMenu();
    });
    return m_icon;
}

void Tray::minimizeToTray()
{
    if (!m_desktop.hasSystemTray()) {
        // Rather nothing than a window the user cannot bring back.
        if (minimizedWindowsComeBack())
            m_main.showMinimized();
        return;
    }
    m_main.hide();
    icon()->show();
}

void Tray::restore()
{
    icon()->hide();
    // A window minimized once before would come back minimized by show() alone.
    m_main.showNormal();
    m_main.raise();
    m_main.activateWindow();
}

bool Tray::tell(const QString &text)
{
    if (!m_icon || !m_icon->isVisible())
        return false;
    m_icon->showMessage(kProgramTitle, text);
    return true;
}

void Tray::popUpMenu()
{
    // The screen's size less 555 twips, in the main window's client coordinates;
    // the menu keeps itself on the screen.
    const QSize screen = m_main.screen()->size();
    const QPoint point(screen.width() - twips(555), screen.height() - twips(555));
    m_menu->setDefaultAction(m_restoreItem);
    m_menu->popup(m_main.centralWidget()->mapToGlobal(point));
}
