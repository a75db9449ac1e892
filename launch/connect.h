#pragma once

#include <QString>

#include <functional>

class Desktop;
class QAction;
class QTableView;
class QWidget;
class ServerListModel;
class WindowBoxes;
struct AppState;
struct ServerEntry;

// Why a join failed. The box says "an error occurred, please retry!" as it
// always did; its details say the cause.
struct JoinFailure {
    enum Kind {
        UnsafeText,        // a text would run commands in the game's console
        ConfigInTheWay,    // the old vexto.cfg cannot be replaced
        ConfigNotWritten,  // vexto.cfg cannot be written
        NotAGame,          // the entry's game is neither quake 2 nor q3test
        NoGameProgram,     // the game's directory holds none of its programs
        ProgramNotStarted, // the program would not start
        CountNoNumber,     // the count of games launched is no number
    } kind;
    QString detail;
};

// What a join works on.
struct ConnectParts {
    AppState &state; // the directories, the player's name, the count of games launched
    Desktop &desktop; // starts the game
    WindowBoxes &boxes;
    QWidget *window; // minimized or closed as the options say
    const QAction *minimizeOnConnect;
    const QAction *closeOnConnect;
    const QTableView *list;
    const ServerListModel &servers;
    std::function<void()> joined; // told after each join that started the game
};

// "connect": joins a server.
class ConnectCommand
{
public:
    explicit ConnectCommand(const ConnectParts &parts) : m_parts(parts) {}

    // Starts the game of a server so that it joins it: for Quake 2 through the
    // config file vexto.cfg in the game's baseq2 directory, for Q3Test on the
    // command line. Counts the launch, then minimizes or closes the main window
    // as the options say. The server need not be in the list.
    void connectToEntry(const ServerEntry &entry);
    // Joins the list's selected server, or shows "no server selected!".
    void connectToServer();

private:
    ConnectParts m_parts;
};
