#pragma once

#include "games/games.h"

#include <QString>
#include <QStringList>

// The names a game's program goes by in its directory, in the order they are
// looked for: the original Linux program, today's engines, the Windows program.
QStringList gameProgramNames(GameDirectory game);
// The same as a user reads them: "quake2, yquake2, q2pro or quake2.exe".
QString gameProgramNameList(GameDirectory game);

// The first of those names that is an executable file (a link to one counts)
// in the directory, as directory + "/" + name; "" when there is none.
QString findGameProgram(const QString &directory, GameDirectory game);
