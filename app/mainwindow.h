#pragma once

#include "run/appstate.h"
#include "run/commondialog.h"
#include "run/desktop.h"
#include "app/mainui.h"
#include "widgets/modalboxrule.h"
#include "run/settingsfile.h"
#include "run/settingspaths.h"
#include "games/games.h"

#include <QMainWindow>

#include <memory>

class ConfigChooser;
class DirectoryWindow;
class FindServersWindow;
class HelpWindow;
class PingerWindow;
class ServerInfoWindow;
class ServerListModel;
class SideWindows;
class SplashWindow;

// The main window. It owns all state of a run: the server list, the
// application state, the option check marks of its menu and the colours of
// its controls. It knows its controls and nothing of the commands behind
// them: the composition root (app/program.h) wires those, its side windows
// and the start-up and shut-down sequences to it.
class Main : public QMainWindow
{
    Q_OBJECT
public:
    Main(Desktop &desktop, SettingsPaths paths, QWidget *parent = nullptr);
    ~Main() override;

    // Runs the start-up sequence, then shows the window unless the splash or a
    // directory window keeps it hidden until it closes.
    void start();

    MainUi ui;
    AppState state;
    CommonDialog CommonDialog1;
    ServerListModel *servers() const { return m_servers; }
    Desktop &desktop() const { return m_desktop; }
    // The settings file and the config-name file, each read once and written once.
    SettingsFile &settings() { return m_settings; }
    const SettingsFile &settings() const { return m_settings; }
    SettingsFile &configNames() { return m_configNames; }

    // A message box of this window, shown as it is; answered as cancelled
    // without being shown when nobody can answer it.
    BoxAnswer message(const MessageBoxSpec &box);
    // A message box shown with this window out of the top-most band.
    BoxAnswer messageUnderRule(const MessageBoxSpec &box);
    // Keeps this window out of the top-most band while the result lives.
    ModalBoxRule leaveTopMostBand();

    bool gridLines() const;
    void setGridLines(bool on);
    bool fullRowSelect() const;
    void setFullRowSelect(bool on);

    void raiseProgress(int step);
    void setProgress(int value);

    // The row of the selected server, or -1 when none is selected.
    int selectedRow() const;
    void selectRow(int row);

    // Whether the window has closed, or is closing: long commands stop then.
    bool isClosing() const { return m_closing; }

    // Whether boxes and dialogs may be shown: not when the session ends
    // without anyone to answer them.
    bool canAsk() const { return m_canAsk; }
    void setCanAsk(bool canAsk) { m_canAsk = canAsk; }

    // The entry controls, which share one text and one background colour.
    QList<QWidget *> entryControls() const;

    // The side windows, as the composition root supplies them (SideWindows).
    void setSideWindows(std::unique_ptr<SideWindows> windows);
    SplashWindow *splashWindow() const;
    void openSplash();
    // Closes the splash without showing this window.
    void closeSplash();
    DirectoryWindow *directoryWindow(GameDirectory which) const;
    // Opens the window, or brings it forward when it is open.
    DirectoryWindow *openDirectoryWindow(GameDirectory which);
    ConfigChooser *configChooser(GameConfig which) const;
    // Opens the chooser, or brings it forward when it is open.
    ConfigChooser *openConfigChooser(GameConfig which);
    HelpWindow *helpWindow() const;
    // Opens the help window, or brings it forward.
    void openHelp();
    PingerWindow *pingerWindow() const;
    // Opens the advanced ping window, or brings it forward, with the address field's text.
    void openPinger();
    // Opens the server info window, or brings it forward.
    ServerInfoWindow *openServerInfo();
    // Opens the find servers window, or brings it forward.
    FindServersWindow *openFindServers();

    // Called when a side window that hid this window closes.
    void showAfterSideWindow();

signals:
    // The start-up sequence runs on this, before the window is first shown.
    void startingUp();
    // The shut-down sequence runs on this, once, when the window closes.
    void shuttingDown();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    Desktop &m_desktop;
    SettingsFile m_settings;
    SettingsFile m_configNames;
    ServerListModel *m_servers;
    std::unique_ptr<SideWindows> m_windows;
    bool m_closing = false;
    bool m_canAsk = true;
};
