/*
 * Answers echo requests on a raw ICMP socket as scripted for each destination address.
 * readRequests() drains the socket and takes the kernel's receive time for each packet; answer()
 * checks the packet, builds complete IP packets and hands them to the base class with a due time;
 * send() puts them on the socket when due. Since answers are queued rather than waited for, a long
 * delay for one address does not hold up the others.
 */
#include "support/responder.h"

#include "echo/icmpsocket.h"
#include "support/packets.h"

#include <algorithm>
#include <ctime>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

// The casts matter where char is signed: the byte 198 would otherwise print as -58.
QString dotted(const QByteArray &packet, int offset)
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg(quint8(packet[offset]))
        .arg(quint8(packet[offset + 1]))
        .arg(quint8(packet[offset + 2]))
        .arg(quint8(packet[offset + 3]));
}

} // namespace

Responder::Responder(QHash<QString, Behaviour> behaviours) : m_behaviours(std::move(behaviours))
{
    const int raw = ::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (raw >= 0) {
        // IP_HDRINCL means that packets sent here carry their own IP header, so an answer can come
        // from any test address or router.
        const int on = 1;
        ::setsockopt(raw, IPPROTO_IP, IP_HDRINCL, &on, sizeof on);
        ::setsockopt(raw, SOL_SOCKET, SO_TIMESTAMPNS, &on, sizeof on);
        // Ping all's burst of requests waits here rather than being dropped.
        const int buffer = 32 * 1024 * 1024;
        ::setsockopt(raw, SOL_SOCKET, SO_RCVBUFFORCE, &buffer, sizeof buffer);
        ::setsockopt(raw, SOL_SOCKET, SO_SNDBUFFORCE, &buffer, sizeof buffer);
    }
    start(raw);
}

Responder::~Responder()
{
    // Stopped here and not left to the base destructor, by which time m_behaviours and the
    // overrides of this class are gone.
    stop();
}

void Responder::readRequests()
{
    std::vector<char> buffer(65536);
    for (;;) {
        // Set up anew on each pass, because recvmsg overwrites msg_controllen with the length it
        // filled.
        char control[256];
        iovec io{buffer.data(), buffer.size()};
        msghdr message{};
        message.msg_iov = &io;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        // MSG_DONTWAIT makes an empty queue return -1, which ends the loop.
        const ssize_t size = ::recvmsg(socket(), &message, MSG_DONTWAIT);
        if (size < 0)
            return;
        // A fallback, replaced below when the packet carries a kernel timestamp.
        Clock::time_point received = Clock::now();
        for (cmsghdr *header = CMSG_FIRSTHDR(&message); header; header = CMSG_NXTHDR(&message, header)) {
            if (header->cmsg_level == SOL_SOCKET && header->cmsg_type == SCM_TIMESTAMPNS)
                received = steadyTimeOf(*reinterpret_cast<const timespec *>(CMSG_DATA(header)));
        }
        // 28 bytes are the shortest IP header, 20, plus the 8 of an ICMP echo header.
        if (size >= 28)
            answer(QByteArray(buffer.data(), int(size)), received);
    }
}

void Responder::answer(const QByteArray &request, Clock::time_point received)
{
    // The low four bits count 32-bit words: 0x45 gives 20 bytes, 0x46 gives 24 and so needs a
    // packet of at least 32.
    const int headerLength = (quint8(request[0]) & 0x0F) * 4;
    // The raw socket also receives other ICMP messages, such as replies; only echo requests go on.
    if (request.size() < headerLength + 8 || quint8(request[headerLength]) != IcmpType::EchoRequest)
        return;
    const QString to = dotted(request, 16);
    const QString from = dotted(request, 12);
    if (!m_behaviours.contains(to))
        return;
    const Behaviour behaviour = m_behaviours.value(to);
    // Time spent in the queue counts: a 100 ms delay on a request read 30 ms late leaves 70 ms.
    const Clock::time_point due = received + std::chrono::milliseconds(behaviour.delayMs);
    // The inner lambda copies the packet and destination, since it runs after answer() has
    // returned.
    const auto later = [&](const QByteArray &packet, quint32 destination, std::chrono::milliseconds after) {
        AnswerThread::later(due + after, [this, packet, destination] { send(packet, destination); });
    };
    const QByteArray icmp = request.mid(headerLength);
    const quint16 identifier = quint16((quint8(icmp[4]) << 8) | quint8(icmp[5]));
    const quint16 sequence = quint16((quint8(icmp[6]) << 8) | quint8(icmp[7]));
    const quint32 back = quint32(*AddressToLong(from));
    switch (behaviour.kind) {
    case Behaviour::Reply: {
        const QByteArray data = behaviour.replyData < 0 ? icmp.mid(8) : QByteArray(behaviour.replyData, 'r');
        QByteArray reply = echoReplyMessage(identifier, sequence, data);
        // Flipped after the checksum was computed, so the checksum is the only thing wrong with
        // the reply.
        if (behaviour.badChecksum)
            reply[3] = char(reply[3] ^ 0x01);
        later(ipPacket(to, from, reply), back, {});
        break;
    }
    case Behaviour::Error:
        // The error quotes the request's IP header and next 8 bytes, which hold the identifier and
        // sequence the sender needs to match it.
        later(ipPacket(behaviour.from, from, icmpError(behaviour.type, behaviour.code, request)), back, {});
        break;
    case Behaviour::Strangers:
        // Replies that are not to this request: another sequence, another identifier.
        for (int i = 1; i <= 20; ++i) {
            // Pairs go out from 0 to 95 ms after the due time, 40 packets in all, and none has
            // both numbers right.
            const std::chrono::milliseconds after(5 * (i - 1));
            later(ipPacket(to, from, echoReplyMessage(identifier, quint16(sequence + i), "stranger")), back, after);
            later(ipPacket(to, from, echoReplyMessage(quint16(identifier + i), sequence, "stranger")), back, after);
        }
        break;
    case Behaviour::Silent:
        break;
    }
}

void Responder::send(const QByteArray &packet, quint32 to)
{
    sockaddr_in destination{};
    destination.sin_family = AF_INET;
    destination.sin_addr.s_addr = to;
    ::sendto(socket(), packet.constData(), size_t(packet.size()), 0,
             reinterpret_cast<const sockaddr *>(&destination), sizeof destination);
}
