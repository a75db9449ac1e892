#include "query/mastersearch.h"

#include "ping/addresstolong.h"

#include <QHostAddress>
#include <QNetworkDatagram>
#include <QUdpSocket>
#include <QtEndian>

#include <iterator>
#include <utility>

MasterSearch::MasterSearch(QObject *parent)
    : QObject(parent), m_socket(new QUdpSocket(this)),
      m_deadline(new Deadlines([this](const QList<Deadlines::Key> &) { finish(); }, this))
{
    connect(m_socket, &QUdpSocket::readyRead, this, &MasterSearch::readReplies);
}

bool MasterSearch::search(const QString &address, quint16 port, QueryGame game, Done done)
{
    const std::optional<qint32> master = AddressToLong(address);
    if (!master || *master == 0 || port == 0 || m_done)
        return false;
    if (m_socket->state() != QAbstractSocket::BoundState && !m_socket->bind(QHostAddress(QHostAddress::AnyIPv4), 0))
        return false;
    m_game = game;
    m_master = quint32(*master);
    m_port = port;
    m_done = std::move(done);
    const QHostAddress to(qFromBigEndian(m_master));
    if (game == QueryGame::Quake3) {
        for (const int protocol : kQuake3Protocols)
            m_socket->writeDatagram(quake3MasterRequest(protocol), to, port);
        m_awaited = int(std::size(kQuake3Protocols));
    } else {
        m_socket->writeDatagram(quake2MasterRequest(), to, port);
        m_awaited = 1;
    }
    m_deadline->set(0, Deadlines::Clock::now() + kDeadline);
    return true;
}

void MasterSearch::readReplies()
{
    while (m_socket->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = m_socket->receiveDatagram(kLargestMasterReply + 1);
        bool isIpv4 = false;
        const quint32 from = datagram.senderAddress().toIPv4Address(&isIpv4);
        if (!m_done || !isIpv4 || qToBigEndian(from) != m_master || datagram.senderPort() != m_port)
            continue; // a stranger's, or after the search
        if (m_game == QueryGame::Quake3) {
            const std::optional<MasterReply> reply = parseQuake3MasterReply(datagram.data());
            if (!reply)
                continue;
            m_answered = true;
            m_listing.add(reply->servers);
            m_awaited -= reply->last ? 1 : 0;
        } else {
            const std::optional<QList<ListedServer>> servers = parseQuake2MasterReply(datagram.data());
            if (!servers)
                continue;
            m_answered = true;
            m_listing.add(*servers);
            m_awaited = 0;
        }
        if (m_awaited <= 0 || m_listing.servers().size() >= kMostListedServers)
            return finish();
    }
}

void MasterSearch::finish()
{
    m_deadline->remove(0);
    if (!m_done)
        return;
    const Done done = std::exchange(m_done, {});
    done({m_answered, m_listing.servers()});
}
