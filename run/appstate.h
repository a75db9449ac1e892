#pragma once

#include "games/gameprofile.h"

#include <QString>

// The player name of a user who never gave one: the games are not told it.
inline const QString kNewUser = QStringLiteral("new user");

// The text fields of the main window's state. The values here are the
// window's design values; the start-up sequence replaces each with the stored
// one. Counters stay decimal text and are converted only where they are raised.
struct AppState {
    QString quake2Dir = QStringLiteral("C:\\Quake2");
    QString q3testDir = QStringLiteral("C:\\q3test");
    QString playerName = kNewUser;
    QString timesLoaded = QStringLiteral("0");
    QString gamesLaunched = QStringLiteral("0");
    QString lastListPath;
    QString quake2Config;
    QString q3testConfig;
    // The list file at lastListPath is not replaced without the save dialog:
    // its stored path was cut by the read, or its auto-load stopped before
    // the end of the file, so writing the list there would lose servers.
    bool listFileNeedsDialog = false;
};

// A game's directory and extra config in the state.
QString &directoryOf(AppState &state, Game game);
const QString &directoryOf(const AppState &state, Game game);
QString &extraConfigOf(AppState &state, Game game);
const QString &extraConfigOf(const AppState &state, Game game);
