#include "support/responder.h"

#include "support/packets.h"

#include <algorithm>
#include <ctime>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

QString dotted(const QByteArray &packet, int offset)
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg(quint8(packet[offset]))
        .arg(quint8(packet[offset + 1]))
        .arg(quint8(packet[offset + 2]))
        .arg(quint8(packet[offset + 3]));
}

// The kernel's receive time of a message, carried over to the steady clock.
std::chrono::steady_clock::time_point receivedAt(msghdr &message)
{
    const auto now = std::chrono::steady_clock::now();
    for (cmsghdr *header = CMSG_FIRSTHDR(&message); header; header = CMSG_NXTHDR(&message, header)) {
        if (header->cmsg_level != SOL_SOCKET || header->cmsg_type != SCM_TIMESTAMPNS)
            continue;
        const auto *stamp = reinterpret_cast<const timespec *>(CMSG_DATA(header));
        timespec realNow{};
        ::clock_gettime(CLOCK_REALTIME, &realNow);
        const auto ago = std::chrono::seconds(realNow.tv_sec - stamp->tv_sec)
                         + std::chrono::nanoseconds(realNow.tv_nsec - stamp->tv_nsec);
        if (ago > std::chrono::nanoseconds(0))
            return now - std::chrono::duration_cast<std::chrono::steady_clock::duration>(ago);
    }
    return now;
}

} // namespace

Responder::Responder(QHash<QString, Behaviour> behaviours) : m_behaviours(std::move(behaviours))
{
    m_socket = ::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (m_socket < 0)
        return;
    const int on = 1;
    ::setsockopt(m_socket, IPPROTO_IP, IP_HDRINCL, &on, sizeof on);
    // Delays count from the kernel's receive time, however late the thread reads.
    ::setsockopt(m_socket, SOL_SOCKET, SO_TIMESTAMPNS, &on, sizeof on);
    m_thread = std::thread([this] { run(); });
}

Responder::~Responder()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    if (m_socket >= 0)
        ::close(m_socket);
}

void Responder::run()
{
    std::vector<char> buffer(65536);
    while (!m_stop) {
        // Wake when the next answer is due, to the microsecond, and at least every 20 ms to see the stop.
        auto wait = std::chrono::nanoseconds(std::chrono::milliseconds(20));
        if (!m_queue.empty())
            wait = std::clamp<std::chrono::nanoseconds>(m_queue.begin()->first - Clock::now(),
                                                         std::chrono::nanoseconds(0), wait);
        const timespec timeout{time_t(wait.count() / 1000000000), long(wait.count() % 1000000000)};
        pollfd watch{m_socket, POLLIN, 0};
        if (::ppoll(&watch, 1, &timeout, nullptr) > 0) {
            for (;;) {
                char control[256];
                iovec io{buffer.data(), buffer.size()};
                msghdr message{};
                message.msg_iov = &io;
                message.msg_iovlen = 1;
                message.msg_control = control;
                message.msg_controllen = sizeof control;
                const ssize_t size = ::recvmsg(m_socket, &message, MSG_DONTWAIT);
                if (size < 0)
                    break;
                if (size >= 28)
                    answer(QByteArray(buffer.data(), int(size)), receivedAt(message));
            }
        }
        sendDue();
    }
}

void Responder::sendDue()
{
    const Clock::time_point now = Clock::now();
    while (!m_queue.empty() && m_queue.begin()->first <= now) {
        send(m_queue.begin()->second.packet, m_queue.begin()->second.to);
        m_queue.erase(m_queue.begin());
    }
}

void Responder::answer(const QByteArray &request, Clock::time_point received)
{
    const int headerLength = (quint8(request[0]) & 0x0F) * 4;
    if (request.size() < headerLength + 8 || quint8(request[headerLength]) != IcmpType::EchoRequest)
        return;
    const QString to = dotted(request, 16);
    const QString from = dotted(request, 12);
    if (!m_behaviours.contains(to))
        return;
    const Behaviour behaviour = m_behaviours.value(to);
    const Clock::time_point due = received + std::chrono::milliseconds(behaviour.delayMs);
    const auto later = [&](const QByteArray &packet, quint32 destination, std::chrono::milliseconds after) {
        m_queue.emplace(due + after, Outgoing{packet, destination});
    };
    const QByteArray icmp = request.mid(headerLength);
    const quint16 identifier = quint16((quint8(icmp[4]) << 8) | quint8(icmp[5]));
    const quint16 sequence = quint16((quint8(icmp[6]) << 8) | quint8(icmp[7]));
    const quint32 back = quint32(*AddressToLong(from));
    switch (behaviour.kind) {
    case Behaviour::Reply: {
        const QByteArray data = behaviour.replyData < 0 ? icmp.mid(8) : QByteArray(behaviour.replyData, 'r');
        QByteArray reply = echoReplyMessage(identifier, sequence, data);
        if (behaviour.badChecksum)
            reply[3] = char(reply[3] ^ 0x01);
        later(ipPacket(to, from, reply), back, {});
        break;
    }
    case Behaviour::Error:
        later(ipPacket(behaviour.from, from, icmpError(behaviour.type, behaviour.code, request)), back, {});
        break;
    case Behaviour::Strangers:
        // Replies that are not to this request: another sequence, another identifier.
        for (int i = 1; i <= 20; ++i) {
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
    ::sendto(m_socket, packet.constData(), size_t(packet.size()), 0,
             reinterpret_cast<const sockaddr *>(&destination), sizeof destination);
}
