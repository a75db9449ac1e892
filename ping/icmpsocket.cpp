/*
 * Sends one ICMP echo request on a Linux socket and blocks until its answer, an ICMP error or the
 * deadline. exchangeEcho draws an identifier and a sequence, sets the socket's options, sends,
 * then loops on ppoll; each wake-up goes to readErrorQueue or readPacket, which return nothing for
 * a message about another request, so the loop waits on. One Exchange per call carries the
 * identity they match and the start time they measure from. The caller gets the socket from
 * openIcmpSocket and still owns it afterwards: nothing here closes it.
 */
#include "ping/icmpsocket.h"

#include "ping/echoreply.h"

#include <QRandomGenerator>

#include <cerrno>
#include <linux/errqueue.h>
#include <linux/icmp.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// An IPv4 packet's length field has 16 bits, so no packet is longer than 65535 bytes and none is
// cut short.
constexpr int kLargestPacket = 65536;

struct Exchange {
    int socket;
    IcmpSocketKind kind;
    quint16 identifier; // the kernel sets a datagram socket's own
    quint16 sequence;
    Clock::time_point start;
};

// The result is not looked at: where the kernel refuses an option, the echo goes on without the
// control messages it would bring.
void enable(int socket, int level, int option)
{
    const int on = 1;
    ::setsockopt(socket, level, option, &on, sizeof on);
}

void prepare(const Exchange &exchange)
{
    if (exchange.kind == IcmpSocketKind::Datagram) {
        // Without IP_RECVERR every unreachable host would look like a time-out.
        enable(exchange.socket, SOL_IP, IP_RECVERR);
        // A datagram socket delivers the ICMP message without its IP header, so readPacket can
        // learn TTL and TOS only from control messages.
        enable(exchange.socket, SOL_IP, IP_RECVTTL);
        enable(exchange.socket, SOL_IP, IP_RECVTOS);
        return;
    }
    // A raw socket sees every ICMP message of the host; keep only the answers.
    icmp_filter filter{};
    // A set bit blocks that ICMP type, hence the inversion: bit 0 (echo reply) ends up clear and
    // passes, bit 8 (echo request) stays set and is dropped.
    filter.data = ~((1u << ICMP_ECHOREPLY) | (1u << ICMP_DEST_UNREACH) | (1u << ICMP_SOURCE_QUENCH)
                    | (1u << ICMP_TIME_EXCEEDED) | (1u << ICMP_PARAMETERPROB));
    ::setsockopt(exchange.socket, SOL_RAW, ICMP_FILTER, &filter, sizeof filter);
}

qint32 millisecondsSince(Clock::time_point start)
{
    // The cast cuts off fractions: 1.9 ms counts as 1.
    return qint32(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

EchoOutcome answered(const Exchange &exchange, const IcmpAnswer &answer)
{
    // An ICMP error gets its round-trip time too; only Success marks the outcome as a reply.
    return {answer.status, millisecondsSince(exchange.start), answer.status == EchoStatus::Success,
            answer};
}

// A socket error that no read picked up would wake every wait at once.
void clearPendingError(int socket)
{
    // Reading SO_ERROR also resets it, which is the whole purpose here; the value is dropped.
    int error = 0;
    socklen_t length = sizeof error;
    ::getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &length);
}

// One message taken off the socket without waiting, with its sender and its
// control messages.
struct Received {
    char bytes[kLargestPacket];
    char control[512];
    sockaddr_in from{};
    iovec io{bytes, sizeof bytes};
    msghdr message{};
    ssize_t size = -1;

    Received(int socket, int flags)
    {
        message.msg_name = &from;
        message.msg_namelen = sizeof from;
        message.msg_iov = &io;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        // MSG_DONTWAIT keeps a wake-up with nothing left to read from blocking past the deadline;
        // size is then -1.
        size = ::recvmsg(socket, &message, flags | MSG_DONTWAIT);
    }
    // message points into this object's own buffers, so a copy would still refer to the
    // original's.
    Received(const Received &) = delete;
    Received &operator=(const Received &) = delete;

    // Call it only once size is known not to be negative, as both readers check first.
    QByteArrayView data() const { return {bytes, size}; }
};

// An error the datagram socket queued for our request.
std::optional<EchoOutcome> readErrorQueue(const Exchange &exchange)
{
    Received received(exchange.socket, MSG_ERRQUEUE);
    if (received.size < 0)
        return std::nullopt;
    // The queue hands back the request that the error is about.
    if (echoSequence(received.data()) != exchange.sequence)
        return std::nullopt;
    msghdr &message = received.message;
    for (cmsghdr *header = CMSG_FIRSTHDR(&message); header; header = CMSG_NXTHDR(&message, header)) {
        if (header->cmsg_level != SOL_IP || header->cmsg_type != IP_RECVERR)
            continue;
        const auto *error = reinterpret_cast<const sock_extended_err *>(CMSG_DATA(header));
        IcmpAnswer answer;
        // An error from the network carries an ICMP type and code; one raised on this host has
        // only an errno.
        if (error->ee_origin == SO_EE_ORIGIN_ICMP) {
            const std::optional<qint32> status = statusForIcmpError(error->ee_type, error->ee_code);
            if (!status)
                return std::nullopt;
            answer.status = *status;
        } else {
            answer.status = statusForSendError(int(error->ee_errno));
        }
        // The offender's address follows the error in the same control message. Where none is
        // known its family is not AF_INET, and the answer keeps its default sender.
        const auto *offender = reinterpret_cast<const sockaddr_in *>(SO_EE_OFFENDER(error));
        if (offender->sin_family == AF_INET)
            answer.from = offender->sin_addr.s_addr;
        return answered(exchange, answer);
    }
    return std::nullopt;
}

// A packet waiting on the socket, when it answers our request.
std::optional<EchoOutcome> readPacket(const Exchange &exchange)
{
    Received received(exchange.socket, 0);
    if (received.size < 0)
        return std::nullopt;
    const QByteArrayView bytes = received.data();
    // A raw socket also receives replies meant for other programs, so the identifier has to match
    // as well as the sequence.
    if (exchange.kind == IcmpSocketKind::Raw) {
        const std::optional<IcmpAnswer> answer = parseRawPacket(bytes, exchange.identifier, exchange.sequence);
        return answer ? std::optional(answered(exchange, *answer)) : std::nullopt;
    }
    std::optional<IcmpAnswer> answer = parseDatagramReply(bytes, exchange.sequence);
    if (!answer)
        return std::nullopt;
    answer->from = received.from.sin_addr.s_addr;
    msghdr &message = received.message;
    for (cmsghdr *header = CMSG_FIRSTHDR(&message); header; header = CMSG_NXTHDR(&message, header)) {
        if (header->cmsg_level != SOL_IP)
            continue;
        // The kernel passes the TTL as an int but the TOS as a single byte, so each is read
        // through its own type.
        if (header->cmsg_type == IP_TTL)
            answer->ttl = quint8(*reinterpret_cast<const int *>(CMSG_DATA(header)));
        else if (header->cmsg_type == IP_TOS)
            answer->tos = *reinterpret_cast<const quint8 *>(CMSG_DATA(header));
    }
    return answered(exchange, *answer);
}

} // namespace

