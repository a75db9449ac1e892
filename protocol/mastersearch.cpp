/*
 * Asks one master for its servers and decides when its answer is complete. search checks the
 * address, starts the base class and sends the questions; take then reads what comes from that
 * master. A Quake 2 reply ends the search at once, while Quake 3 replies count down m_unmarked and
 * then leave the end to the m_quiet timer. The base class's deadline limits both.
 */
#include "protocol/mastersearch.h"

#include "base/addresstolong.h"
#include "base/serveraddress.h"
#include "games/gameprofile.h"

#include <QtEndian>

#include <iterator>

MasterSearch::MasterSearch(QObject *parent) : DatagramSearch(UdpSocket::Broadcasts::Refused, parent)
{
    m_quiet.setSingleShot(true);
    m_quiet.setInterval(kQuietAfterMarks);
    connect(&m_quiet, &QTimer::timeout, this, &MasterSearch::finish);
}

bool MasterSearch::search(const QString &address, quint16 port, Game game, Done done)
{
    const std::optional<qint32> master = AddressToLong(address);
    // start stands last in the condition, so a bad address or port is refused before a socket is
    // opened or a deadline set.
    if (!master || !canBeServerAddress(quint32(*master)) || port == 0
        || !start(std::move(done), kDeadline, isLoopbackAddress(quint32(*master))))
        return false;
    m_game = game;
    // The address stays in network order, as sendTo and the sender check in take use it; only the
    // port is swapped.
    m_master = quint32(*master);
    m_port = port;
    m_quiet.stop();
    if (gameProfile(game).dialect == Dialect::Quake3) {
        for (const int protocol : kQuake3Protocols)
            m_socket->sendTo(m_master, qToBigEndian(port), quake3MasterRequest(protocol));
        m_unmarked = int(std::size(kQuake3Protocols));
    } else {
        m_socket->sendTo(m_master, qToBigEndian(port), quake2MasterRequest());
    }
    return true;
}

void MasterSearch::take(QByteArrayView datagram, quint32 from, quint16 fromPort)
{
    if (from != m_master || qFromBigEndian(fromPort) != m_port)
        return; // a stranger's
    if (gameProfile(m_game).dialect == Dialect::Quake3) {
        const std::optional<MasterReply> reply = parseQuake3MasterReply(datagram);
        if (!reply)
            return;
        markAnswered();
        // The count starts at 2, one for each protocol. A master that marks every datagram can
        // take it below 0, which is why the test below is for 0 or less.
        m_unmarked -= reply->marked ? 1 : 0;
        add(reply->servers);
        // Starting a running timer begins its 250 ms again, so datagrams that keep coming put the
        // end off, up to the deadline.
        if (m_unmarked <= 0)
            m_quiet.start(); // each datagram after the marks waits anew
        return;
    }
    const std::optional<QList<ListedServer>> servers = parseQuake2MasterReply(datagram);
    // A datagram that is no server list is dropped, and the search goes on waiting for one until
    // the deadline.
    if (!servers)
        return;
    markAnswered();
    add(*servers);
    finish();
}
