/*
 * Stands in for many game servers with one UDP socket bound to every local address. readRequests()
 * takes the address a query was sent to from the datagram's control data, finds that address's
 * delay, and hands the reply to later(). send() then names the same address as the source, so the
 * client sees an answer from the server it asked. Addresses and ports stay in network order
 * throughout.
 */
#include "support/udpgameresponder.h"

#include "base/receiveddatagram.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

UdpGameResponder::UdpGameResponder(quint16 port, QHash<quint32, int> delays, QByteArray statusReply)
    : m_delays(std::move(delays)),
      m_status(!statusReply.isEmpty()
                   ? std::move(statusReply)
                   : QByteArray("\xff\xff\xff\xffstatusResponse\n", 19)
                         + "\\sv_hostname\\^1bench ^7server\\mapname\\oa_dm1\\sv_maxclients\\16\\g_gametype\\0\n"
                           "3 40 \"^2grunt\"\n1 60 \"major\"\n"),
      m_info(QByteArray("\xff\xff\xff\xffinfoResponse\n", 17)
             + "\\hostname\\^1bench ^7server\\mapname\\oa_dm1\\sv_maxclients\\16\\clients\\2\\gametype\\0")
{
    int udp = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (udp >= 0) {
        // Makes the kernel attach the destination address to each datagram; without it,
        // readRequests() could not tell which server was asked.
        const int on = 1;
        ::setsockopt(udp, IPPROTO_IP, IP_PKTINFO, &on, sizeof on);
        // 4 << 20 is 4194304 bytes, room for a burst of queries to wait in; the kernel may grant
        // less.
        const int buffer = 4 << 20;
        ::setsockopt(udp, SOL_SOCKET, SO_RCVBUF, &buffer, sizeof buffer);
        sockaddr_in any{};
        // sin_addr stays zero, which is the any-address, so the socket receives for all local
        // addresses.
        any.sin_family = AF_INET;
        any.sin_port = htons(port);
        if (::bind(udp, reinterpret_cast<const sockaddr *>(&any), sizeof any) != 0) {
            ::close(udp);
            udp = -1;
        }
    }
    // udp is -1 here if the socket could not be made or bound.
    start(udp);
}

UdpGameResponder::~UdpGameResponder()
{
    // Stopped here, before the members are destroyed, since readRequests() and the delayed replies
    // use them.
    stop();
}

void UdpGameResponder::readRequests()
{
    char buffer[2048];
    for (;;) {
        const ReceivedDatagram received(socket(), buffer, sizeof buffer);
        if (received.size < 0)
            return;
        const sockaddr_in &client = received.from;
        quint32 to = 0;
        for (const cmsghdr *header = CMSG_FIRSTHDR(&received.message); header;
             header = CMSG_NXTHDR(const_cast<msghdr *>(&received.message), const_cast<cmsghdr *>(header))) {
            if (header->cmsg_level == IPPROTO_IP && header->cmsg_type == IP_PKTINFO)
                to = reinterpret_cast<const in_pktinfo *>(CMSG_DATA(header))->ipi_addr.s_addr;
        }
        // An address not in the table gets -1, the same as one listed as silent; a delay of 0 is
        // still answered.
        const int delay = m_delays.value(to, -1);
        const QByteArrayView request = received.data();
        // The words are looked for anywhere in the request; one with neither gives an empty reply
        // and is dropped below.
        const QByteArray reply = request.indexOf("getstatus") >= 0 ? m_status
                                 : request.indexOf("getinfo") >= 0  ? m_info
                                                                     : QByteArray();
        if (delay < 0 || reply.isEmpty())
            continue;
        const quint32 clientAddress = client.sin_addr.s_addr;
        const quint16 clientPort = client.sin_port;
        // The values are captured by copy, because the buffer and the received datagram are reused
        // or gone when the reply is due.
        later(Clock::now() + std::chrono::milliseconds(delay),
              [this, reply, to, clientAddress, clientPort] { send(reply, to, clientAddress, clientPort); });
    }
}

void UdpGameResponder::send(const QByteArray &reply, quint32 from, quint32 to, quint16 toPort)
{
    sockaddr_in client{};
    client.sin_family = AF_INET;
    client.sin_addr.s_addr = to;
    client.sin_port = toPort;
    // From the address the query went to, as a server of its own would answer.
    char control[CMSG_SPACE(sizeof(in_pktinfo))] = {};
    // iovec has no const form, hence the cast; sendmsg only reads these bytes.
    iovec io{const_cast<char *>(reply.constData()), size_t(reply.size())};
    msghdr message = messageOf(client, io, control, sizeof control);
    cmsghdr *header = CMSG_FIRSTHDR(&message);
    header->cmsg_level = IPPROTO_IP;
    header->cmsg_type = IP_PKTINFO;
    header->cmsg_len = CMSG_LEN(sizeof(in_pktinfo));
    in_pktinfo info{};
    // When sending, ipi_spec_dst sets the source address. The interface index stays 0, which
    // leaves the choice of interface to routing.
    info.ipi_spec_dst.s_addr = from;
    std::memcpy(CMSG_DATA(header), &info, sizeof info);
    ::sendmsg(socket(), &message, 0);
}
