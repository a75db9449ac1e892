#pragma once

#include "games/gameprofile.h"

#include <QByteArrayView>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

// What a game server says of itself when asked with the game's own status
// query: its rules (key and value, in the order sent) and one line per player.
// Texts are for display: Quake 3 colour codes and Quake 2's coloured-letter
// high bit are gone.

struct PlayerStatus {
    QString name;
    int score = 0; // frags in Quake 2
    int ping = 0;
};

struct ServerStatus {
    QList<QPair<QString, QString>> rules;
    QList<PlayerStatus> players;
    // The server's answer to the game's info request, where it was asked (infoRequest).
    QList<QPair<QString, QString>> info;

    QString rule(const QString &key) const;
    QString hostName(Game game) const;
    QString map() const;
    QString maxPlayers(Game game) const;
    QString gameType() const;
    // The game type by its name where the game's number is known ("capture
    // the flag"), the rule's own text otherwise.
    QString gameTypeName(Game game) const;

    // The players who are people: the server's own count where it gives
    // one (in its status, or else its info), else those with a ping where
    // the game's bots have none, else all.
    int humans(Game game) const;
    // The other players: bots.
    int bots(Game game) const;
    // The slots open to anyone: the status's maximum less the private slots,
    // or else the info's maximum, from which the server has taken them; 0
    // where it names no maximum.
    int publicSlots(Game game) const;
    // Whether a player may join: fewer players, bots included, than public slots.
    bool hasFreePublicSlot(Game game) const;
    // Whether the status lacks what the info request gives: the humans, or the slots.
    bool wantsInfo(Game game) const;
    bool needsPassword(Game game) const;
    // The mod the server runs, "" for the game itself.
    QString mod(Game game) const;
};

// The packet that asks a server of the game for its status.
QByteArray statusRequest(Game game);
// The one that asks for its info (GameProfile::infoRequest); empty where the game has none.
QByteArray infoRequest(Game game);

// Limits that keep a hostile answer small: a longer reply is cut, further
// players and rules are ignored, longer keys and values are cut.
constexpr qsizetype kLargestReply = 64 * 1024;
constexpr qsizetype kMostPlayers = 256;
constexpr qsizetype kMostRules = 1024;
constexpr qsizetype kLongestText = 1024;

// The status in a server's reply; nothing when the reply is not a status
// reply of that game. A malformed player line is skipped.
std::optional<ServerStatus> parseStatusReply(QByteArrayView reply, Game game);

// The rules in a server's answer to the game's info request; nothing when it
// is no such answer, or the game has no info request.
std::optional<QList<QPair<QString, QString>>> parseInfoReply(QByteArrayView reply, Game game);

// A server's raw text as it is shown.
QString displayText(QByteArrayView raw, Game game);
// A text without its Quake 3 colour codes ("^" and a letter or digit), as displayText drops them.
QString withoutColourCodes(const QString &text);
