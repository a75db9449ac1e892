#include "launch/connect.h"

#include "base/controlcharacters.h"
#include "base/counter.h"
#include "base/fileexists.h"
#include "base/textfile.h"
#include "games/gameprofile.h"
#include "launch/gameprograms.h"
#include "run/appstate.h"
#include "run/desktop.h"
#include "run/serverlistmodel.h"
#include "widgets/progress.h"
#include "widgets/windowboxes.h"

#include <QAction>
#include <QFile>
#include <QWidget>

#include <algorithm>
#include <optional>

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

// Only what reaches the game is checked: every game gets the address and
// port, and the player name (in a config file, or on the command line); a
// game joined through a config file also its directory and the extra config
// there.
JoinFailure unsafe(const QString &what)
{
    return JoinFailure{JoinFailure::UnsafeText, what + QStringLiteral(" holds a character the game's console would run")};
}

std::optional<JoinFailure> unsafeServerText(const ServerEntry &entry)
{
    if (!isSafeServerText(entry.address) || !isSafeServerText(entry.port))
        return unsafe(QStringLiteral("the server's address or port"));
    return std::nullopt;
}

std::optional<JoinFailure> unsafeGameText(const AppState &state, const GameProfile &game)
{
    if (game.joinBy == JoinBy::CommandLine) {
        if (state.playerName != kNewUser && !isSafeForTheConsole(state.playerName, true))
            return unsafe(QStringLiteral("the player name"));
        return std::nullopt;
    }
    if (!isSafeForTheConsole(directoryOf(state, game.game), true)
        || !isSafeForTheConsole(extraConfigOf(state, game.game), true))
        return unsafe(QStringLiteral("the %1 directory or its extra config").arg(game.name));
    if (!isSafeForTheConsole(state.playerName, false))
        return unsafe(QStringLiteral("the player name"));
    return std::nullopt;
}

// The name as one word of the console: quoted where it holds a blank, as it is otherwise.
QString consoleWord(const QString &name)
{
    return name.contains(u' ') ? u'"' + name + u'"' : name;
}

std::optional<JoinFailure> writeConnectConfig(const QString &path, const ServerEntry &entry, const QString &playerName)
{
    QStringList lines{QStringLiteral("connect ") + entry.address + u':' + entry.port};
    if (playerName != kNewUser)
        lines.append(QStringLiteral("set name ") + consoleWord(playerName));
    QString why;
    if (writeLinesAtomically(path, lines, &why))
        return std::nullopt;
    return JoinFailure{JoinFailure::ConfigNotWritten, path + QStringLiteral(" cannot be written: ") + why};
}

// The old config goes first, so that a game never reads a stale one.
std::optional<JoinFailure> removeOldConfig(const QString &path)
{
    const auto inTheWay = [&path](const QString &why) {
        return JoinFailure{JoinFailure::ConfigInTheWay, path + QStringLiteral(" cannot be replaced: ") + why};
    };
    if (isSpecialFile(path))
        return inTheWay(QStringLiteral("not a regular file"));
    QFile old(path);
    if (FileExists(path) && !old.remove())
        return inTheWay(old.errorString());
    return std::nullopt;
}

// A game joined on its command line joins the server named by +connect, under
// the player's name where one is set.
QStringList commandLineArguments(const ServerEntry &entry, const QString &playerName)
{
    QStringList arguments;
    if (playerName != kNewUser)
        arguments << QStringLiteral("+set") << QStringLiteral("name") << consoleWord(playerName);
    return arguments << QStringLiteral("+connect") << entry.address + u':' + entry.port;
}

// The game's window would be normal, maximized with an extra config, or
// minimized for Q3Test; a program started on Linux cannot be asked for a
// window state, so the window manager places the game.
std::optional<JoinFailure> startGame(Desktop &desktop, const QString &directory, Game game,
                                     const QStringList &arguments)
{
    const QString program = findGameProgram(directory, game);
    if (program.isEmpty()) {
        return JoinFailure{JoinFailure::NoGameProgram,
                           QStringLiteral("no game program in %1: %2")
                               .arg(directory, gameProfile(game).programNames.join(QStringLiteral(", ")))};
    }
    if (!desktop.startProgram(program, arguments))
        return JoinFailure{JoinFailure::ProgramNotStarted, program + QStringLiteral(" could not be started")};
    return std::nullopt;
}

// Joins through a config file in the game's own directory, which the game runs with +exec.
std::optional<JoinFailure> joinByConfigFile(const ConnectParts &parts, const ServerEntry &entry,
                                            const GameProfile &game)
{
    const AppState &state = parts.state;
    const QString &directory = directoryOf(state, game.game);
    const QString config = directory + u'/' + game.configDirectory + QStringLiteral("/vexto.cfg");
    if (const std::optional<JoinFailure> failure = removeOldConfig(config))
        return failure;
    if (const std::optional<JoinFailure> failure = writeConnectConfig(config, entry, state.playerName))
        return failure;
    if (parts.minimizeOnConnect->isChecked())
        parts.window->showMinimized();
    QStringList arguments{QStringLiteral("+set"), QStringLiteral("basedir"), directory, QStringLiteral("+exec"),
                          QStringLiteral("vexto.cfg")};
    if (const QString &extra = extraConfigOf(state, game.game); !extra.isEmpty())
        arguments << QStringLiteral("+exec") << extra;
    return startGame(parts.desktop, directory, game.game, arguments);
}

// Joins the server; the cause where it failed, and nothing counted then.
std::optional<JoinFailure> join(const ConnectParts &parts, const ServerEntry &entry)
{
    AppState &state = parts.state;
    if (const std::optional<JoinFailure> failure = unsafeServerText(entry))
        return failure;
    const GameProfile *game = profileOfTag(entry.game);
    if (!game)
        return JoinFailure{JoinFailure::NotAGame,
                           QStringLiteral("the game \"%1\" is neither quake 2 nor q3test").arg(entry.game)};
    if (const std::optional<JoinFailure> failure = unsafeGameText(state, *game))
        return failure;
    const std::optional<JoinFailure> failure =
        game->joinBy == JoinBy::ConfigFile
            ? joinByConfigFile(parts, entry, *game)
            : startGame(parts.desktop, directoryOf(state, game->game), game->game,
                        commandLineArguments(entry, state.playerName));
    if (failure)
        return failure;

    const std::optional<QString> launched = raisedCounter(state.gamesLaunched);
    if (!launched)
        return JoinFailure{JoinFailure::CountNoNumber,
                           QStringLiteral("the count of games launched is no number: ") + state.gamesLaunched};
    state.gamesLaunched = *launched;
    return std::nullopt;
}

} // namespace

void ConnectCommand::connectToServer()
{
    const int row = selectedRow(m_parts.list);
    if (row < 0) {
        m_parts.boxes.messageUnderRule({QStringLiteral("no server selected!")});
        return;
    }
    const ServerEntry entry = m_parts.servers.entries().at(row); // a box on the way may change the list
    connectToEntry(entry);
}

void ConnectCommand::connectToEntry(const ServerEntry &entry)
{
    if (const std::optional<JoinFailure> failure = join(m_parts, entry)) {
        m_parts.boxes.message({QStringLiteral("an error occurred, please retry!"), QStringLiteral("error"),
                               BoxIcon::Error, BoxButtons::Ok, failure->detail});
        return;
    }
    if (m_parts.joined)
        m_parts.joined();
    if (m_parts.minimizeOnConnect->isChecked())
        m_parts.window->showMinimized();
    if (m_parts.closeOnConnect->isChecked())
        m_parts.window->close();
}
