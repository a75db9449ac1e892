/*
 * Builds a Shell, fills in its parts in the order they depend on each other, then lets one wire
 * function per feature make its command object and connect it. From then on control runs through
 * signals: startingUp and shuttingDown drive the two sequences, and the probe's callbacks feed the
 * sightings, the waits and the history. Slots on one signal run in the order they were connected,
 * so the order of the wire calls in composeProgram is part of the behaviour.
 */
#include "app/program.h"

#include "app/optiontoggles.h"
#include "app/shell.h"
#include "app/shutdown.h"
#include "app/sidewindowregistry.h"
#include "app/startup.h"
#include "history/history.h"
#include "history/historyrecorder.h"
#include "history/listedservers.h"
#include "launch/connect.h"
#include "list/entrycommands.h"
#include "list/listcommands.h"
#include "net/serverprobe.h"
#include "ping/listrefresher.h"
#include "ping/pingcommands.h"
#include "query/findserverswindow.h"
#include "query/serverinfowindow.h"
#include "ui/aboutstats.h"
#include "ui/colourcommands.h"
#include "ui/traycommands.h"
#include "watch/buddies.h"
#include "watch/buddynotices.h"
#include "watch/slotwaits.h"
#include "watch/waitcommands.h"
#include "watch/watchnotices.h"
#include "widgets/cursorblink.h"
#include "widgets/programicon.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

