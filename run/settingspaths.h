#pragma once

#include <QString>

// Where the two settings files lie, and the servers' history. Tests pass
// temporary paths.
struct SettingsPaths {
    QString settingsFile;   // vexto.ini beside the program: everything but the config names
    QString configNameFile; // vexto.ini in the user's configuration directory: the config names
    QString historyFile;    // history.sqlite in the user's data directory (normally ~/.local/share/vexto)
    QString historyPlugin;  // the library that keeps it, beside the program

    // The paths of this installation: the settings file as settingsFileFor
    // chooses it, the user's configuration directory (normally ~/.config),
    // and the user's data directory.
    static SettingsPaths forThisProgram();

    // vexto.ini in programDir wherever both it and the folder can be written
    // (the folder holds the file's atomic replacement). Elsewhere (a system-wide
    // install, a read-only share) the user's own file, userFile: the file
    // beside the program is copied there first, as the installation's starting
    // values, where the user has none yet.
    static QString settingsFileFor(const QString &programDir, const QString &userFile);
};
