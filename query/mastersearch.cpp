/*
 * Asks one master server for its list over UDP and gathers the replies until none is awaited. A
 * search sets the master, the port and the number of lists awaited; each datagram taken is checked
 * against them, parsed for the game asked, and its servers added.
 */
#include "query/mastersearch.h"

#include "ping/addresstolong.h"

#include <QHostAddress>
#include <QNetworkDatagram>
#include <QUdpSocket>
#include <QtEndian>

#include <iterator>

MasterSearch::MasterSearch(QObject *parent) : DatagramSearch(parent)
{
}

bool MasterSearch::search(const QString &address, quint16 port, QueryGame game, Done done)
{
    const std::optional<qint32> master = AddressToLong(address);
    // start() stands last, so a bad address or port returns before a search is begun or the
    // callback handed over.
    if (!master || *master == 0 || port == 0 || !start(std::move(done), kDeadline))
        return false;
    m_game = game;
    m_master = quint32(*master);
    m_port = port;
    const QHostAddress to(qFromBigEndian(m_master));
    if (game == QueryGame::Quake3) {
        for (const int protocol : kQuake3Protocols)
            m_socket->writeDatagram(quake3MasterRequest(protocol), to, port);
        m_awaited = int(std::size(kQuake3Protocols));
    } else {
        m_socket->writeDatagram(quake2MasterRequest(), to, port);
        m_awaited = 1;
    }
    return true;
}

void MasterSearch::take(const QNetworkDatagram &datagram)
{
    bool isIpv4 = false;
    const quint32 from = datagram.senderAddress().toIPv4Address(&isIpv4);
    if (!isIpv4 || qToBigEndian(from) != m_master || datagram.senderPort() != m_port)
        return; // a stranger's
    if (m_game == QueryGame::Quake3) {
        const std::optional<MasterReply> reply = parseQuake3MasterReply(datagram.data());
        if (!reply)
            return;
        markAnswered();
        // Only a reply marked as the last lowers the count: with two protocols asked, two such
        // replies end the search, however many come between.
        m_awaited -= reply->last ? 1 : 0;
        add(reply->servers);
    } else {
        const std::optional<QList<ListedServer>> servers = parseQuake2MasterReply(datagram.data());
        if (!servers)
            return;
        markAnswered();
        m_awaited = 0;
        add(*servers);
    }
    if (m_awaited <= 0)
        finish();
}