namespace {

// Long enough after the window shows that opening and pruning the history
// takes nothing from the start-up.
constexpr std::chrono::seconds kOpenHistoryAfterStartUp{10};

// Runs a command on a menu item's click, for as long as the window lives.
template<typename Command>
void onTrigger(Shell &shell, QAction *item, Command command)
{
    // triggered also carries the check state, which a command without parameters simply drops.
    // Items that need the state, such as the two config choosers, connect directly instead.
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
    // Held by the four lambdas together, so it lives until the last of their connections is gone.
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
    // Captures the shell and not the figures: the state and the row count are read at the click,
    // so they are current.
    onTrigger(shell, ui.mnustats, [&shell] {
        ShowStatistics(shell.run.state, shell.servers.rowCount(), shell.desktop, shell.boxes);
    });
    onTrigger(shell, ui.mnuabout, [&shell] { ShowAbout(shell.boxes); });
    onTrigger(shell, ui.mnuchangename, [&shell] { ChangePlayerName(shell); });
    // Goes through close() and not through quitting the application, because closeEvent is what
    // emits shuttingDown. The menu item and the title bar's button thus share one exit sequence.
    onTrigger(shell, ui.mnuexit, [&window] { window.close(); });
    return tray;
}

// Watching servers: the list menu's waits for a slot, the buddies, the rows'
// notes of both, and the player told of a free slot (and joining it) or of a
// buddy who comes. Any join ends every wait (ConnectParts::joined).
void wireWatching(Shell &shell, const std::shared_ptr<ConnectCommand> &connect, Tray *tray)
{
    const MainUi &ui = shell.window.ui;
    SlotWaits &waits = *shell.waits;
    BuddySightings &sightings = *shell.sightings;
    auto commands = std::make_shared<WaitCommands>(ui.ListView1, shell.servers, waits, shell.boxes);
    onTrigger(shell, ui.mnuwaitslot, [commands] { commands->waitForSelected(); });
    onTrigger(shell, ui.mnustopwaiting, [commands] { commands->stopWaitingForSelected(); });
    onTrigger(shell, ui.mnubuddies, [&shell] { shell.windows->openBuddies(); });
    // toggled also reports a tick changed by code, which triggered does not, so the waits follow
    // the check mark however it changes.
    QObject::connect(ui.mnunotifyonly, &QAction::toggled, &waits, &SlotWaits::setNotifyOnly);
    ServerListModel &servers = shell.servers;
    const auto showNote = [&servers, &waits, &sightings](const Server &server) {
        QStringList note{waits.noteOf(server), sightings.noteOf(server)};
        // Either signal rebuilds the note from both sources, so neither overwrites the other's
        // part. Empty parts go before the join: a wait note "A" with no sighting gives "A", not
        // "A" and a line break, and two empty parts give an empty note.
        note.removeAll(QString());
        servers.setWatchNote(server.key(), note.join(u'\n'));
    };
    QObject::connect(&waits, &SlotWaits::changed, &servers, showNote);
    QObject::connect(&sightings, &BuddySightings::changed, &servers, showNote);

    Desktop &desktop = shell.desktop;
    // The desktop comes from the caller and may hold the callback longer than the tray lives. The
    // pointer turns null when the tray goes, and the message is then dropped.
    const QPointer<Tray> tellingTray(tray);
    // A notification, or else the tray icon's message; never a box.
    const auto tell = [&desktop, connect, tellingTray](const Notice &notice, const ServerEntry &server) {
        desktop.notify(notice, [connect, server] { connect->connectToEntry(server); },
                       [tellingTray, text = notice.body] {
                           if (tellingTray)
                               tellingTray->tell(text);
                       });
    };
    QObject::connect(&waits, &SlotWaits::slotFree, &shell.window, [connect, tell](const ServerEntry &server, bool join) {
        if (join)
            connect->connectToEntry(server);
        tell({slotFreeText(server, join), !join}, server);
    });
    auto *buddyNotices = new BuddyNotices(tell, &shell.window);
    QObject::connect(&sightings, &BuddySightings::appeared, buddyNotices,
                     [buddyNotices](const Server &server, const QString &hostName, const QStringList &names) {
                         buddyNotices->came({hostName, server.address, server.port, QString(), server.game}, names);
                     });
    QObject::connect(&shell.window, &Main::shuttingDown, &waits, &SlotWaits::stopAll);
}

// The history of the list's servers: every measurement the probe hears,
// whichever feature asked, kept a round at a time; pruned after start-up.
HistoryRecorder *wireHistory(Shell &shell)
{
    History *history = shell.history.get();
    auto *listed = new ListedServers(shell.servers, history);
    Desktop &desktop = shell.desktop;
    // The history's own, so that it never writes to one that is gone.
    auto *recorder = new HistoryRecorder([listed](const Server &server) { return listed->contains(server); },
                                         [history](HistoryPoints round) { history->write(std::move(round)); },
                                         [&desktop] { return desktop.now(); }, history);
    QObject::connect(&shell.window, &Main::shuttingDown, recorder, &HistoryRecorder::flush);
    QObject::connect(&shell, &Shell::startingUp, history, [history] {
        // With the history as its context, the timer's call is dropped if the history is destroyed
        // before the ten seconds are over.
        QTimer::singleShot(kOpenHistoryAfterStartUp, history, &History::open);
    });
    return recorder;
}

// What the probe hears of a server, whichever feature asked: who plays where,
// a free slot, and the history. The history goes first of the shell's parts
// (app/shell.h), and the probe hears nothing more from then on.
void wireHearing(Shell &shell, ServerProbe &probe, HistoryRecorder *recorder)
{
    BuddySightings *sightings = shell.sightings.get();
    SlotWaits *waits = shell.waits.get();
    // The probe belongs to the caller and can outlive the shell, while these are plain pointers
    // into it. They stay usable only because the callbacks are cleared below before the objects
    // go.
    probe.hearStatusWith([sightings, waits, recorder](const Server &server, const QueryResult &result) {
        sightings->heard(server, result);
        waits->heard(server, result);
        recorder->heardStatus(server, result);
    });
    probe.hearMeasurementsWith([recorder](const Server &server, const Measurement &measurement) {
        recorder->heardEcho(server, measurement);
    });
    // QObject emits destroyed before it deletes its children, so the recorder, a child of the
    // history, still exists while the callbacks that point to it are cleared.
    QObject::connect(shell.history.get(), &QObject::destroyed, [&probe] {
        probe.hearStatusWith({});
        probe.hearMeasurementsWith({});
    });
}

// "refresh every": its four choices, one ticked, and the rounds they start.
void wireRefreshes(Shell &shell, ServerProbe &probe)
{
    const MainUi &ui = shell.window.ui;
    auto *refresher = new ListRefresher({shell.servers, ui.ListView1, probe, shell.boxes, Progress(nullptr), shell.run},
                                        shell.run.settings, &shell.window);
    // Paired with ListRefresher::kChoices by position: the third item, mnurefresh5, gets
    // kChoices.at(2). A reordering or a new choice must be made in both lists, or an item sets
    // another one's minutes.
    const QList<QAction *> choices{ui.mnurefresh0, ui.mnurefresh1, ui.mnurefresh5, ui.mnurefresh15};
    auto *group = new QActionGroup(&shell.window);
    for (qsizetype i = 0; i < choices.size(); ++i) {
        group->addAction(choices[i]);
        const int minutes = ListRefresher::kChoices.at(i);
        onTrigger(shell, choices[i], [refresher, minutes] { refresher->setMinutes(minutes); });
    }
    QObject::connect(&shell, &Shell::startingUp, refresher, [refresher, choices] {
        refresher->restore();
        // Ticks by code, which emits no triggered, so setMinutes does not run again for a value
        // just restored. The group unticks the other choices. minutes() must be one of kChoices:
        // for another value indexOf gives -1, which at() does not accept.
        choices.at(ListRefresher::kChoices.indexOf(refresher->minutes()))->setChecked(true);
    });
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
    // Connected after the refresher's slot, so the refresh choice is already restored when this
    // runs. The last list is loaded only if the start-up sequence returns true.
    QObject::connect(&shell, &Shell::startingUp, &shell, [&shell, list] {
        if (RunStartupSequence(shell))
            list->autoLoadLastList();
    });
    QObject::connect(&shell.window, &Main::shuttingDown, &shell, [&shell, list] {
        // Set before anything else, because the save dialog further down runs an event loop, and
        // whatever runs from it must be able to tell that the program is ending.
        shell.run.closing = true;
        WriteSettingsAtExit(shell);
        // The settings are written before the list is saved, so they hold the path known until
        // then. If that was "a" and the save dialog names "b", the two differ and the path is
        // written again; if the path stays "a", the second write is skipped. The settings files
        // are saved last, after both writes.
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
        // Null while no window of the program is active, for instance when another program has the
        // focus; the main window takes its place then.
        QWidget *front = QApplication::activeWindow();
        desktop->showMessage(front ? front : window.data(), {text, kProgramTitle, BoxIcon::Warning});
    });
}

} // namespace

