#pragma once

#include "ping/echoreply.h"
#include "ping/icmpsocket.h"

#include <QString>

#include <functional>
#include <optional>

// One ICMP echo to a dotted address at a time, on Linux's sockets.
class EchoEngine
{
public:
    using Messenger = std::function<void(const QString &warning)>;
    using SocketOpener = std::function<int(IcmpSocketKind)>;

    static const QString kNotPermitted;
    static constexpr std::chrono::milliseconds kTimeout{200};
    // The echo's data, sent without a terminating zero.
    static constexpr QByteArrayView kPayload{"Echo This", 9};

    // tell shows a warning to the user; open opens an ICMP socket (tests
    // pass one that refuses).
    explicit EchoEngine(Messenger tell, SocketOpener open = openIcmpSocket);

    // Linux has no socket layer to start: this checks that an ICMP socket can
    // be opened, and when neither kind can, says so once per run.
    bool SocketsInitialize();
    // Nothing to stop on Linux.
    bool SocketsCleanup();

    // One echo request with the 9 bytes "Echo This", at most 200 ms of waiting.
    // Fills the record and returns the round-trip time, or the negated status
    // when the echo failed; nothing, and the record untouched, when the
    // address is rejected.
    std::optional<qint32> PingAddress(const QString &address, EchoReply &reply);

    struct Socket {
        int descriptor;
        IcmpSocketKind kind;
    };
    // A datagram ICMP socket, else a raw one where the datagram kind is refused.
    std::optional<Socket> openSocket() const;

    // Writes an echo's outcome into the record as PingAddress does.
    static void fill(EchoReply &reply, const EchoOutcome &outcome);

private:
    void echo(quint32 address, EchoReply &reply) const;

    Messenger m_tell;
    SocketOpener m_open;
    bool m_toldNotPermitted = false;
};
