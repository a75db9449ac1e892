#pragma once

#include "app/deadlines.h"
#include "ping/echoengine.h"

#include <QHash>
#include <QObject>

#include <functional>
#include <optional>

class QSocketNotifier;

// ICMP echoes that do not wait: each is sent at once, and its record comes
// back through the event loop when the reply, an ICMP error or the time-out
// arrives. Many echoes share one socket and are told apart by identifier and
// sequence; each has its own deadline on the steady clock, all met by one
// timer. The records are those of EchoEngine::PingAddress for the same packets; the engine's
// warning that ICMP is not permitted is told once per run with it.
class AsyncEchoEngine : public QObject
{
    Q_OBJECT
public:
    using Done = std::function<void(const EchoReply &reply)>;

    explicit AsyncEchoEngine(EchoEngine &engine, QObject *parent = nullptr);
    ~AsyncEchoEngine() override;

    // Sends one echo of EchoEngine::kPayload to a dotted address, starting from
    // the given record; done gets the filled record later, never before this
    // returns. False, and done never called, when the address is rejected.
    bool ping(const QString &address, const EchoReply &record, Done done);

    // Echoes sent and not yet answered.
    int pending() const { return int(m_pending.size()); }

private:
    struct Pending {
        quint32 destination;
        EchoReply record;
        Done done;
        EchoClock::time_point sent;
        EchoClock::time_point deadline;
    };

    bool ensureSocket();
    void closeSocket();
    void finishLater(EchoReply record, const EchoOutcome &outcome, Done done);
    void finish(quint16 sequence, const EchoOutcome &outcome);
    void readAnswers();
    void expire(const QList<Deadlines::Key> &sequences);
    void closeWhenIdle();

    EchoEngine &m_engine;
    std::optional<EchoEngine::Socket> m_socket;
    QSocketNotifier *m_readable = nullptr;
    QSocketNotifier *m_errors = nullptr;
    Deadlines *m_deadlines;
    quint16 m_identifier;
    quint16 m_nextSequence;
    QHash<quint16, Pending> m_pending;
};
