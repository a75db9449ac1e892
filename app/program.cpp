#include "app/program.h"

#include "app/optiontoggles.h"
#include "app/shell.h"
#include "app/shutdown.h"
#include "app/sidewindowregistry.h"
#include "app/startup.h"
#include "launch/connect.h"
#include "list/entrycommands.h"
#include "list/listcommands.h"
#include "net/serverprobe.h"
#include "ping/pingcommands.h"
#include "query/findserverswindow.h"
#include "query/serverinfowindow.h"
#include "ui/aboutstats.h"
#include "ui/colourcommands.h"
#include "ui/traycommands.h"
#include "watch/slotnotice.h"
#include "watch/slotwaits.h"
#include "watch/waitcommands.h"
#include "widgets/cursorblink.h"
#include "widgets/programicon.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>

namespace {

// Runs a command on a menu item's click, for as long as the window lives.
template<typename Command>
void onTrigger(Shell &shell, QAction *item, Command command)
{
    QObject::connect(item, &QAction::triggered, &shell.window, command);
}

ListCommands *wireListCommands(Shell &shell)
{
    const MainUi &ui = shell.window.ui;
    auto *list = new ListCommands({shell.servers, ui.ListView1, shell.run, shell.boxes, shell.dialog, shell.desktop,
                                   shell.progress(), ui.mnuclearconfirm, ui.mnuautoload, ui.mnuautosave},
                                  &shell.window);
    onTrigger(shell, ui.mnunew, [list] { list->newList(); });
    onTrigger(shell, ui.mnuopen, [list] { list->openList(); });
    onTrigger(shell, ui.mnuupdate, [list] { list->saveList(); });
    onTrigger(shell, ui.mnnucopy, [list] { list->copyIp(); });
    onTrigger(shell, ui.mnuclear, [list] { list->clearList(); });
    return list;
}

void wireEntryCommands(Shell &shell, ServerProbe &probe, const std::function<void()> &connectToServer)
{
    const MainUi &ui = shell.window.ui;
    auto *entries = new EntryCommands({shell.servers, probe, shell.boxes, shell.progress(), shell.run, ui.Text2,
                                       ui.Text1, ui.Text3, ui.Combo1, ui.ListView1, shell.window.centralWidget(),
                                       ui.mnufile, ui.mnureping, ui.mnupingadd, connectToServer},
                                      &shell.window);
    const auto add = [entries] { entries->addServer(); };
    QObject::connect(ui.Command1, &QPushButton::clicked, entries, add);
    for (QLineEdit *field : {ui.Text1, ui.Text2, ui.Text3})
        QObject::connect(field, &QLineEdit::returnPressed, entries, add);
    const auto remove = [entries] { entries->removeServer(); };
    QObject::connect(ui.Command2, &QPushButton::clicked, entries, remove);
    QObject::connect(ui.mnudelete, &QAction::triggered, entries, remove);
    QObject::connect(ui.ListView1, &QTableView::clicked, entries, [entries] { entries->showEntryInFields(); });
}

void wirePingCommands(Shell &shell, ServerProbe &probe)
{
    const MainUi &ui = shell.window.ui;
    auto *ping = new PingCommands({shell.servers, ui.ListView1, probe, shell.boxes, shell.progress(), shell.run},
                                  &shell.window);
    onTrigger(shell, ui.mnureping, [ping] { ping->rePing(); });
    onTrigger(shell, ui.mnupingall, [ping] { ping->pingAll(); });
}

Tray *wireShellCommands(Shell &shell)
{
    Main &window = shell.window;
    const MainUi &ui = window.ui;
    ConnectOptionToggles(window);
    auto colours =
        std::make_shared<ColourCommands>(shell.dialog, ui.ListView1, window.entryControls(), shell.progress());
    onTrigger(shell, ui.mnuforegroundcolor, [colours] { colours->listText(); });
    onTrigger(shell, ui.mnubackgroundcolor, [colours] { colours->listBackground(); });
    onTrigger(shell, ui.mnuforeground2, [colours] { colours->entryText(); });
    onTrigger(shell, ui.mnuback2, [colours] { colours->entryBackground(); });
    auto *tray = new Tray(window, shell.desktop, ui.mnudravik, ui.mnurestore);
    onTrigger(shell, ui.mnuminitray, [tray] { tray->minimizeToTray(); });
    onTrigger(shell, ui.mnuminimizeme, [&window] { window.showMinimized(); });
    onTrigger(shell, ui.mnurestore, [tray] { tray->restore(); });
    onTrigger(shell, ui.mnustats, [&shell] {
        ShowStatistics(shell.run.state, shell.servers.rowCount(), shell.desktop, shell.boxes);
    });
    onTrigger(shell, ui.mnuabout, [&shell] { ShowAbout(shell.boxes); });
    onTrigger(shell, ui.mnuchangename, [&shell] { ChangePlayerName(shell); });
    onTrigger(shell, ui.mnuexit, [&window] { window.close(); });
    return tray;
}

// Waiting for a slot: the list menu's items, the rows' notes, and the join
// and the notice when a slot is free. Any join ends every wait (ConnectParts::joined).
void wireWaits(Shell &shell, const std::shared_ptr<ConnectCommand> &connect, Tray *tray)
{
    const MainUi &ui = shell.window.ui;
    SlotWaits &waits = *shell.waits;
    auto commands = std::make_shared<WaitCommands>(ui.ListView1, shell.servers, waits, shell.boxes);
    onTrigger(shell, ui.mnuwaitslot, [commands] { commands->waitForSelected(); });
    onTrigger(shell, ui.mnustopwaiting, [commands] { commands->stopWaitingForSelected(); });
    QObject::connect(ui.mnunotifyonly, &QAction::toggled, &waits, &SlotWaits::setNotifyOnly);
    ServerListModel &servers = shell.servers;
    QObject::connect(&waits, &SlotWaits::changed, &servers, [&servers, &waits](const Server &server) {
        servers.setWatchNote(server.key(), waits.noteOf(server));
    });
    Desktop &desktop = shell.desktop;
    const QPointer<Tray> tellingTray(tray);
    QObject::connect(&waits, &SlotWaits::slotFree, &shell.window,
                     [&desktop, connect, tellingTray](const ServerEntry &server, bool join) {
                         if (join)
                             connect->connectToEntry(server);
                         tellSlotFree(desktop, server, join, [connect, server] { connect->connectToEntry(server); },
                                      [tellingTray](const QString &text) {
                                          if (tellingTray)
                                              tellingTray->tell(text);
                                      });
                     });
    QObject::connect(&shell.window, &Main::shuttingDown, &waits, &SlotWaits::stopAll);
}

void wireSideWindows(Shell &shell)
{
    const MainUi &ui = shell.window.ui;
    SideWindows &windows = *shell.windows;
    onTrigger(shell, ui.mnuserverinfo, [&shell] {
        ShowServerInfo(shell.window.ui.ListView1, shell.servers, shell.boxes, *shell.windows);
    });
    onTrigger(shell, ui.mnufindservers, [&windows] { windows.openFindServers(); });
    onTrigger(shell, ui.mnuhelpy0, [&windows] { windows.openHelp(); });
    onTrigger(shell, ui.mnupinger, [&windows] { windows.openPinger(); });
    onTrigger(shell, ui.mnuq2dir, [&windows] { windows.openDirectoryWindow(Game::Quake2); });
    onTrigger(shell, ui.mnusetq3, [&windows] { windows.openDirectoryWindow(Game::Q3Test); });
    // "config select" opens its chooser when the click ticks it; unticking does nothing more.
    QObject::connect(ui.mnuconfigselect, &QAction::triggered, &shell.window, [&windows](bool ticked) {
        if (ticked)
            windows.openConfigChooser(Game::Quake2);
    });
    QObject::connect(ui.mnuconfig3, &QAction::triggered, &shell.window, [&windows](bool ticked) {
        if (ticked)
            windows.openConfigChooser(Game::Q3Test);
    });
}

void wireSequences(Shell &shell, ListCommands *list)
{
    QObject::connect(&shell, &Shell::startingUp, &shell, [&shell, list] {
        if (RunStartupSequence(shell))
            list->autoLoadLastList();
    });
    QObject::connect(&shell.window, &Main::shuttingDown, &shell, [&shell, list] {
        shell.run.closing = true;
        WriteSettingsAtExit(shell);
        const QString recordedList = shell.run.state.lastListPath;
        list->saveListAtExit();
        if (shell.run.state.lastListPath != recordedList)
            WriteListPathAtExit(shell); // the exit's save dialog named the list file
        SaveSettingsFilesAtExit(shell);
    });
}

// What the probe must tell the user stands over the window in front.
void tellUserOverTheActiveWindow(Shell &shell, ServerProbe &probe)
{
    const QPointer<Main> window(&shell.window);
    Desktop *desktop = &shell.desktop;
    probe.tellUserWith([window, desktop](const QString &text) {
        if (!window)
            return;
        QWidget *front = QApplication::activeWindow();
        desktop->showMessage(front ? front : window.data(), {text, kProgramTitle, BoxIcon::Warning});
    });
}

} // namespace

