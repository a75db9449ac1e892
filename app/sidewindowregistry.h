#pragma once

#include "run/serverentry.h"
#include "run/sidewindows.h"
#include "widgets/sidewindow.h"

#include <QPointer>

#include <functional>

class Shell;
class ServerProbe;

// Opens the side windows over the main window, and finds those that are up.
// Each is handed what it works on.
class SideWindowRegistry : public SideWindows
{
public:
    // Joins a server that is not in the list (from find servers).
    using Join = std::function<void(const ServerEntry &server)>;

    SideWindowRegistry(Shell &shell, ServerProbe &probe, Join join);

    SplashWindow *splashWindow() const override;
    PingerWindow *pingerWindow() const override;
    HelpWindow *helpWindow() const override;
    DirectoryWindow *directoryWindow(GameDirectory which) const override;
    ConfigChooser *configChooser(GameConfig which) const override;

    void openSplash() override;
    void closeSplash() override;
    void openPinger() override;
    void openHelp() override;
    DirectoryWindow *openDirectoryWindow(GameDirectory which) override;
    ConfigChooser *openConfigChooser(GameConfig which) override;
    ServerInfoWindow *openServerInfo() override;
    FindServersWindow *openFindServers() override;

private:
    Shell &m_shell;
    SideWindowPlace m_place;
    ServerProbe &m_probe; // for the windows that ask the network
    Join m_join;
    QPointer<SplashWindow> m_splash;
    QPointer<PingerWindow> m_pinger;
    QPointer<HelpWindow> m_help;
    QPointer<ConfigChooser> m_quake2Config;
    QPointer<ConfigChooser> m_q3testConfig;
    QPointer<DirectoryWindow> m_quake2Directory;
    QPointer<DirectoryWindow> m_q3testDirectory;
    QPointer<ServerInfoWindow> m_serverInfo;
    QPointer<FindServersWindow> m_findServers;
};
