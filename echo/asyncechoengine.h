#pragma once

#include "base/deadlines.h"
#include "echo/echoengine.h"

#include <QHash>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QSocketNotifier;

// ICMP echoes that do not wait: each is sent at once, and its record comes
// back through the event loop when the reply, an ICMP error or the time-out
// arrives. Echoes share a socket and are told apart by identifier and
// sequence; a socket holds as many echoes in flight as it has sequences, and
// more echoes open more sockets. Each echo has its own deadline on the steady
// clock, all met by one timer. The engine's warning that ICMP is not
// permitted is told once per run with it.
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
    int pending() const;

private:
    struct Pending {
        quint32 destination;
        // The caller's record to start from; none for a cleared one, as ping
        // all's thousands of echoes out start from.
        std::shared_ptr<const EchoReply> start;
        Done done;
        EchoClock::time_point sent;
        EchoClock::time_point deadline;
    };
    // One socket and the echoes in flight on it, by sequence.
    struct Channel {
        EchoEngine::Socket socket;
        size_t index; // its place among the sockets, in its deadlines' keys
        QSocketNotifier *readable = nullptr;
        QSocketNotifier *errors = nullptr;
        quint16 identifier;
        quint16 nextSequence;
        QHash<quint16, Pending> pending;
    };

    Channel *channelWithRoom();
    void closeSockets();
    void finishLater(EchoReply record, const EchoOutcome &outcome, Done done);
    void finish(Channel &channel, quint16 sequence, const EchoOutcome &outcome);
    void readAnswers(Channel &channel);
    void readAllAnswers();
    void expire(const QList<Deadlines::Key> &keys);
    void closeWhenIdle();

    EchoEngine &m_engine;
    std::vector<std::unique_ptr<Channel>> m_channels;
    Deadlines *m_deadlines; // keyed by channel and sequence
    bool m_closed = false;  // a finished echo's receiver closed the sockets meanwhile
};
