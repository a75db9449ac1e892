/*
 * Carries the window's option marks, its colours and the run's state into the in-memory settings,
 * then puts both settings files on disk. Writing a value and saving a file are separate steps, so
 * the list path can be written again before the save. The window and its controls must still exist
 * while the settings are gathered, because the values are read from them directly.
 */
#include "app/shutdown.h"

#include "app/optionkeys.h"
#include "app/shell.h"
#include "run/settingskeys.h"
#include "widgets/controlcolours.h"

#include <QAction>
#include <QLineEdit>
#include <QTableView>

#include <cstdio>

void WriteListPathAtExit(Shell &shell)
{
    shell.run.settings.write(Keys::lastList, shell.run.state.lastListPath);
}

// A settings file that cannot be written is told once, here: in a box where
// the program may still ask, on standard error where it may not (a session
// that ends without asking).
void SaveSettingsFilesAtExit(Shell &shell)
{
    QStringList failures;
    // Both files are tried even when the first one fails, and the failures are gathered so that
    // one box can report them together.
    for (SettingsFile *file : {&shell.run.settings, &shell.run.configNames}) {
        QString failure;
        if (!file->save(&failure))
            failures.append(failure);
    }
    if (failures.isEmpty())
        return;
    const QString text = QStringLiteral("an error occurred while saving the settings.");
    if (shell.run.canAsk) {
        shell.boxes.message({text, QStringLiteral("error"), BoxIcon::Error, BoxButtons::Ok, failures.join(u'\n')});
        return;
    }
    std::fprintf(stderr, "vexto: %s\n", qPrintable(text));
    for (const QString &failure : std::as_const(failures))
        std::fprintf(stderr, "vexto: %s\n", qPrintable(failure));
}

void WriteSettingsAtExit(Shell &shell)
{
    const MainUi &ui = shell.window.ui;
    const AppState &state = shell.run.state;
    SettingsFile &settings = shell.run.settings;
    // The key itself finds the option it stores, so a flag is written from the same action that
    // the start-up ticks for that key.
    const auto writeFlag = [&](const IniKey &key) {
        settings.write(key, flagText(optionStoredBy(ui, key)->isChecked()));
    };
    // There are fourteen calls of step() below, and 14 times 5 makes the 70 the header promises;
    // adding or dropping a call changes that total.
    const auto step = [&] { shell.progress().raise(5); };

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
    writeFlag(Keys::pingWhenAdded);
    writeFlag(Keys::listLines);
    writeFlag(Keys::quake2ConfigFlag);
    // The config name is written only while its option is ticked. With the option off, the name
    // already stored is left alone instead of being overwritten.
    if (optionStoredBy(ui, Keys::quake2ConfigFlag)->isChecked())
        shell.run.configNames.write(Keys::quake2ConfigName, state.quake2Config);
    writeFlag(Keys::quake3ConfigFlag);
    if (optionStoredBy(ui, Keys::quake3ConfigFlag)->isChecked())
        shell.run.configNames.write(Keys::quake3ConfigName, state.q3testConfig);
    step();
    writeFlag(Keys::clearConfirmation);
    step();
    writeFlag(Keys::closeOnConnect);
    step();
    writeFlag(Keys::minimizeOnConnect);
    step();
    writeFlag(Keys::autoLoadList);
    step();
    writeFlag(Keys::autoSaveList);
    step();
    writeFlag(Keys::splash);
    writeFlag(Keys::highlightServer);
    WriteListPathAtExit(shell);
    step();
    writeFlag(Keys::stayOnTop);
    step();
}
