#include "app/shutdown.h"

#include "app/mainwindow.h"
#include "app/settingskeys.h"
#include "ui/controlcolours.h"

#include <QAction>
#include <QLineEdit>
#include <QTableView>

void WriteListPathAtExit(Main &main)
{
    main.settings().write(Keys::lastList, main.state.lastListPath);
}

void SaveSettingsFilesAtExit(Main &main)
{
    main.settings().save();
    main.configNames().save();
}

void WriteSettingsAtExit(Main &main)
{
    const MainUi &ui = main.ui;
    const AppState &state = main.state;
    SettingsFile &settings = main.settings();
    const auto writeFlag = [&](const IniKey &key, const QAction *option) {
        settings.write(key, flagText(option->isChecked()));
    };
    const auto step = [&] { main.raiseProgress(5); };

    // The entry controls share their colours; the address field speaks for them.
    settings.write(Keys::entryForeColour, oleColorToText(foreColour(ui.Text1)));
    step();
    settings.write(Keys::entryBackColour, oleColorToText(backColour(ui.Text1)));
    step();
    settings.write(Keys::listForeColour, oleColorToText(foreColour(ui.ListView1)));
    step();
    settings.write(Keys::listBackColour, oleColorToText(backColour(ui.ListView1)));
    step();
    settings.write(Keys::quake2Dir, state.quake2Dir);
    step();
    settings.write(Keys::q3testDir, state.q3testDir);
    step();
    settings.write(Keys::playerName, state.playerName);
    settings.write(Keys::timesLoaded, state.timesLoaded);
    settings.write(Keys::gamesLaunched, state.gamesLaunched);
    writeFlag(Keys::pingWhenAdded, ui.mnupingadd);
    writeFlag(Keys::listLines, ui.mnulistlines);
    writeFlag(Keys::quake2ConfigFlag, ui.mnuconfigselect);
    if (ui.mnuconfigselect->isChecked())
        main.configNames().write(Keys::quake2ConfigName, state.quake2Config);
    writeFlag(Keys::quake3ConfigFlag, ui.mnuconfig3);
    if (ui.mnuconfig3->isChecked())
        main.configNames().write(Keys::quake3ConfigName, state.q3testConfig);
    step();
    writeFlag(Keys::clearConfirmation, ui.mnuclearconfirm);
    step();
    writeFlag(Keys::closeOnConnect, ui.mnuclosecon);
    step();
    writeFlag(Keys::minimizeOnConnect, ui.mnuminiconnect);
    step();
    writeFlag(Keys::autoLoadList, ui.mnuautoload);
    step();
    writeFlag(Keys::autoSaveList, ui.mnuautosave);
    step();
    writeFlag(Keys::splash, ui.mnusplash);
    writeFlag(Keys::highlightServer, ui.mnuhighserve);
    WriteListPathAtExit(main);
    step();
    writeFlag(Keys::stayOnTop, ui.mnualwaysontop);
    step();
}
