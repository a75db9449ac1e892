#pragma once

#include <QObject>

class Desktop;
class QAction;
class QMainWindow;
class QMenu;
class QSystemTrayIcon;

// The "controls" menu's ways out of sight, and the tray icon's ways back. One
// per main window, which owns it; its menu pops up from the tray icon.
class Tray : public QObject
{
    Q_OBJECT
public:
    Tray(QMainWindow &window, Desktop &desktop, QMenu *menu, QAction *restoreItem);

    // The tray icon TrayIcon1, made when it is first needed: it costs a
    // connection to the desktop that most runs never use.
    QSystemTrayIcon *icon();

    // Hides the main window and shows the tray icon; where the desktop has no
    // tray, which would leave no way back, it minimizes the window instead.
    void minimizeToTray();
    // Removes the tray icon and shows the main window.
    void restore();
    // The tray icon's menu, with "restore" as its default item, near the screen's bottom right.
    void popUpMenu();
    // Tells the player through the tray icon's message, while the icon shows;
    // false while it does not.
    bool tell(const QString &text);

private:
    QMainWindow &m_main;
    Desktop &m_desktop;
    QMenu *m_menu;
    QAction *m_restoreItem;
    QSystemTrayIcon *m_icon = nullptr;
};
