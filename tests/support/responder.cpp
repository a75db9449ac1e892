#include "support/responder.h"

#include "support/packets.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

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
    m_socket = ::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (m_socket < 0)
        return;
    const int on = 1;
    ::setsockopt(m_socket, IPPROTO_IP, IP_HDRINCL, &on, sizeof on);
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
    char buffer[65536];
    while (!m_stop) {
        pollfd watch{m_socket, POLLIN, 0};
        if (::poll(&watch, 1, 20) <= 0)
            continue;
        const ssize_t size = ::recv(m_socket, buffer, sizeof buffer, 0);
        if (size >= 28)
            answer(QByteArray(buffer, int(size)));
    }
}

void Responder::answer(const QByteArray &request)
{
    const int headerLength = (quint8(request[0]) & 0x0F) * 4;
    if (request.size() < headerLength + 8 || quint8(request[headerLength]) != IcmpType::EchoRequest)
        return;
    const QString to = dotted(request, 16);
    const QString from = dotted(request, 12);
    if (!m_behaviours.contains(to))
        return;
    const Behaviour behaviour = m_behaviours.value(to);
    if (behaviour.delayMs > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(behaviour.delayMs));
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
        send(ipPacket(to, from, reply), back);
        break;
    }
    case Behaviour::Error:
        send(ipPacket(behaviour.from, from, icmpError(behaviour.type, behaviour.code, request)), back);
        break;
    case Behaviour::Strangers:
        // Replies that are not to this request: another sequence, another identifier.
        for (int i = 1; i <= 20; ++i) {
            send(ipPacket(to, from, echoReplyMessage(identifier, quint16(sequence + i), "stranger")), back);
            send(ipPacket(to, from, echoReplyMessage(quint16(identifier + i), sequence, "stranger")), back);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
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
