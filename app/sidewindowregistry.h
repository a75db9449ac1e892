#pragma once

#include "run/serverentry.h"
#include "run/sidewindows.h"
#include "widgets/sidewindow.h"

#include <QList>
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
    DirectoryWindow *directoryWindow(Game which) const override;
    ConfigChooser *configChooser(Game which) const override;

    void openSplash() override;
    void closeSplash() override;
    void openPinger() override;
    void openHelp() override;
    DirectoryWindow *openDirectoryWindow(Game which) override;
    ConfigChooser *openConfigChooser(Game which) override;
    ServerInfoWindow *openServerInfo() override;
    FindServersWindow *openFindServers() override;
    BuddiesWindow *openBuddies() override;

private:
    Shell &m_shell;
    SideWindowPlace m_place;
    ServerProbe &m_probe; // for the windows that ask the network
    Join m_join;
    QPointer<SplashWindow> m_splash;
    QPointer<PingerWindow> m_pinger;
    QPointer<HelpWindow> m_help;
    QList<QPointer<ConfigChooser>> m_configChoosers;     // one per game
    QList<QPointer<DirectoryWindow>> m_directoryWindows; // one per game
    QPointer<ServerInfoWindow> m_serverInfo;
    QPointer<FindServersWindow> m_findServers;
    QPointer<BuddiesWindow> m_buddies;
};
