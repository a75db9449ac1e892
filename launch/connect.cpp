#include "launch/connect.h"

#include "base/controlcharacters.h"
#include "base/counter.h"
#include "base/fileexists.h"
#include "base/textfile.h"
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

// Only what reaches the game is checked: both games get the address and port,
// and the player name (in Quake 2's config file, on the Quake 3 programs'
// command line); Quake 2 also its directory and the extra config there.
std::optional<JoinFailure> unsafeText(const ServerEntry &entry, const AppState &state, bool q3test)
{
    const auto unsafe = [](const QString &what) {
        return JoinFailure{JoinFailure::UnsafeText, what + QStringLiteral(" holds a character the game's console would run")};
    };
    if (!isSafeServerText(entry.address) || !isSafeServerText(entry.port))
        return unsafe(QStringLiteral("the server's address or port"));
    if (q3test) {
        if (state.playerName != kNewUser && !isSafeForTheConsole(state.playerName, true))
            return unsafe(QStringLiteral("the player name"));
        return std::nullopt;
    }
    if (!isSafeForTheConsole(state.quake2Dir, true) || !isSafeForTheConsole(state.quake2Config, true))
        return unsafe(QStringLiteral("the quake 2 directory or its extra config"));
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
std::optional<JoinFailure> startGame(Desktop &desktop, const QString &directory, GameDirectory game,
                                     const QStringList &arguments)
{
    const QString program = findGameProgram(directory, game);
    if (program.isEmpty()) {
        return JoinFailure{JoinFailure::NoGameProgram, QStringLiteral("no game program in %1: %2")
                                                           .arg(directory, gameProgramNames(game).join(QStringLiteral(", ")))};
    }
    if (!desktop.startProgram(program, arguments))
        return JoinFailure{JoinFailure::ProgramNotStarted, program + QStringLiteral(" could not be started")};
    return std::nullopt;
}

// Joins the server; the cause where it failed, and nothing counted then.
std::optional<JoinFailure> join(const ConnectParts &parts, const ServerEntry &entry)
{
    AppState &state = parts.state;
    const bool q3test = entry.game == kQ3testTag;
    if (const std::optional<JoinFailure> failure = unsafeText(entry, state, q3test))
        return failure;

    const QString config = state.quake2Dir + QStringLiteral("/baseq2/vexto.cfg");
    if (!q3test) {
        if (const std::optional<JoinFailure> failure = removeOldConfig(config))
            return failure;
    }

    if (q3test) {
        if (const auto failure = startGame(parts.desktop, state.q3testDir, GameDirectory::Q3Test, q3testArguments(entry, state.playerName)))
            return failure;
    } else {
        if (entry.game != kQuake2Tag)
            return JoinFailure{JoinFailure::NotAGame, QStringLiteral("the game \"%1\" is neither quake 2 nor q3test").arg(entry.game)};
        if (const std::optional<JoinFailure> failure = writeConnectConfig(config, entry, state.playerName))
            return failure;
        if (parts.minimizeOnConnect->isChecked())
            parts.window->showMinimized();
        QStringList arguments{QStringLiteral("+set"), QStringLiteral("basedir"), state.quake2Dir,
                              QStringLiteral("+exec"), QStringLiteral("vexto.cfg")};
        if (!state.quake2Config.isEmpty())
            arguments << QStringLiteral("+exec") << state.quake2Config;
        if (const auto failure = startGame(parts.desktop, state.quake2Dir, GameDirectory::Quake2, arguments))
            return failure;
    }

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
    if (m_parts.minimizeOnConnect->isChecked())
        m_parts.window->showMinimized();
    if (m_parts.closeOnConnect->isChecked())
        m_parts.window->close();
}
