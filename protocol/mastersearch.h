#pragma once

#include "protocol/datagramsearch.h"
#include "protocol/serverstatus.h"

// Asks one master server of a game for every server it lists, without
// blocking: a Quake 3 master once for each protocol asked, a Quake 2 master
// once. Its answer may span many datagrams; the search ends when every
// question got its last one ("\EOT\0\0\0"; a Quake 2 master answers in one),
// or after 2 s. Only datagrams from the master's address and port count.
class MasterSearch : public DatagramSearch
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kDeadline{2000};

    explicit MasterSearch(QObject *parent = nullptr);

    // Asks the master at a dotted IPv4 address and port; done gets the answer
    // through the event loop, once. False, and done never called, for an
    // address that is no dotted address, or when no socket can be had.
    bool search(const QString &address, quint16 port, Game game, Done done);

private:
    void take(QByteArrayView datagram, quint32 from, quint16 fromPort) override;

    Game m_game = Game::Q3Test;
    quint32 m_master = 0; // network order
    quint16 m_port = 0;
    int m_awaited = 0;    // questions whose last datagram has not come
};
