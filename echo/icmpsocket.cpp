#include "echo/icmpsocket.h"

#include "echo/echoreply.h"


#include <cerrno>
#include <ctime>
#include <linux/errqueue.h>
#include <linux/icmp.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int kLargestPacket = 65536;

void enable(int socket, int level, int option)
{
    const int on = 1;
    ::setsockopt(socket, level, option, &on, sizeof on);
}

void prepare(int socket, IcmpSocketKind kind)
{
    enable(socket, SOL_SOCKET, SO_TIMESTAMPNS);
    if (kind == IcmpSocketKind::Datagram) {
        // Without IP_RECVERR every unreachable host would look like a time-out.
        enable(socket, SOL_IP, IP_RECVERR);
        enable(socket, SOL_IP, IP_RECVTTL);
        enable(socket, SOL_IP, IP_RECVTOS);
        return;
    }
    // A raw socket sees every ICMP message of the host; keep only the answers.
    icmp_filter filter{};
    filter.data = ~((1u << ICMP_ECHOREPLY) | (1u << ICMP_DEST_UNREACH) | (1u << ICMP_SOURCE_QUENCH)
                    | (1u << ICMP_TIME_EXCEEDED) | (1u << ICMP_PARAMETERPROB));
    ::setsockopt(socket, SOL_RAW, ICMP_FILTER, &filter, sizeof filter);
}

// A socket error that no read picked up would wake every wait at once.
void clearPendingError(int socket)
{
    int error = 0;
    socklen_t length = sizeof error;
    ::getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &length);
}

// One message taken off the socket without waiting.
struct Received : ReceivedDatagram {
    char bytes[kLargestPacket];

    Received(int socket, int flags) : ReceivedDatagram(socket, bytes, sizeof bytes, flags) {}
};

// An error that a datagram socket queued about one of its requests.
IcmpRead readErrorQueue(int socket, IcmpArrival &arrival)
{
    Received received(socket, MSG_ERRQUEUE);
    if (received.size < 0)
        return IcmpRead::Empty;
    // The queue hands back the request that the error is about.
    const QByteArrayView request = received.data();
    if (request.size() < kIcmpHeaderSize)
        return IcmpRead::Other;
    msghdr &message = received.message;
    for (cmsghdr *header = CMSG_FIRSTHDR(&message); header; header = CMSG_NXTHDR(&message, header)) {
        if (header->cmsg_level != SOL_IP || header->cmsg_type != IP_RECVERR)
            continue;
        const auto *error = reinterpret_cast<const sock_extended_err *>(CMSG_DATA(header));
        IcmpAnswer answer;
        if (error->ee_origin == SO_EE_ORIGIN_ICMP) {
            const std::optional<qint32> status = statusForIcmpError(error->ee_type, error->ee_code);
            if (!status)
                return IcmpRead::Other;
            answer.status = *status;
        } else {
            answer.status = statusForSendError(int(error->ee_errno));
        }
        const auto *offender = reinterpret_cast<const sockaddr_in *>(SO_EE_OFFENDER(error));
        if (offender->sin_family == AF_INET)
            answer.from = offender->sin_addr.s_addr;
        // The error's message names the request's destination.
        arrival.keyed = {quint16((quint8(request[4]) << 8) | quint8(request[5])), *echoSequence(request),
                         received.from.sin_addr.s_addr, answer};
        arrival.at = received.arrival();
        return IcmpRead::Answer;
    }
    return IcmpRead::Other;
}

IcmpRead readPacket(int socket, IcmpSocketKind kind, IcmpArrival &arrival)
{
    Received received(socket, 0);
    if (received.size < 0)
        return IcmpRead::Empty;
    const QByteArrayView bytes = received.data();
    std::optional<KeyedAnswer> keyed = kind == IcmpSocketKind::Raw ? readRawPacket(bytes) : readDatagramReply(bytes);
    if (!keyed)
        return IcmpRead::Other;
    msghdr &message = received.message;
    if (kind == IcmpSocketKind::Datagram) {
        keyed->answer.from = received.from.sin_addr.s_addr;
        keyed->destination = received.from.sin_addr.s_addr;
        for (cmsghdr *header = CMSG_FIRSTHDR(&message); header; header = CMSG_NXTHDR(&message, header)) {
            if (header->cmsg_level != SOL_IP)
                continue;
            if (header->cmsg_type == IP_TTL)
                keyed->answer.ttl = quint8(*reinterpret_cast<const int *>(CMSG_DATA(header)));
            else if (header->cmsg_type == IP_TOS)
                keyed->answer.tos = *reinterpret_cast<const quint8 *>(CMSG_DATA(header));
        }
    }
    arrival.keyed = *keyed;
    arrival.at = received.arrival();
    return IcmpRead::Answer;
}

} // namespace

int openIcmpSocket(IcmpSocketKind kind)
{
    const int type = kind == IcmpSocketKind::Datagram ? SOCK_DGRAM : SOCK_RAW;
    const int socket = ::socket(AF_INET, type | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (socket >= 0)
        prepare(socket, kind);
    return socket;
}

bool sendEchoRequest(int socket, quint32 address, quint16 identifier, quint16 sequence, QByteArrayView payload)
{
    const QByteArray request = echoRequest(identifier, sequence, payload);
    sockaddr_in destination{};
    destination.sin_family = AF_INET;
    destination.sin_addr.s_addr = address;
    // An ICMP error about another echo leaves the socket with a pending error
    // (its details wait in the error queue for that echo), and the next send
    // fails with it once, which clears it. A failure of this send's own comes
    // back on every try.
    // The send never waits: echoes held for a neighbour that does not answer
    // fill the socket's buffer, and a full buffer loses this echo as the
    // network would, to time out, rather than holding the window up.
    constexpr int kTries = 4;
    for (int tried = 0; tried < kTries; ++tried) {
        if (::sendto(socket, request.constData(), size_t(request.size()), MSG_DONTWAIT,
                     reinterpret_cast<const sockaddr *>(&destination), sizeof destination)
            >= 0)
            return true;
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            return true;
    }
    return false;
}

IcmpRead readIcmpMessage(int socket, IcmpSocketKind kind, bool errorQueue, IcmpArrival &arrival)
{
    if (!errorQueue)
        return readPacket(socket, kind, arrival);
    // A raw socket reads its errors as packets too; only a datagram socket queues them.
    const IcmpRead read = kind == IcmpSocketKind::Datagram ? readErrorQueue(socket, arrival) : IcmpRead::Empty;
    if (read == IcmpRead::Empty)
        clearPendingError(socket);
    return read;
}

bool answers(const KeyedAnswer &keyed, IcmpSocketKind kind, quint32 destination, quint16 identifier,
             quint16 sequence)
{
    return keyed.sequence == sequence && keyed.destination == destination
           && (kind == IcmpSocketKind::Datagram || keyed.identifier == identifier);
}

EchoOutcome outcomeOf(const IcmpArrival &arrival, EchoClock::time_point sent)
{
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(arrival.at - sent).count();
    const IcmpAnswer &answer = arrival.keyed.answer;
    return {answer.status, qint32(qMax<qint64>(elapsed, 0)), answer.status == EchoStatus::Success, answer};
}
