#include "query/statusquery.h"

#include "app/receivebuffer.h"
#include "ping/addresstolong.h"
#include "ping/receiveddatagram.h"

#include <QSocketNotifier>
#include <QtEndian>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// An exchange's key: the server's address (network order) and port, and the
// game asked, since one address and port may be listed for both games.
quint64 keyOf(quint32 address, quint16 port, QueryGame game)
{
    return (quint64(address) << 17) | (quint64(port) << 1) | (game == QueryGame::Quake3 ? 1 : 0);
}

sockaddr_in socketAddressOf(quint64 key)
{
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = quint32(key >> 17); // network order already
    to.sin_port = qToBigEndian(quint16(key >> 1));
    return to;
}

} // namespace

StatusQuery::StatusQuery(QObject *parent)
    : QObject(parent),
      m_deadlines(new Deadlines([this](const QList<Deadlines::Key> &due) { resendOrGiveUp(due); }, this))
{
}

StatusQuery::~StatusQuery()
{
    if (m_socket >= 0)
        ::close(m_socket);
}

bool StatusQuery::openSocket()
{
    if (m_socket >= 0)
        return true;
    const int udp = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_in any{};
    any.sin_family = AF_INET;
    if (udp < 0)
        return false;
    if (::bind(udp, reinterpret_cast<const sockaddr *>(&any), sizeof any) != 0) {
        ::close(udp);
        return false;
    }
    raiseReceiveBuffer(udp);
    const int on = 1;
    ::setsockopt(udp, SOL_SOCKET, SO_TIMESTAMPNS, &on, sizeof on); // replies are timed as they arrive
    m_socket = udp;
    m_reply.resize(kLargestReply + 1); // one byte more tells an oversized reply
    m_readable = new QSocketNotifier(m_socket, QSocketNotifier::Read, this);
    connect(m_readable, &QSocketNotifier::activated, this, &StatusQuery::readReplies);
    return true;
}

bool StatusQuery::query(const QString &address, const QString &port, const QString &gameTag, Done done)
{
    const std::optional<QueryGame> game = queryGameOf(gameTag);
    const std::optional<qint32> converted = AddressToLong(address);
    bool portOk = true;
    const uint number = port.isEmpty() ? 0 : port.toUInt(&portOk);
    if (!game || !converted || *converted == 0 || !portOk || number > 65535)
        return false;
    if (!openSocket())
        return false;
    const quint16 serverPort = number == 0 ? defaultPort(*game) : quint16(number);
    const quint64 key = keyOf(quint32(*converted), serverPort, *game);
    auto existing = m_pending.find(key);
    if (existing != m_pending.end()) {
        existing->waiting.append(std::move(done));
        return true;
    }
    Pending &pending = m_pending[key];
    pending.game = *game;
    pending.waiting.append(std::move(done));
    send(key, pending, std::chrono::milliseconds(kResendMs));
    return true;
}

// Sends the request, and sets the exchange's next deadline wait from now.
void StatusQuery::send(quint64 key, Pending &pending, std::chrono::milliseconds wait)
{
    pending.sent = Deadlines::Clock::now();
    m_deadlines->set(key, pending.sent + wait);
    // A send that fails is as a packet lost: the resend and the deadline follow.
    static const QByteArray requests[] = {statusRequest(QueryGame::Quake2), statusRequest(QueryGame::Quake3)};
    const QByteArray &request = requests[pending.game == QueryGame::Quake3 ? 1 : 0];
    const sockaddr_in to = socketAddressOf(key);
    (void)::sendto(m_socket, request.constData(), size_t(request.size()), 0, reinterpret_cast<const sockaddr *>(&to),
                   sizeof to);
}

void StatusQuery::readReplies()
{
    // A burst of replies waits in the socket, timed by the kernel's stamp,
    // rather than keeping the window from its events.
    for (int taken = 0; taken < kMostReadAtOnce; ++taken) {
        const ReceivedDatagram received(m_socket, m_reply.data(), size_t(m_reply.size()));
        if (received.size < 0)
            return;
        if (received.from.sin_family != AF_INET)
            continue;
        const sockaddr_in &from = received.from;
        const Deadlines::Clock::time_point arrived = received.arrival();
        const QByteArrayView reply = received.data();
        // The reply goes to the sender's exchange whose game reads it; a
        // stranger's, or an answer after the deadline, goes nowhere.
        for (const QueryGame game : {QueryGame::Quake2, QueryGame::Quake3}) {
            const quint64 key = keyOf(from.sin_addr.s_addr, qFromBigEndian(from.sin_port), game);
            const auto pending = m_pending.constFind(key);
            if (pending == m_pending.cend())
                continue;
            const std::optional<ServerStatus> status = parseStatusReply(reply, game);
            if (!status)
                continue;
            const auto waited =
                std::chrono::duration_cast<std::chrono::milliseconds>(std::max(arrived, pending->sent) - pending->sent);
            finish(key, {true, qint32(waited.count()), *status, {}});
        }
    }
}

// The first packet may have been lost: it is sent again, once; after that the
// server has had its time.
void StatusQuery::resendOrGiveUp(const QList<Deadlines::Key> &keys)
{
    for (const Deadlines::Key key : keys) {
        const auto pending = m_pending.find(key);
        if (pending == m_pending.end())
            continue;
        if (pending->resent) {
            finish(key, {});
        } else {
            pending->resent = true;
            send(key, *pending, std::chrono::milliseconds(kDeadlineMs - kResendMs));
        }
    }
}

void StatusQuery::finish(quint64 key, const QueryResult &result)
{
    m_deadlines->remove(key);
    const QVarLengthArray<Done, 1> waiting = m_pending.take(key).waiting;
    if (m_pending.isEmpty())
        m_pending.squeeze(); // a long ping all's table of exchanges goes with its last exchange
    for (const Done &done : waiting)
        done(result);
}
