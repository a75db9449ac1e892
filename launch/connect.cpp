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

// The game's console runs the config file and the command line: ";" separates
// commands, a quote ends a string, "+" starts a command on the command line,
// "$name" stands for the value of a console variable (a password, say) and a
// blank ends a word. A server from a list file, or a name from a settings
// file, must not smuggle commands in or variables out.
bool isSafeForTheConsole(const QString &text, bool onCommandLine)
{
    return std::none_of(text.cbegin(), text.cend(), [onCommandLine](QChar c) {
        return c == u';' || c == u'"' || c == u'$' || isControlCharacter(c) || (onCommandLine && c == u'+');
    });
}

// The address and port are one word each: a blank would add words of its own
// ("connect 1.2.3.4 rcon x:27910").
bool isSafeServerText(const QString &text)
{
    return isSafeForTheConsole(text, true) && !text.contains(u' ');
}

// Only what reaches the game is checked: both games get the address and port,
// and the player name (in Quake 2's config file, on the Quake 3 programs'
// command line); Quake 2 also its directory and the extra config there.
bool reachesTheConsoleSafely(const ServerEntry &entry, const AppState &state, bool q3test)
{
    if (!isSafeServerText(entry.address) || !isSafeServerText(entry.port))
        return false;
    if (q3test)
        return state.playerName == kNewUser || isSafeForTheConsole(state.playerName, true);
    return isSafeForTheConsole(state.quake2Dir, true) && isSafeForTheConsole(state.quake2Config, true)
           && isSafeForTheConsole(state.playerName, false);
}

// The name as one word of the console: quoted where it holds a blank, as it is otherwise.
QString consoleWord(const QString &name)
{
    return name.contains(u' ') ? u'"' + name + u'"' : name;
}

bool writeConnectConfig(const QString &path, const ServerEntry &entry, const QString &playerName)
{
    QStringList lines{QStringLiteral("connect ") + entry.address + u':' + entry.port};
    if (playerName != kNewUser)
        lines.append(QStringLiteral("set name ") + consoleWord(playerName));
    return writeLinesAtomically(path, lines);
}

// The Quake 3 programs join the server named by +connect, under the player's
// name where one is set.
QStringList q3testArguments(const ServerEntry &entry, const QString &playerName)
{
    QStringList arguments;
    if (playerName != kNewUser)
        arguments << QStringLiteral("+set") << QStringLiteral("name") << consoleWord(playerName);
    return arguments << QStringLiteral("+connect") << entry.address + u':' + entry.port;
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
    const ServerEntry entry = main.servers()->entries().at(row); // a box on the way may change the list
    ConnectToEntry(main, entry);
}

void ConnectToEntry(Main &main, const ServerEntry &entry)
{
    const auto trap = [&main] {
        main.message({QStringLiteral("an error occurred, please retry!"), QStringLiteral("error"),
                      BoxIcon::Error});
    };
    AppState &state = main.state;
    const bool q3test = entry.game == kQ3testTag;
    if (!reachesTheConsoleSafely(entry, state, q3test))
        return trap();

    const QString config = state.quake2Dir + QStringLiteral("/baseq2/vexto.cfg");
    if (!q3test && (isSpecialFile(config) || (FileExists(config) && !QFile::remove(config))))
        return trap();

    if (q3test) {
        if (!startGame(main, state.q3testDir, GameDirectory::Q3Test, q3testArguments(entry, state.playerName)))
            return trap();
    } else {
        if (entry.game != kQuake2Tag || !writeConnectConfig(config, entry, state.playerName))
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
