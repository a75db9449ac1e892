#include "app/program.h"

#include "app/mainwindow.h"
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
#include "widgets/cursorblink.h"
#include "ui/optiontoggles.h"
#include "widgets/programicon.h"
#include "ui/traycommands.h"

#include <QAction>
#include <QApplication>
#include <QPointer>

namespace {

void wireCommands(Main &main, ServerProbe &probe)
{
    const MainUi &ui = main.ui;
    const auto run = [&main](QAction *item, auto command) {
        QObject::connect(item, &QAction::triggered, &main, [&main, command] { command(main); });
    };
    ConnectEntryCommands(main, probe, [&main] { ConnectToServer(main); });
    ConnectListCommands(main);
    ConnectPingCommands(main, probe);
    ConnectOptionToggles(main);
    ConnectColourCommands(main);
    ConnectTrayCommands(main);
    run(ui.mnustats, ShowStatistics);
    run(ui.mnuabout, ShowAbout);
    run(ui.mnuchangename, ChangePlayerName);
    run(ui.mnuconnect, ConnectToServer);
    run(ui.mnuserverinfo, ShowServerInfo);
    run(ui.mnufindservers, ShowFindServers);
    run(ui.mnuhelpy0, [](Main &window) { window.openHelp(); });
    run(ui.mnupinger, [](Main &window) { window.openPinger(); });
    run(ui.mnuq2dir, [](Main &window) { window.openDirectoryWindow(GameDirectory::Quake2); });
    run(ui.mnusetq3, [](Main &window) { window.openDirectoryWindow(GameDirectory::Q3Test); });
    // "config select" opens its chooser when the click ticks it; unticking does nothing more.
    QObject::connect(ui.mnuconfigselect, &QAction::triggered, &main, [&main](bool ticked) {
        if (ticked)
            main.openConfigChooser(GameConfig::Quake2);
    });
    QObject::connect(ui.mnuconfig3, &QAction::triggered, &main, [&main](bool ticked) {
        if (ticked)
            main.openConfigChooser(GameConfig::Q3Test);
    });
    QObject::connect(ui.mnuexit, &QAction::triggered, &main, &QWidget::close);
}

void wireSequences(Main &main)
{
    QObject::connect(&main, &Main::startingUp, &main, [&main] {
        if (RunStartupSequence(main))
            AutoLoadLastList(main);
    });
    QObject::connect(&main, &Main::shuttingDown, &main, [&main] {
        WriteSettingsAtExit(main);
        const QString recordedList = main.state.lastListPath;
        SaveListAtExit(main);
        if (main.state.lastListPath != recordedList)
            WriteListPathAtExit(main); // the exit's save dialog named the list file
        SaveSettingsFilesAtExit(main);
    });
}

// What the probe must tell the user stands over the window in front.
void tellUserOverTheActiveWindow(Main &main, ServerProbe &probe)
{
    const QPointer<Main> window(&main);
    probe.tellUserWith([window](const QString &text) {
        if (!window)
            return;
        QWidget *front = QApplication::activeWindow();
        window->desktop().showMessage(front ? front : window.data(), {text, kProgramTitle, BoxIcon::Warning});
    });
}

} // namespace

std::unique_ptr<Main> composeProgram(Desktop &desktop, ServerProbe &probe, SettingsPaths paths)
{
    auto main = std::make_unique<Main>(desktop, std::move(paths));
    main->setWindowIcon(programIcon());
    Main *window = main.get();
    main->setSideWindows(std::make_unique<SideWindowRegistry>(
        *main, probe, [window](const ServerEntry &server) { ConnectToEntry(*window, server); }));
    tellUserOverTheActiveWindow(*main, probe);
    wireCommands(*main, probe);
    wireSequences(*main);
    new CursorBlinkTimeout(main.get());
    return main;
}
