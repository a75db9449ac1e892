#pragma once

#include "echo/echoreply.h"
#include "echo/icmpsocket.h"

#include <QString>

#include <functional>
#include <optional>

// What the ICMP echoes share on Linux's sockets: opening a socket, the warning
// that ICMP is not permitted, and how an outcome fills a record. The echoes
// themselves go through AsyncEchoEngine, which never waits.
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

    struct Socket {
        int descriptor;
        IcmpSocketKind kind;
    };
    // A datagram ICMP socket, else a raw one where the datagram kind is refused.
    std::optional<Socket> openSocket() const;

    // Writes an echo's outcome into the record.
    static void fill(EchoReply &reply, const EchoOutcome &outcome);

private:
    Messenger m_tell;
    SocketOpener m_open;
    bool m_toldNotPermitted = false;
};
