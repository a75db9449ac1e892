/*
 * Creates side windows on demand and keeps one tracked pointer for each kind, or for each game
 * where every game has its own. The pointers do not own the windows: they turn null when a window
 * is deleted, and a hidden window counts as not up. Most openings go through one helper that
 * either brings the window forward or builds a new one, while the splash and find servers have
 * their own rules. What the windows work on comes from the shell, which must outlive this object.
 */
#include "app/sidewindowregistry.h"

#include "app/shell.h"
#include "launch/configchooser.h"
#include "launch/directorywindow.h"
#include "ping/pingerwindow.h"
#include "query/findserverswindow.h"
#include "query/serverinfowindow.h"
#include "ui/helpwindow.h"
#include "ui/splashwindow.h"
#include "watch/buddies.h"
#include "watch/buddieswindow.h"
#include "widgets/sidewindow.h"

#include <QComboBox>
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
Window *openOrBringForward(QPointer<Window> &window, const SideWindowPlace &place, Arguments &&...arguments)
{
    if (openWindow(window)) {
        bringForward(window);
    } else {
        // The pointer may still name a closed window that awaits deletion. Overwriting it only
        // stops tracking that window; it does not delete it.
        window = new Window(place, std::forward<Arguments>(arguments)...);
        window->open();
    }
    return window;
}

} // namespace

// Both lists start with one null pointer for each game profile. They are indexed by the number of
// the Game value, so those numbers must stay below the count of profiles.
SideWindowRegistry::SideWindowRegistry(Shell &shell, ServerProbe &probe, Join join)
    : m_shell(shell), m_probe(probe), m_join(std::move(join)), m_configChoosers(gameProfiles().size()),
      m_directoryWindows(gameProfiles().size())
{
    Main *window = &shell.window;
    const RunState *run = &shell.run;
    // The callback looks at closing when it runs, not when it is made, so a call during the
    // shut-down does not show the main window again.
    m_place = {window, window->ui.mnualwaysontop, [window, run] {
                   if (!run->closing)
                       window->show();
               }};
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

DirectoryWindow *SideWindowRegistry::directoryWindow(Game which) const
{
    return openWindow(m_directoryWindows.at(int(which)));
}

ConfigChooser *SideWindowRegistry::configChooser(Game which) const
{
    return openWindow(m_configChoosers.at(int(which)));
}

void SideWindowRegistry::openSplash()
{
    if (!splashWindow())
        m_splash = new SplashWindow(m_place);
    // Runs for a splash that is already up too, unlike the shared helper, which would only bring
    // it forward.
    m_splash->open();
}

void SideWindowRegistry::closeSplash()
{
    // Tests the pointer and not the visibility, so a splash that exists but is hidden is reached
    // as well.
    if (m_splash)
        m_splash->closeKeepingMainHidden();
}

void SideWindowRegistry::openPinger()
{
    // The address is copied at every call, so a pinger that is already up also takes over the main
    // window's present text.
    openOrBringForward(m_pinger, m_place, m_probe)->Text3->setText(m_shell.window.ui.Text1->text());
}

void SideWindowRegistry::openHelp()
{
    openOrBringForward(m_help, m_place);
}

DirectoryWindow *SideWindowRegistry::openDirectoryWindow(Game which)
{
    return openOrBringForward(m_directoryWindows[int(which)], m_place, m_shell.desktop, m_shell.run, which);
}

ConfigChooser *SideWindowRegistry::openConfigChooser(Game which)
{
    return openOrBringForward(m_configChoosers[int(which)], m_place, m_shell.desktop, m_shell.run.state, which);
}

ServerInfoWindow *SideWindowRegistry::openServerInfo()
{
    // The waits, buddies and history are dereferenced here, so the shell must have been given them
    // before this is called.
    return openOrBringForward(m_serverInfo, m_place, m_probe, *m_shell.waits, *m_shell.buddies, *m_shell.history);
}

FindServersWindow *SideWindowRegistry::openFindServers()
{
    // The window outlives its closing, with its search and rows: it opens again as it was.
    if (m_findServers && !m_findServers->isVisible()) {
        m_findServers->open();
        return m_findServers;
    }
    // The selected game and the other arguments reach the window only when it is built; a window
    // that is already up keeps what it had. The last callback holds this registry, which must
    // therefore still exist when a server is picked.
    return openOrBringForward(m_findServers, m_place, m_probe, m_shell.run.settings, m_shell.servers,
                              *m_shell.waits, *m_shell.buddies, m_shell.window.ui.Combo1->currentIndex(), m_join,
                              [this](const ServerEntry &server) { openServerInfo()->showServer(server); });
}

BuddiesWindow *SideWindowRegistry::openBuddies()
{
    return openOrBringForward(m_buddies, m_place, *m_shell.buddies);
}