std::unique_ptr<Shell> composeProgram(Desktop &desktop, ServerProbe &probe, SettingsPaths paths)
{
    auto shell = std::make_unique<Shell>(desktop, paths);
    Shell &made = *shell;
    made.window.setWindowIcon(programIcon());
    const MainUi &ui = made.window.ui;
    made.waits = std::make_unique<SlotWaits>(probe, [&desktop] { return desktop.now(); });
    SlotWaits *waits = made.waits.get();
    auto connect = std::make_shared<ConnectCommand>(ConnectParts{made.run.state, desktop, made.boxes, &made.window,
                                                                 ui.mnuminiconnect, ui.mnuclosecon, ui.ListView1,
                                                                 made.servers, [waits] { waits->stopAll(); }});
    made.windows = std::make_unique<SideWindowRegistry>(
        made, probe, [connect](const ServerEntry &server) { connect->connectToEntry(server); });
    tellUserOverTheActiveWindow(made, probe);
    const auto connectToServer = [connect] { connect->connectToServer(); };
    onTrigger(made, ui.mnuconnect, connectToServer);
    wireEntryCommands(made, probe, connectToServer);
    wirePingCommands(made, probe);
    wireWaits(made, connect, wireShellCommands(made));
    wireSideWindows(made);
    wireSequences(made, wireListCommands(made));
    new CursorBlinkTimeout(&made.window);
    return shell;
}
