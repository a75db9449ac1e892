#include "support/udpgameresponder.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

UdpGameResponder::UdpGameResponder(quint16 port, QHash<quint32, int> delays)
    : m_delays(std::move(delays)),
      m_reply(QByteArray("\xff\xff\xff\xffstatusResponse\n", 19)
              + "\\sv_hostname\\^1bench ^7server\\mapname\\oa_dm1\\sv_maxclients\\16\\g_gametype\\0\n"
                "3 40 \"^2grunt\"\n1 60 \"major\"\n")
{
    m_socket = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (m_socket < 0)
        return;
    const int on = 1;
    ::setsockopt(m_socket, IPPROTO_IP, IP_PKTINFO, &on, sizeof on);
    const int buffer = 4 << 20;
    ::setsockopt(m_socket, SOL_SOCKET, SO_RCVBUF, &buffer, sizeof buffer);
    sockaddr_in any{};
    any.sin_family = AF_INET;
    any.sin_port = htons(port);
    if (::bind(m_socket, reinterpret_cast<const sockaddr *>(&any), sizeof any) != 0) {
        ::close(m_socket);
        m_socket = -1;
        return;
    }
    m_thread = std::thread([this] { run(); });
}

UdpGameResponder::~UdpGameResponder()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    if (m_socket >= 0)
        ::close(m_socket);
}

void UdpGameResponder::run()
{
    char buffer[2048];
    while (!m_stop) {
        auto wait = std::chrono::nanoseconds(std::chrono::milliseconds(20));
        if (!m_queue.empty())
            wait = std::clamp<std::chrono::nanoseconds>(m_queue.begin()->first - Clock::now(),
                                                         std::chrono::nanoseconds(0), wait);
        const timespec timeout{time_t(wait.count() / 1000000000), long(wait.count() % 1000000000)};
        pollfd watch{m_socket, POLLIN, 0};
        if (::ppoll(&watch, 1, &timeout, nullptr) > 0) {
            for (;;) {
                sockaddr_in client{};
                char control[128];
                iovec io{buffer, sizeof buffer};
                msghdr message{};
                message.msg_name = &client;
                message.msg_namelen = sizeof client;
                message.msg_iov = &io;
                message.msg_iovlen = 1;
                message.msg_control = control;
                message.msg_controllen = sizeof control;
                const ssize_t size = ::recvmsg(m_socket, &message, MSG_DONTWAIT);
                if (size < 0)
                    break;
                quint32 to = 0;
                for (cmsghdr *header = CMSG_FIRSTHDR(&message); header; header = CMSG_NXTHDR(&message, header)) {
                    if (header->cmsg_level == IPPROTO_IP && header->cmsg_type == IP_PKTINFO)
                        to = reinterpret_cast<const in_pktinfo *>(CMSG_DATA(header))->ipi_addr.s_addr;
                }
                const int delay = m_delays.value(to, -1);
                if (delay < 0 || QByteArrayView(buffer, size).indexOf("getstatus") < 0)
                    continue;
                m_queue.emplace(Clock::now() + std::chrono::milliseconds(delay),
                                Outgoing{to, client.sin_addr.s_addr, client.sin_port});
            }
        }
        sendDue();
    }
}

void UdpGameResponder::sendDue()
{
    const Clock::time_point now = Clock::now();
    while (!m_queue.empty() && m_queue.begin()->first <= now) {
        const Outgoing &out = m_queue.begin()->second;
        sockaddr_in client{};
        client.sin_family = AF_INET;
        client.sin_addr.s_addr = out.to;
        client.sin_port = out.toPort;
        // From the address the query went to, as a server of its own would answer.
        char control[CMSG_SPACE(sizeof(in_pktinfo))] = {};
        iovec io{m_reply.data(), size_t(m_reply.size())};
        msghdr message{};
        message.msg_name = &client;
        message.msg_namelen = sizeof client;
        message.msg_iov = &io;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        cmsghdr *header = CMSG_FIRSTHDR(&message);
        header->cmsg_level = IPPROTO_IP;
        header->cmsg_type = IP_PKTINFO;
        header->cmsg_len = CMSG_LEN(sizeof(in_pktinfo));
        in_pktinfo info{};
        info.ipi_spec_dst.s_addr = out.from;
        std::memcpy(CMSG_DATA(header), &info, sizeof info);
        ::sendmsg(m_socket, &message, 0);
        m_queue.erase(m_queue.begin());
    }
}