int openIcmpSocket(IcmpSocketKind kind)
{
    const int type = kind == IcmpSocketKind::Datagram ? SOCK_DGRAM : SOCK_RAW;
    // SOCK_CLOEXEC keeps programs started by this one from inheriting the socket.
    return ::socket(AF_INET, type | SOCK_CLOEXEC, IPPROTO_ICMP);
}

EchoOutcome exchangeEcho(int socket, IcmpSocketKind kind, quint32 address, QByteArrayView payload,
                         std::chrono::milliseconds timeout)
{
    // bounded excludes its upper limit, so both numbers cover 0 to 65535.
    QRandomGenerator *random = QRandomGenerator::global();
    Exchange exchange{socket, kind, quint16(random->bounded(1 << 16)),
                      quint16(random->bounded(1 << 16)), {}};
    prepare(exchange);
    const QByteArray request = echoRequest(exchange.identifier, exchange.sequence, payload);
    sockaddr_in destination{};
    destination.sin_family = AF_INET;
    destination.sin_addr.s_addr = address;

    exchange.start = Clock::now();
    const Clock::time_point deadline = exchange.start + timeout;
    if (::sendto(socket, request.constData(), size_t(request.size()), 0,
                 reinterpret_cast<const sockaddr *>(&destination), sizeof destination)
        < 0)
        return {statusForSendError(errno), 0, false, {}};

    for (;;) {
        // Worked out anew on every turn: with a 200 ms timeout, a stranger's packet at 150 ms
        // leaves a wait of 50 ms, not another 200.
        const auto remaining = deadline - Clock::now();
        if (remaining <= Clock::duration::zero())
            return {EchoStatus::ReqTimedOut, 0, false, {}};
        // ppoll takes seconds and nanoseconds apart: 1500 ms becomes {1, 500000000}. Whole
        // milliseconds would turn the last fraction into zero and make the loop spin.
        const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(remaining).count();
        const timespec wait{time_t(nanoseconds / 1000000000), long(nanoseconds % 1000000000)};
        pollfd watch{socket, POLLIN, 0};
        const int ready = ::ppoll(&watch, 1, &wait, nullptr);
        if (ready < 0 && errno != EINTR)
            return {EchoStatus::GeneralFailure, 0, false, {}};
        if (ready <= 0)
            continue; // interrupted or timed out: the loop works out what remains
        // ppoll reports POLLERR without being asked for it. The queue is read before the pending
        // error is cleared, so an error about our request ends the wait with its own status.
        if (watch.revents & POLLERR) {
            // A raw socket reads its errors as packets too; only a datagram socket queues them.
            if (kind == IcmpSocketKind::Datagram) {
                if (const std::optional<EchoOutcome> outcome = readErrorQueue(exchange))
                    return *outcome;
            }
            clearPendingError(socket);
        }
        // Both flags can be set in one wake-up, so an error about another request does not keep
        // our reply from being read.
        if (watch.revents & POLLIN) {
            if (const std::optional<EchoOutcome> outcome = readPacket(exchange))
                return *outcome;
        }
    }
}
