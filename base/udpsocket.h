#pragma once

#include <QByteArray>
#include <QObject>

struct ReceivedDatagram;

// A plain IPv4 UDP socket on the event loop, bound to any address and a port
// of the kernel's choosing when first opened: a large receive buffer, and
// each datagram stamped with its arrival by the kernel. Broadcasts only where
// allowed: the kernel refuses to send to a broadcast address from any other.
// Qt Network's socket would take a buffer of the largest size for every
// datagram read, and its library at every start.
class UdpSocket : public QObject
{
    Q_OBJECT
public:
    enum class Broadcasts { Refused, Allowed };

    // Datagrams longer than this are read cut one byte past it.
    UdpSocket(qsizetype largestDatagram, Broadcasts broadcasts, QObject *parent = nullptr);
    ~UdpSocket() override;

    // Opens the socket unless it is open; false when none can be had.
    bool open();
    // Sends to an address and port in network order; a send that fails is
    // as a datagram lost.
    void sendTo(quint32 address, quint16 port, QByteArrayView datagram);
    // Takes the next datagram waiting, without blocking; its size is
    // negative when none waits.
    ReceivedDatagram receive();

signals:
    void readable();

private:
    Broadcasts m_broadcasts;
    int m_socket = -1;
    QByteArray m_buffer;
};
