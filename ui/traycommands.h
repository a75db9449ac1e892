#pragma once

class Main;
class QSystemTrayIcon;

// The "controls" menu's ways out of sight, and the tray icon's ways back.

// The tray icon TrayIcon1, made when it is first needed: it costs a
// connection to the desktop that most runs never use.
QSystemTrayIcon *TrayIcon(Main &main);

// Hides the main window and shows the tray icon; where the desktop has no
// tray, which would leave no way back, it minimizes the window instead.
void MinimizeToTray(Main &main);
// Removes the tray icon and shows the main window.
void RestoreFromTray(Main &main);
// The tray icon's menu, with "restore" as its default item, near the screen's bottom right.
void PopUpTrayMenu(Main &main);

void ConnectTrayCommands(Main &main);
