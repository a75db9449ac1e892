#pragma once

#include <QString>

// Where the two settings files lie. Tests pass temporary paths.
struct SettingsPaths {
    QString settingsFile;   // vexto.ini beside the program: everything but the config names
    QString configNameFile; // vexto.ini in the user's configuration directory: the config names

    // The paths of this installation: the program's directory, and the user's
    // configuration directory (normally ~/.config).
    static SettingsPaths forThisProgram();
};
