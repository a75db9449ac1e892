/*
 * Plays a master server on a UDP socket: answer() reads each waiting datagram and tells
 * heartbeats, info responses and listing requests apart by their first bytes. A Quake 3 heartbeat
 * leaves a challenge in m_challenges under its sender's address and port, and takeInfo() lists the
 * sender when that challenge returns. Listing requests are answered from the public lists as they
 * stand at that moment, so a test can change them between requests. The owning thread must run an
 * event loop.
 */
#include "support/testmaster.h"

#include <QNetworkDatagram>
#include <QRandomGenerator>
#include <QUdpSocket>
#include <QtEndian>

#include <cstring>

namespace {

const QByteArray kPrefix("\xff\xff\xff\xff", 4);
// The length is given because the three zero bytes would otherwise end the string: 4 characters
// and 3 zeros make 7.
const QByteArray kEndOfList("\\EOT\0\0\0", 7);

// Six bytes: the address, already in network order, then the port with its high byte first, so
// 27910 becomes 6D 06.
QByteArray entryOf(const ListedServer &server)
{
    char bytes[6];
    std::memcpy(bytes, &server.address, 4);
    qToBigEndian(server.port, bytes + 4);
    return QByteArray(bytes, sizeof bytes);
}

} // namespace

ListedServer listedServer(const QString &address, quint16 port)
{
    return {qToBigEndian(QHostAddress(address).toIPv4Address()), port};
}

TestMaster::TestMaster(const QHostAddress &address, quint16 port, QObject *parent)
    : QObject(parent), m_socket(new QUdpSocket(this)), m_stranger(new QUdpSocket(this))
{
    m_socket->bind(address, port);
    // Port 0 lets the system choose, so the stranger's datagrams come from a different port than
    // the master's.
    m_stranger->bind(address, 0);
    connect(m_socket, &QUdpSocket::readyRead, this, &TestMaster::answer);
}

bool TestMaster::isListening() const
{
    return m_socket->state() == QAbstractSocket::BoundState;
}

quint16 TestMaster::port() const
{
    return m_socket->localPort();
}

void TestMaster::answer()
{
    // One readyRead can stand for several datagrams, and it is not emitted again while some are
    // left unread, so all are taken here.
    while (m_socket->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = m_socket->receiveDatagram();
        const QByteArray data = datagram.data();
        const QHostAddress to = datagram.senderAddress();
        const quint16 toPort = quint16(datagram.senderPort());
        const ListedServer from{qToBigEndian(to.toIPv4Address()), toPort};
        if (data.startsWith(kPrefix + "heartbeat")) {
            const QByteArray challenge = QByteArray::number(QRandomGenerator::global()->generate(), 16);
            // A repeated heartbeat replaces the sender's earlier challenge; only the newest is
            // accepted.
            m_challenges.insert(from, challenge);
            m_socket->writeDatagram(kPrefix + "getinfo " + challenge, to, toPort);
            continue;
        }
        if (data.startsWith("heartbeat\n")) { // a Quake 2 server's, its status beside it
            servers.append(from);
            emit registered(from);
            continue;
        }
        if (data.startsWith(kPrefix + "infoResponse")) {
            takeInfo(data, from);
            continue;
        }
        const bool quake2 = data.startsWith("query");
        if (!quake2 && !data.startsWith(kPrefix + "getservers"))
            continue;
        // Recorded before the silent check, so a test can also see requests that got no answer.
        requests.append(data);
        if (silent)
            continue;
        if (strangerFirst)
            m_stranger->writeDatagram(kPrefix + "getserversResponse\\" + entryOf(listedServer("10.39.15.1", 27960))
                                          + kEndOfList,
                                      to, toPort);
        QList<QByteArray> replies;
        if (quake2) {
            QByteArray reply = kPrefix + "servers ";
            for (const ListedServer &server : std::as_const(servers))
                reply += entryOf(server);
            replies.append(reply);
        } else {
            // The second word is the protocol, 68 in "getservers 68 full"; a missing or
            // non-numeric word gives 0.
            replies = quake3Listing(data.split(' ').value(1).toInt());
        }
        for (const QByteArray &reply : std::as_const(replies))
            m_socket->writeDatagram(reply, to, toPort);
    }
}

QList<QByteArray> TestMaster::quake3Listing(int protocol) const
{
    const QList<ListedServer> &listed = byProtocol.contains(protocol) ? byProtocol[protocol] : servers;
    QList<QByteArray> replies;
    qsizetype i = 0;
    // The body runs at least once, so an empty list still gets a header and its end mark. With
    // perDatagram at 100, 250 servers go out as 100, 100 and 50, and 200 as two datagrams with no
    // empty third. perDatagram must be at least 1, or a list with entries would never be used up.
    do {
        QByteArray reply = kPrefix + "getserversResponse" + beforeEntries;
        for (int in = 0; in < perDatagram && i < listed.size(); ++in, ++i)
            reply += '\\' + entryOf(listed.at(i));
        // As dpmaster writes it, a backslash follows every entry, and a mark ends the answer.
        const bool last = i >= listed.size();
        switch (endMark) {
        case EndMark::LastDatagram:
            // kEndOfList starts with a backslash itself, which serves as the one after the last
            // entry.
            reply += last ? kEndOfList : QByteArray("\\");
            break;
        case EndMark::EveryDatagram:
            reply += kEndOfList;
            break;
        case EndMark::Bare:
            reply += last ? QByteArray("\\EOT") : QByteArray("\\");
            break;
        case EndMark::None:
            break;
        }
        replies.append(reply);
    } while (i < listed.size());
    return replies;
}

// The challenge must come back, as a real master checks a server before it lists it.
void TestMaster::takeInfo(const QByteArray &datagram, const ListedServer &from)
{
    const auto waiting = m_challenges.constFind(from);
    // A wrong challenge is ignored but stays waiting, so a correct response can still follow.
    if (waiting == m_challenges.cend() || !datagram.contains("\\challenge\\" + *waiting))
        return;
    m_challenges.remove(from);
    if (!servers.contains(from))
        servers.append(from);
    emit registered(from);
}
