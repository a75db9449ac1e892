#include "app/sidewindowregistry.h"

#include "app/mainwindow.h"
#include "launch/configchooser.h"
#include "launch/directorywindow.h"
#include "ping/pingerwindow.h"
#include "query/findserverswindow.h"
#include "query/serverinfowindow.h"
#include "ui/helpwindow.h"
#include "widgets/sidewindow.h"
#include "ui/splashwindow.h"

#include <QLineEdit>

#include <utility>

namespace {

// A side window that is up; one that has closed may await its deletion.
template<typename Window>
Window *openWindow(const QPointer<Window> &window)
{
    return window && window->isVisible() ? window.data() : nullptr;
}

// Opens a side window, or brings it forward when it is up; its opening steps run once.
template<typename Window, typename... Arguments>
Window *openOrBringForward(QPointer<Window> &window, Main &main, Arguments &&...arguments)
{
    if (openWindow(window)) {
        bringForward(window);
    } else {
        window = new Window(main, std::forward<Arguments>(arguments)...);
        window->open();
    }
    return window;
}

} // namespace

SideWindowRegistry::SideWindowRegistry(Main &main, ServerProbe &probe, Join join)
    : m_main(main), m_probe(probe), m_join(std::move(join))
{
}

SplashWindow *SideWindowRegistry::splashWindow() const
{
    return openWindow(m_splash);
}

PingerWindow *SideWindowRegistry::pingerWindow() const
{
    return openWindow(m_pinger);
}

HelpWindow *SideWindowRegistry::helpWindow() const
{
    return openWindow(m_help);
}

DirectoryWindow *SideWindowRegistry::directoryWindow(GameDirectory which) const
{
    return openWindow(which == GameDirectory::Quake2 ? m_quake2Directory : m_q3testDirectory);
}

ConfigChooser *SideWindowRegistry::configChooser(GameConfig which) const
{
    return openWindow(which == GameConfig::Quake2 ? m_quake2Config : m_q3testConfig);
}

void SideWindowRegistry::openSplash()
{
    if (!splashWindow())
        m_splash = new SplashWindow(m_main);
    m_splash->open();
}

void SideWindowRegistry::closeSplash()
{
    if (m_splash)
        m_splash->closeKeepingMainHidden();
}

void SideWindowRegistry::openPinger()
{
    openOrBringForward(m_pinger, m_main, m_probe)->Text3->setText(m_main.ui.Text1->text());
}

void SideWindowRegistry::openHelp()
{
    openOrBringForward(m_help, m_main);
}

DirectoryWindow *SideWindowRegistry::openDirectoryWindow(GameDirectory which)
{
    return openOrBringForward(which == GameDirectory::Quake2 ? m_quake2Directory : m_q3testDirectory,
                              m_main, which);
}

ConfigChooser *SideWindowRegistry::openConfigChooser(GameConfig which)
{
    return openOrBringForward(which == GameConfig::Quake2 ? m_quake2Config : m_q3testConfig, m_main,
                              which);
}

ServerInfoWindow *SideWindowRegistry::openServerInfo()
{
    return openOrBringForward(m_serverInfo, m_main, m_probe);
}

FindServersWindow *SideWindowRegistry::openFindServers()
{
    return openOrBringForward(m_findServers, m_main, m_probe, m_join);
}
