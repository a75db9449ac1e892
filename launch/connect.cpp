#include "launch/connect.h"

#include "app/controlcharacters.h"
#include "app/counter.h"
#include "app/mainwindow.h"
#include "app/textfile.h"
#include "launch/gameprograms.h"
#include "list/serverlistmodel.h"
#include "ping/fileexists.h"

#include <QAction>
#include <QFile>

#include <algorithm>

namespace {

const QString kQuake2 = QStringLiteral("q2");
const QString kQ3test = QStringLiteral("q3");

// The game's console runs the config file and the command line: ";" separates
// commands, a quote ends a string, "+" starts a command on the command line
// and "$name" stands for the value of a console variable (a password, say).
// A server from a list file, or a name from a settings file, must not smuggle
// commands in or variables out.
bool isSafeForTheConsole(const QString &text, bool onCommandLine)
{
    return std::none_of(text.cbegin(), text.cend(), [onCommandLine](QChar c) {
        return c == u';' || c == u'"' || c == u'$' || isControlCharacter(c) || (onCommandLine && c == u'+');
    });
}

// Only what reaches the game is checked: Q3Test gets the address and port on
// its command line; Quake 2 also its directory and the extra config there,
// and the player name in its config file.
bool reachesTheConsoleSafely(const ServerEntry &entry, const AppState &state, bool q3test)
{
    const bool server = isSafeForTheConsole(entry.address, true) && isSafeForTheConsole(entry.port, true);
    if (q3test)
        return server;
    return server && isSafeForTheConsole(state.quake2Dir, true) && isSafeForTheConsole(state.quake2Config, true)
           && isSafeForTheConsole(state.playerName, false);
}

bool writeConnectConfig(const QString &path, const ServerEntry &entry, const QString &playerName)
{
    QStringList lines{QStringLiteral("connect ") + entry.address + u':' + entry.port};
    if (playerName != QStringLiteral("new user"))
        lines.append(QStringLiteral("set name ") + playerName);
    return writeLinesAtomically(path, lines);
}

// The game's window would be normal, maximized with an extra config, or
// minimized for Q3Test; a program started on Linux cannot be asked for a
// window state, so the window manager places the game.
bool startGame(Main &main, const QString &directory, GameDirectory game, const QStringList &arguments)
{
    const QString program = findGameProgram(directory, game);
    return !program.isEmpty() && main.desktop().startProgram(program, arguments);
}

} // namespace

void ConnectToServer(Main &main)
{
    const int row = main.selectedRow();
    if (row < 0) {
        main.messageUnderRule({QStringLiteral("no server selected!")});
        return;
    }
    const auto trap = [&main] {
        main.message({QStringLiteral("an error occurred, please retry!"), QStringLiteral("error"),
                      BoxIcon::Error});
    };
    const ServerEntry entry = main.servers()->entries().at(row);
    AppState &state = main.state;
    const bool q3test = entry.game == kQ3test;
    if (!reachesTheConsoleSafely(entry, state, q3test))
        return trap();

    const QString config = state.quake2Dir + QStringLiteral("/baseq2/vexto.cfg");
    if (!q3test && (isSpecialFile(config) || (FileExists(config) && !QFile::remove(config))))
        return trap();

    if (q3test) {
        if (!startGame(main, state.q3testDir, GameDirectory::Q3Test,
                       {QStringLiteral("+connect"), entry.address + u':' + entry.port}))
            return trap();
    } else {
        if (entry.game != kQuake2 || !writeConnectConfig(config, entry, state.playerName))
            return trap();
        if (main.ui.mnuminiconnect->isChecked())
            main.showMinimized();
        QStringList arguments{QStringLiteral("+set"), QStringLiteral("basedir"), state.quake2Dir,
                              QStringLiteral("+exec"), QStringLiteral("vexto.cfg")};
        if (!state.quake2Config.isEmpty())
            arguments << QStringLiteral("+exec") << state.quake2Config;
        if (!startGame(main, state.quake2Dir, GameDirectory::Quake2, arguments))
            return trap();
    }

    const std::optional<QString> launched = raisedCounter(state.gamesLaunched);
    if (!launched)
        return trap();
    state.gamesLaunched = *launched;
    if (main.ui.mnuminiconnect->isChecked())
        main.showMinimized();
    if (main.ui.mnuclosecon->isChecked())
        main.close();
}
