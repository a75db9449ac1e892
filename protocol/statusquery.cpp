#include "protocol/statusquery.h"

#include "base/addresstolong.h"
#include "base/receiveddatagram.h"
#include "base/udpsocket.h"

#include <QtEndian>

namespace {

// An exchange's key: the server's address (network order) and port, the
// game asked, since one address and port may be listed for both games, and
// the question asked.
quint64 keyOf(quint32 address, quint16 port, Game game, StatusQuery::Question question)
{
    return (quint64(address) << 24) | (quint64(port) << 8) | (quint64(game) << 1) | quint64(question);
}

quint32 addressOf(quint64 key)
{
    return quint32(key >> 24);
}

quint16 portOf(quint64 key)
{
    return quint16(key >> 8);
}

} // namespace

StatusQuery::StatusQuery(QObject *parent)
    : QObject(parent), m_socket(new UdpSocket(kLargestReply, UdpSocket::Broadcasts::Refused, this)),
      m_deadlines(new Deadlines([this](const QList<Deadlines::Key> &due) { resendOrGiveUp(due); }, this))
{
    connect(m_socket, &UdpSocket::readable, this, &StatusQuery::readReplies);
}

bool StatusQuery::query(const QString &address, const QString &port, const QString &gameTag, Done done)
{
    return ask(address, port, gameTag, Question::Status, std::move(done));
}

bool StatusQuery::queryInfo(const QString &address, const QString &port, const QString &gameTag, Done done)
{
    return ask(address, port, gameTag, Question::Info, std::move(done));
}

bool StatusQuery::ask(const QString &address, const QString &port, const QString &gameTag, Question question, Done done)
{
    const GameProfile *game = profileOfTag(gameTag);
    const std::optional<qint32> converted = AddressToLong(address);
    bool portOk = true;
    const uint number = port.isEmpty() ? 0 : port.toUInt(&portOk);
    if (!game || !converted || *converted == 0 || !portOk || number > 65535
        || (question == Question::Info && game->infoRequest.isEmpty()))
        return false;
    if (!m_socket->open())
        return false;
    const quint16 serverPort = number == 0 ? game->defaultPort : quint16(number);
    const quint64 key = keyOf(quint32(*converted), serverPort, game->game, question);
    auto existing = m_pending.find(key);
    if (existing != m_pending.end()) {
        existing->waiting.append(std::move(done));
        return true;
    }
    Pending &pending = m_pending[key];
    pending.game = game->game;
    pending.question = question;
    pending.waiting.append(std::move(done));
    send(key, pending, std::chrono::milliseconds(kResendMs));
    return true;
}

// Sends the request, and sets the exchange's next deadline wait from now.
void StatusQuery::send(quint64 key, Pending &pending, std::chrono::milliseconds wait)
{
    pending.sent = Deadlines::Clock::now();
    m_deadlines->set(key, pending.sent + wait);
    // Each game's status request, then each game's info request.
    static const QList<QByteArray> requests = [] {
        QList<QByteArray> each;
        for (const GameProfile &profile : gameProfiles())
            each.append(statusRequest(profile.game));
        for (const GameProfile &profile : gameProfiles())
            each.append(infoRequest(profile.game));
        return each;
    }();
    const qsizetype asked = qsizetype(pending.game) + (pending.question == Question::Info ? gameProfiles().size() : 0);
    m_socket->sendTo(addressOf(key), qToBigEndian(portOf(key)), requests.at(asked));
}

void StatusQuery::readReplies()
{
    // A burst of replies waits in the socket, timed by the kernel's stamp,
    // rather than keeping the window from its events. Long replies are read
    // fewer at a time: each costs its parse.
    qsizetype bytes = 0;
    for (int taken = 0; taken < kMostReadAtOnce && bytes < kMostBytesReadAtOnce; ++taken) {
        const ReceivedDatagram received = m_socket->receive();
        if (received.size < 0)
            return;
        bytes += received.size;
        if (received.from.sin_family != AF_INET)
            continue;
        const sockaddr_in &from = received.from;
        const Deadlines::Clock::time_point arrived = received.arrival();
        const QByteArrayView reply = received.data();
        // The reply goes to the sender's exchange whose game reads it; a
        // stranger's, or an answer after the deadline, goes nowhere.
        for (const GameProfile &profile : gameProfiles()) {
            const Game game = profile.game;
            for (const Question question : {Question::Status, Question::Info}) {
                const quint64 key = keyOf(from.sin_addr.s_addr, qFromBigEndian(from.sin_port), game, question);
                const auto pending = m_pending.constFind(key);
                if (pending == m_pending.cend())
                    continue;
                ServerStatus status;
                if (question == Question::Info) {
                    const std::optional<QList<QPair<QString, QString>>> rules = parseInfoReply(reply, game);
                    if (!rules)
                        continue;
                    status.info = *rules;
                } else if (const std::optional<ServerStatus> answer = parseStatusReply(reply, game)) {
                    status = *answer;
                } else {
                    continue;
                }
                const auto waited =
                    std::chrono::duration_cast<std::chrono::milliseconds>(std::max(arrived, pending->sent) - pending->sent);
                finish(key, {true, qint32(waited.count()), status, {}});
            }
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
