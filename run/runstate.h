#pragma once

#include "run/appstate.h"
#include "run/settingsfile.h"
#include "run/settingspaths.h"

// What one run of the program keeps apart from its windows: the state, the
// two settings files, and how far the run is from its end.
struct RunState {
    explicit RunState(const SettingsPaths &paths)
        : settings(paths.settingsFile), configNames(paths.configNameFile)
    {
    }

    AppState state;
    // The settings file and the config-name file, each read once and written once.
    SettingsFile settings;
    SettingsFile configNames;
    // The main window has closed, or is closing: long commands stop then.
    bool closing = false;
    // Boxes and dialogs may be shown: not when the session ends without
    // anyone to answer them.
    bool canAsk = true;
};
