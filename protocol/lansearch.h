#pragma once

#include "protocol/datagramsearch.h"

#include <QList>

enum class Game;

// The game servers on this network, found by broadcast: a Quake 3 server
// answers "getinfo" on its ports 27960 to 27963, a Quake 2 server "status" on
// 27910. Every answer of that game, from anyone, is a server.

// The question broadcast to the game's servers (on the game's LAN ports).
QByteArray lanRequest(Game game);

// Whether a datagram answers the game's question: an "infoResponse" of
// Quake 3, a status "print" of Quake 2. A longer datagram than
// kLargestMasterReply is read as cut there.
bool isLanAnswer(QByteArrayView datagram, Game game);

// Asks once on every address given (the broadcast addresses of this
// machine's networks, and 127.0.0.1 for a server on this machine) and
// gathers the answers for 1 s, without blocking.
class LanSearch : public DatagramSearch
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kListening{1000};

    explicit LanSearch(QObject *parent = nullptr);

    // Addresses in host order. Done gets the servers through the event loop,
    // once: "answered" when any server did. False, and done never called,
    // when no socket can be had or a search is out.
    bool search(const QList<quint32> &addresses, Game game, Done done);

private:
    void take(QByteArrayView datagram, quint32 from, quint16 fromPort) override;

    Game m_game{};
};
