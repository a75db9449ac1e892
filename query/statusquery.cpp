#include "query/statusquery.h"

#include "ping/addresstolong.h"

#include <QHostAddress>
#include <QNetworkDatagram>
#include <QTimer>
#include <QUdpSocket>
#include <QtEndian>

namespace {

// A server's key: its address (network order) and port.
quint64 keyOf(quint32 address, quint16 port)
{
    return (quint64(address) << 16) | port;
}

QHostAddress hostOf(quint64 key)
{
    return QHostAddress(qFromBigEndian(quint32(key >> 16)));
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
    const quint64 key = keyOf(quint32(*converted), serverPort);
    auto existing = m_pending.find(key);
    if (existing != m_pending.end() && existing->game == *game) {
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
    m_socket->writeDatagram(statusRequest(pending.game), hostOf(key), quint16(key & 0xFFFF));
}

void StatusQuery::readReplies()
{
    while (m_socket->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = m_socket->receiveDatagram(kLargestReply + 1);
        bool isIpv4 = false;
        const quint32 from = datagram.senderAddress().toIPv4Address(&isIpv4);
        if (!isIpv4)
            continue;
        const quint64 key = keyOf(qToBigEndian(from), quint16(datagram.senderPort()));
        const auto pending = m_pending.constFind(key);
        if (pending == m_pending.cend())
            continue; // a stranger's, or an answer after the deadline
        const std::optional<ServerStatus> status = parseStatusReply(datagram.data(), pending->game);
        if (!status)
            continue;
        QueryResult result{true, qint32(pending->sinceSend.elapsed()), *status};
        finish(key, result);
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
