#pragma once

#include "run/sidewindows.h"
#include "run/serverentry.h"

#include <QPointer>

#include <functional>

class Main;
class ServerProbe;

// Opens the side windows over the main window, and finds those that are up.
class SideWindowRegistry : public SideWindows
{
public:
    // Joins a server that is not in the list (from find servers).
    using Join = std::function<void(const ServerEntry &server)>;

    SideWindowRegistry(Main &main, ServerProbe &probe, Join join);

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
    Main &m_main;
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