std::unique_ptr<Shell> composeProgram(Desktop &desktop, ServerProbe &probe, SettingsPaths paths)
{
    // The wiring keeps references to this object, so it is made on the heap at once; returning the
    // unique_ptr moves the pointer and leaves the Shell where it is.
    auto shell = std::make_unique<Shell>(desktop, paths);
    Shell &made = *shell;
    made.window.setWindowIcon(programIcon());
    const MainUi &ui = made.window.ui;
    // The order matters: the sightings take the buddies, the connect command's callback takes the
    // waits, and the window registry takes the connect command. The wire functions dereference
    // these parts while connecting, so all of them must exist before the first of those calls.
    made.waits = std::make_unique<SlotWaits>(probe, [&desktop] { return desktop.now(); });
    made.buddies = std::make_unique<Buddies>(made.run.settings);
    made.sightings = std::make_unique<BuddySightings>(*made.buddies);
    made.history = std::make_unique<History>(paths.historyFile, paths.historyPlugin, [&desktop] { return desktop.now(); });
    SlotWaits *waits = made.waits.get();
    // Shared, since the menu item, the window registry, the free-slot signal and the join
    // callbacks of notices each keep a hold on it.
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
    // The inner call runs first and makes the tray that wireWatching then tells through. The calls
    // nested below work the same way, for the recorder and for the list commands.
    wireWatching(made, connect, wireShellCommands(made));
    wireRefreshes(made, probe);
    wireHearing(made, probe, wireHistory(made));
    wireSideWindows(made);
    // Comes after wireWatching and wireHistory so that, at shut-down, the waits are stopped and
    // the recorder is flushed before the settings are written.
    wireSequences(made, wireListCommands(made));
    new CursorBlinkTimeout(&made.window);
    return shell;
}
