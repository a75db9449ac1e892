/*
 * Keeps one non-blocking IPv4 datagram socket and ties it to the event loop. open() has to succeed
 * before sendTo() or receive(), which use the descriptor unchecked. From then on a notifier emits
 * readable() while datagrams wait, and the owner answers it by calling receive(). Each receive()
 * is given the same buffer, sized once in the constructor.
 */
#include "base/udpsocket.h"

#include "base/receivebuffer.h"
#include "base/receiveddatagram.h"

#include <QSocketNotifier>

#include <unistd.h>

UdpSocket::UdpSocket(qsizetype largestDatagram, Broadcasts broadcasts, QObject *parent)
    : QObject(parent), m_broadcasts(broadcasts)
{
    m_buffer.resize(largestDatagram + 1); // one byte more tells an oversized datagram
}

UdpSocket::~UdpSocket()
{
    if (m_socket >= 0)
        ::close(m_socket);
}

bool UdpSocket::open()
{
    if (m_socket >= 0)
        return true;
    const int udp = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (udp < 0)
        return false;
    sockaddr_in any{};
    any.sin_family = AF_INET;
    if (::bind(udp, reinterpret_cast<const sockaddr *>(&any), sizeof any) != 0) {
        ::close(udp);
        return false;
    }
    const int on = 1;
    if (m_broadcasts == Broadcasts::Allowed)
        ::setsockopt(udp, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    ::setsockopt(udp, SOL_SOCKET, SO_TIMESTAMPNS, &on, sizeof on);
    raiseReceiveBuffer(udp);
    // Kept only once bound, so a failed open leaves -1 here and open() may be called again.
    m_socket = udp;
    const auto *notifier = new QSocketNotifier(m_socket, QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &UdpSocket::readable);
    return true;
}

void UdpSocket::sendTo(quint32 address, quint16 port, QByteArrayView datagram)
{
    sockaddr_in to{};
    // Both values go in as they come: swapping bytes here would undo the caller's network order.
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = address;
    to.sin_port = port;
    (void)::sendto(m_socket, datagram.data(), size_t(datagram.size()), 0, reinterpret_cast<const sockaddr *>(&to),
                   sizeof to);
}

ReceivedDatagram UdpSocket::receive()
{
    return ReceivedDatagram(m_socket, m_buffer.data(), size_t(m_buffer.size()));
}
