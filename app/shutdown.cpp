#include "app/shutdown.h"

#include "app/mainwindow.h"
#include "app/settingskeys.h"
#include "ui/controlcolours.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QTableView>

namespace {

void writeConfigName(const Main &main, const IniKey &key, const QString &name)
{
    const QString &file = main.paths().configNameFile;
    QDir().mkpath(QFileInfo(file).absolutePath()); // a new account may have no ~/.config yet
    writeKey(file, key, name);
}

} // namespace

void WriteListPathAtExit(Main &main)
{
    writeKey(main.paths().settingsFile, Keys::lastList, main.state.lastListPath);
}

void WriteSettingsAtExit(Main &main)
{
    const MainUi &ui = main.ui;
    const AppState &state = main.state;
    const QString &file = main.paths().settingsFile;
    const auto writeFlag = [&](const IniKey &key, const QAction *option) {
        writeKey(file, key, flagText(option->isChecked()));
    };
    const auto step = [&] { main.raiseProgress(5); };

    // The entry controls share their colours; the address field speaks for them.
    writeKey(file, Keys::entryForeColour, oleColorToText(foreColour(ui.Text1)));
    step();
    writeKey(file, Keys::entryBackColour, oleColorToText(backColour(ui.Text1)));
    step();
    writeKey(file, Keys::listForeColour, oleColorToText(foreColour(ui.ListView1)));
    step();
    writeKey(file, Keys::listBackColour, oleColorToText(backColour(ui.ListView1)));
    step();
    writeKey(file, Keys::quake2Dir, state.quake2Dir);
    step();
    writeKey(file, Keys::q3testDir, state.q3testDir);
    step();
    writeKey(file, Keys::playerName, state.playerName);
    writeKey(file, Keys::timesLoaded, state.timesLoaded);
    writeKey(file, Keys::gamesLaunched, state.gamesLaunched);
    writeFlag(Keys::pingWhenAdded, ui.mnupingadd);
    writeFlag(Keys::listLines, ui.mnulistlines);
    writeFlag(Keys::quake2ConfigFlag, ui.mnuconfigselect);
    if (ui.mnuconfigselect->isChecked())
        writeConfigName(main, Keys::quake2ConfigName, state.quake2Config);
    writeFlag(Keys::quake3ConfigFlag, ui.mnuconfig3);
    if (ui.mnuconfig3->isChecked())
        writeConfigName(main, Keys::quake3ConfigName, state.q3testConfig);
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
