#pragma once

#include "games/gameprofile.h"

class BuddiesWindow;
class ConfigChooser;
class DirectoryWindow;
class FindServersWindow;
class HelpWindow;
class PingerWindow;
class ServerInfoWindow;
class SplashWindow;

// The side windows of the main window: each is open at most once, and asking
// for an open one brings it forward. The composition root supplies them.
class SideWindows
{
public:
    virtual ~SideWindows() = default;

    // Each window while it is up; nothing once it has closed.
    virtual SplashWindow *splashWindow() const = 0;
    virtual PingerWindow *pingerWindow() const = 0;
    virtual HelpWindow *helpWindow() const = 0;
    virtual DirectoryWindow *directoryWindow(Game which) const = 0;
    virtual ConfigChooser *configChooser(Game which) const = 0;

    virtual void openSplash() = 0;
    // Closes the splash without showing the main window.
    virtual void closeSplash() = 0;
    // The advanced ping window starts with the address field's text.
    virtual void openPinger() = 0;
    virtual void openHelp() = 0;
    virtual DirectoryWindow *openDirectoryWindow(Game which) = 0;
    virtual ConfigChooser *openConfigChooser(Game which) = 0;
    virtual ServerInfoWindow *openServerInfo() = 0;
    virtual FindServersWindow *openFindServers() = 0;
    virtual BuddiesWindow *openBuddies() = 0;
};
