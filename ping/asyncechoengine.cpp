#include "ping/asyncechoengine.h"

#include "ping/addresstolong.h"

#include <QRandomGenerator>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <unistd.h>

AsyncEchoEngine::AsyncEchoEngine(EchoEngine &engine, QObject *parent)
    : QObject(parent), m_engine(engine),
      m_deadlines(new Deadlines([this](const QList<Deadlines::Key> &due) { expire(due); }, this)),
      m_identifier(quint16(QRandomGenerator::global()->bounded(1 << 16))),
      m_nextSequence(quint16(QRandomGenerator::global()->bounded(1 << 16)))
{
}

AsyncEchoEngine::~AsyncEchoEngine()
{
    closeSocket();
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
    if (!ensureSocket()) {
        finishLater(record, {EchoStatus::GeneralFailure, 0, false, {}}, std::move(done));
        return true;
    }
    // A sequence that no echo in flight uses.
    while (m_pending.contains(m_nextSequence))
        ++m_nextSequence;
    const quint16 sequence = m_nextSequence++;
    const EchoClock::time_point sent = EchoClock::now();
    if (!sendEchoRequest(m_socket->descriptor, quint32(*converted), m_identifier, sequence, EchoEngine::kPayload)) {
        finishLater(record, {statusForSendError(errno), 0, false, {}}, std::move(done));
        return true;
    }
    m_pending.insert(sequence, {quint32(*converted), record, std::move(done), sent, sent + EchoEngine::kTimeout});
    m_deadlines->set(sequence, sent + EchoEngine::kTimeout);
    return true;
}

bool AsyncEchoEngine::ensureSocket()
{
    if (m_socket)
        return true;
    m_socket = m_engine.openSocket();
    if (!m_socket) {
        m_engine.SocketsInitialize(); // says once per run that ICMP is not permitted
        return false;
    }
    m_readable = new QSocketNotifier(m_socket->descriptor, QSocketNotifier::Read, this);
    connect(m_readable, &QSocketNotifier::activated, this, &AsyncEchoEngine::readAnswers);
    // Errors a datagram socket queues wake only an exception notifier.
    m_errors = new QSocketNotifier(m_socket->descriptor, QSocketNotifier::Exception, this);
    connect(m_errors, &QSocketNotifier::activated, this, &AsyncEchoEngine::readAnswers);
    return true;
}

void AsyncEchoEngine::closeSocket()
{
    delete m_readable;
    delete m_errors;
    m_readable = m_errors = nullptr;
    if (m_socket)
        ::close(m_socket->descriptor);
    m_socket.reset();
}

void AsyncEchoEngine::finishLater(EchoReply record, const EchoOutcome &outcome, Done done)
{
    EchoEngine::fill(record, outcome);
    QTimer::singleShot(0, this, [record, done = std::move(done)] { done(record); });
}

void AsyncEchoEngine::finish(quint16 sequence, const EchoOutcome &outcome)
{
    Pending echo = m_pending.take(sequence);
    m_deadlines->remove(sequence);
    EchoEngine::fill(echo.record, outcome);
    echo.done(echo.record);
}

void AsyncEchoEngine::readAnswers()
{
    if (!m_socket)
        return;
    const EchoEngine::Socket socket = *m_socket;
    for (const bool errorQueue : {true, false}) {
        IcmpArrival arrival;
        IcmpRead read;
        while ((read = readIcmpMessage(socket.descriptor, socket.kind, errorQueue, arrival)) != IcmpRead::Empty) {
            if (read != IcmpRead::Answer)
                continue;
            const quint16 sequence = arrival.keyed.sequence;
            const auto echo = m_pending.constFind(sequence);
            if (echo == m_pending.cend() || !answers(arrival.keyed, socket.kind, echo->destination, m_identifier, sequence)
                || arrival.at > echo->deadline)
                continue; // a stranger's, or an answer after the deadline
            finish(sequence, outcomeOf(arrival, echo->sent));
            if (!m_socket)
                return; // a finished echo's receiver ended the engine's socket
        }
    }
    closeWhenIdle();
}

void AsyncEchoEngine::expire(const QList<Deadlines::Key> &sequences)
{
    // Answers that came in before the deadline count, however late they are read.
    readAnswers();
    for (const Deadlines::Key sequence : sequences) {
        if (m_pending.contains(quint16(sequence)))
            finish(quint16(sequence), {EchoStatus::ReqTimedOut, 0, false, {}});
    }
    closeWhenIdle();
}

void AsyncEchoEngine::closeWhenIdle()
{
    // An idle engine holds no socket: the next echo opens one as the user's rights then allow.
    if (m_pending.isEmpty())
        closeSocket();
}
