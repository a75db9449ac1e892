#include "query/statusquery.h"

#include "ping/addresstolong.h"

#include <QHostAddress>
#include <QNetworkDatagram>
#include <QTimer>
#include <QUdpSocket>
#include <QtEndian>

namespace {

// An exchange's key: the server's address (network order) and port, and the
// game asked, since one address and port may be listed for both games.
quint64 keyOf(quint32 address, quint16 port, QueryGame game)
{
    return (quint64(address) << 17) | (quint64(port) << 1) | (game == QueryGame::Quake3 ? 1 : 0);
}

QHostAddress hostOf(quint64 key)
{
    return QHostAddress(qFromBigEndian(quint32(key >> 17)));
}

quint16 portOf(quint64 key)
{
    return quint16(key >> 1);
}

} // namespace

StatusQuery::StatusQuery(QObject *parent)
    : QObject(parent), m_socket(new QUdpSocket(this)), m_timer(new QTimer(this))
{
    m_clock.start();
    m_timer->setTimerType(Qt::PreciseTimer);
    m_timer->setInterval(10);
    connect(m_timer, &QTimer::timeout, this, &StatusQuery::tick);
    connect(m_socket, &QUdpSocket::readyRead, this, &StatusQuery::readReplies);
}

bool StatusQuery::query(const QString &address, const QString &port, const QString &gameTag, Done done)
{
    const std::optional<QueryGame> game = queryGameOf(gameTag);
    const std::optional<qint32> converted = AddressToLong(address);
    bool portOk = true;
    const uint number = port.isEmpty() ? 0 : port.toUInt(&portOk);
    if (!game || !converted || *converted == 0 || !portOk || number > 65535)
        return false;
    if (m_socket->state() != QAbstractSocket::BoundState
        && !m_socket->bind(QHostAddress(QHostAddress::AnyIPv4), 0))
        return false;
    const quint16 serverPort = number == 0 ? defaultPort(*game) : quint16(number);
    const quint64 key = keyOf(quint32(*converted), serverPort, *game);
    auto existing = m_pending.find(key);
    if (existing != m_pending.end()) {
        existing->waiting.append(std::move(done));
        return true;
    }
    Pending &pending = m_pending[key];
    pending = Pending{*game, {std::move(done)}, {}, 0, false};
    send(key, pending);
    if (!m_timer->isActive())
        m_timer->start();
    return true;
}

void StatusQuery::send(quint64 key, Pending &pending)
{
    pending.sentAt = m_clock.elapsed();
    pending.sinceSend.start();
    m_socket->writeDatagram(statusRequest(pending.game), hostOf(key), portOf(key));
}

void StatusQuery::readReplies()
{
    while (m_socket->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = m_socket->receiveDatagram(kLargestReply + 1);
        bool isIpv4 = false;
        const quint32 from = datagram.senderAddress().toIPv4Address(&isIpv4);
        if (!isIpv4)
            continue;
        // The reply goes to the sender's exchange whose game reads it; a
        // stranger's, or an answer after the deadline, goes nowhere.
        for (const QueryGame game : {QueryGame::Quake2, QueryGame::Quake3}) {
            const quint64 key = keyOf(qToBigEndian(from), quint16(datagram.senderPort()), game);
            const auto pending = m_pending.constFind(key);
            if (pending == m_pending.cend())
                continue;
            const std::optional<ServerStatus> status = parseStatusReply(datagram.data(), game);
            if (status)
                finish(key, {true, qint32(pending->sinceSend.elapsed()), *status});
        }
    }
}

void StatusQuery::tick()
{
    const qint64 now = m_clock.elapsed();
    QList<quint64> expired;
    for (auto pending = m_pending.begin(); pending != m_pending.end(); ++pending) {
        const qint64 waited = now - pending->sentAt;
        if (pending->resent ? waited >= kDeadlineMs - kResendMs : waited >= kResendMs) {
            if (pending->resent) {
                expired.append(pending.key());
            } else {
                pending->resent = true;
                send(pending.key(), *pending);
            }
        }
    }
    for (quint64 key : expired)
        finish(key, {});
    if (m_pending.isEmpty())
        m_timer->stop();
}

void StatusQuery::finish(quint64 key, const QueryResult &result)
{
    const QList<Done> waiting = m_pending.take(key).waiting;
    for (const Done &done : waiting)
        done(result);
}
