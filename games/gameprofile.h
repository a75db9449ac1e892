#pragma once

#include "base/inifile.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The games vexto knows, in the order of the game selectors. Everything a
// game is stands in its row of the game table (gameProfile); the code asks
// the table rather than branch on the game, so another game is another row,
// and a parser where its protocol is new.
enum class Game { Quake2, Q3Test };

// How a game's servers and masters talk, and how its texts are drawn.
enum class Dialect {
    Quake2, // "status" answered by "print", masters' "query", letters coloured by their high bit
    Quake3, // "getstatus" answered by "statusResponse", masters' "getservers", "^" colour codes
};

// How the game is told which server to join.
enum class JoinBy {
    ConfigFile,  // a config file in its base directory, run with "+exec"
    CommandLine, // "+connect" and "+set name" on its command line
};

struct GameProfile {
    Game game;
    QString tag;          // the list file's game word
    QString selectorText; // the main window's game selector
    QString name;         // as texts name it: "quake 2"

    // Its servers.
    Dialect dialect;
    QByteArray statusRequest; // the status query after the four 0xff bytes
    // The question whose answer completes a status that lacks the humans or
    // the slots, after the four 0xff bytes; "" where the game has none.
    QByteArray infoRequest;
    QString hostNameRule;     // the status's rules that name the server
    QString maxPlayersRule;   // and its slots
    QString privateSlotsRule; // the slots kept for those with the private password; "" where there are none
    QString humansRule;       // the count of human players, where the server gives it
    bool botsPingZero;        // a player with ping 0 is a bot
    QString passwordRule;     // non-zero where joining needs a password
    QStringList modRules;     // the mod: the first of these that is set
    QStringList baseGames;    // the game's own base, which is no mod
    quint16 defaultPort;      // what an empty port field stands for
    quint16 masterPort;       // what a master's address without a port stands for
    QStringList knownMasters; // as of this writing; they come and go
    QByteArray lanRequest;    // the LAN search's broadcast after the four 0xff bytes
    QList<quint16> lanPorts;

    // Starting it.
    // Its program's names in its directory, in the order they are looked for: the
    // original Linux program, today's engines, the Windows program.
    QStringList programNames;
    JoinBy joinBy;
    QString configDirectory; // where its config files are: the join's own, and the extra one
    IniKey directoryKey;     // the game's directory
    IniKey configFlagKey;    // whether an extra config is run on joining
    IniKey configNameKey;    // which one, in the config-name file
    IniKey masterKey;        // the master server "find servers" chose last
    IniKey mastersKey;       // the player's known masters, "host:port" entries separated by blanks
};

// Every game, in the order of Game.
const QList<GameProfile> &gameProfiles();
const GameProfile &gameProfile(Game game);
// The game a list entry's tag names; nothing for any other tag.
const GameProfile *profileOfTag(const QString &tag);
// The game at a game selector's index; nothing past the table.
const GameProfile *profileAtIndex(int index);
