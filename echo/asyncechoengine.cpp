#include "echo/asyncechoengine.h"

#include "base/addresstolong.h"
#include "base/receivebuffer.h"

#include <QRandomGenerator>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

constexpr qsizetype kSequences = 1 << 16;

Deadlines::Key keyOf(size_t channel, quint16 sequence)
{
    return (Deadlines::Key(channel) << 16) | sequence;
}

quint16 randomWord()
{
    return quint16(QRandomGenerator::global()->bounded(1 << 16));
}

} // namespace

AsyncEchoEngine::AsyncEchoEngine(EchoEngine &engine, QObject *parent)
    : QObject(parent), m_engine(engine),
      m_deadlines(new Deadlines([this](const QList<Deadlines::Key> &due) { expire(due); }, this))
{
}

AsyncEchoEngine::~AsyncEchoEngine()
{
    closeSockets();
}

int AsyncEchoEngine::pending() const
{
    qsizetype count = 0;
    for (const auto &channel : m_channels)
        count += channel->pending.size();
    return int(count);
}

bool AsyncEchoEngine::ping(const QString &address, const EchoReply &record, Done done)
{
    const std::optional<qint32> converted = AddressToLong(address);
    if (!converted)
        return false;
    if (*converted == 0) {
        // Linux would answer address 0 from this machine and show a host name as a live server.
        finishLater(record, {EchoStatus::BadDestination, 0, false, {}}, std::move(done));
        return true;
    }
    Channel *channel = channelWithRoom();
    if (!channel) {
        finishLater(record, {EchoStatus::GeneralFailure, 0, false, {}}, std::move(done));
        return true;
    }
    // A sequence that no echo in flight on this socket uses.
    while (channel->pending.contains(channel->nextSequence))
        ++channel->nextSequence;
    const quint16 sequence = channel->nextSequence++;
    const EchoClock::time_point sent = EchoClock::now();
    if (!sendEchoRequest(channel->socket.descriptor, quint32(*converted), channel->identifier, sequence,
                         EchoEngine::kPayload)) {
        finishLater(record, {statusForSendError(errno), 0, false, {}}, std::move(done));
        return true;
    }
    static const EchoReply cleared{};
    std::shared_ptr<const EchoReply> start;
    if (std::memcmp(&record, &cleared, sizeof record) != 0)
        start = std::make_shared<const EchoReply>(record);
    channel->pending.insert(sequence,
                            {quint32(*converted), std::move(start), std::move(done), sent, sent + EchoEngine::kTimeout});
    m_deadlines->set(keyOf(channel->index, sequence), sent + EchoEngine::kTimeout);
    return true;
}

// The last socket while it has a free sequence; a new one when it has none.
AsyncEchoEngine::Channel *AsyncEchoEngine::channelWithRoom()
{
    if (!m_channels.empty() && m_channels.back()->pending.size() < kSequences)
        return m_channels.back().get();
    const std::optional<EchoEngine::Socket> socket = m_engine.openSocket();
    if (!socket) {
        if (m_channels.empty())
            m_engine.SocketsInitialize(); // says once per run that ICMP is not permitted
        return nullptr;
    }
    raiseReceiveBuffer(socket->descriptor);
    auto channel = std::make_unique<Channel>();
    channel->socket = *socket;
    channel->index = m_channels.size();
    // Raw sockets all see every reply: each has an identifier of its own.
    channel->identifier = m_channels.empty() ? randomWord() : quint16(m_channels.back()->identifier + 1);
    channel->nextSequence = randomWord();
    Channel *opened = channel.get();
    const auto readOpened = [this, opened] {
        readAnswers(*opened);
        closeWhenIdle();
    };
    channel->readable = new QSocketNotifier(socket->descriptor, QSocketNotifier::Read, this);
    connect(channel->readable, &QSocketNotifier::activated, this, readOpened);
    // Errors a datagram socket queues wake only an exception notifier.
    channel->errors = new QSocketNotifier(socket->descriptor, QSocketNotifier::Exception, this);
    connect(channel->errors, &QSocketNotifier::activated, this, readOpened);
    m_channels.push_back(std::move(channel));
    return opened;
}

void AsyncEchoEngine::closeSockets()
{
    for (const auto &channel : m_channels) {
        delete channel->readable;
        delete channel->errors;
        ::close(channel->socket.descriptor);
    }
    m_channels.clear();
    m_closed = true;
}

void AsyncEchoEngine::finishLater(EchoReply record, const EchoOutcome &outcome, Done done)
{
    EchoEngine::fill(record, outcome);
    QTimer::singleShot(0, this, [record, done = std::move(done)] { done(record); });
}

void AsyncEchoEngine::finish(Channel &channel, quint16 sequence, const EchoOutcome &outcome)
{
    Pending echo = channel.pending.take(sequence);
    m_deadlines->remove(keyOf(channel.index, sequence));
    EchoReply record = echo.start ? *echo.start : EchoReply{};
    EchoEngine::fill(record, outcome);
    echo.done(record);
}

void AsyncEchoEngine::readAnswers(Channel &channel)
{
    m_closed = false;
    const EchoEngine::Socket socket = channel.socket;
    for (const bool errorQueue : {true, false}) {
        IcmpArrival arrival;
        IcmpRead read;
        while ((read = readIcmpMessage(socket.descriptor, socket.kind, errorQueue, arrival)) != IcmpRead::Empty) {
            if (read != IcmpRead::Answer)
                continue;
            const quint16 sequence = arrival.keyed.sequence;
            const auto echo = channel.pending.constFind(sequence);
            if (echo == channel.pending.cend()
                || !answers(arrival.keyed, socket.kind, echo->destination, channel.identifier, sequence)
                || arrival.at > echo->deadline)
                continue; // a stranger's, or an answer after the deadline
            finish(channel, sequence, outcomeOf(arrival, echo->sent));
            if (m_closed)
                return; // a finished echo's receiver ended the engine's sockets
        }
    }
}

void AsyncEchoEngine::readAllAnswers()
{
    for (size_t i = 0; i < m_channels.size(); ++i) {
        readAnswers(*m_channels[i]);
        if (m_closed)
            return;
    }
}

void AsyncEchoEngine::expire(const QList<Deadlines::Key> &keys)
{
    // Answers that came in before the deadline count, however late they are read.
    readAllAnswers();
    for (const Deadlines::Key key : keys) {
        const size_t index = size_t(key >> 16);
        if (index < m_channels.size() && m_channels[index]->pending.contains(quint16(key)))
            finish(*m_channels[index], quint16(key), {EchoStatus::ReqTimedOut, 0, false, {}});
    }
    closeWhenIdle();
}

void AsyncEchoEngine::closeWhenIdle()
{
    // An idle engine holds no socket: the next echo opens one as the user's rights then allow.
    if (std::all_of(m_channels.cbegin(), m_channels.cend(), [](const auto &channel) { return channel->pending.isEmpty(); }))
        closeSockets();
}
