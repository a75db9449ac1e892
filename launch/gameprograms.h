#pragma once

#include "games/gameprofile.h"

#include <QString>

// The names a game's program goes by in its directory (its profile's, in the
// order they are looked for), as a user reads them: "quake2, yquake2, q2pro
// or quake2.exe".
QString gameProgramNameList(Game game);

// The first of those names that is an executable file (a link to one counts)
// in the directory, as directory + "/" + name; "" when there is none.
QString findGameProgram(const QString &directory, Game game);
