#include "run/appstate.h"

namespace {

// The state's fields of each game, in the order of the game table.
constexpr QString AppState::*kDirectories[] = {&AppState::quake2Dir, &AppState::q3testDir};
constexpr QString AppState::*kExtraConfigs[] = {&AppState::quake2Config, &AppState::q3testConfig};

} // namespace

QString &directoryOf(AppState &state, Game game)
{
    return state.*kDirectories[int(game)];
}

const QString &directoryOf(const AppState &state, Game game)
{
    return state.*kDirectories[int(game)];
}

QString &extraConfigOf(AppState &state, Game game)
{
    return state.*kExtraConfigs[int(game)];
}

const QString &extraConfigOf(const AppState &state, Game game)
{
    return state.*kExtraConfigs[int(game)];
}
