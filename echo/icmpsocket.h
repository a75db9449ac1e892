#pragma once

#include "base/receiveddatagram.h"
#include "echo/icmppacket.h"

#include <chrono>

// The Linux side of the echo. An unprivileged ICMP datagram ("ping") socket
// needs the user's group in net.ipv4.ping_group_range; a raw socket needs
// CAP_NET_RAW.

enum class IcmpSocketKind { Datagram, Raw };

// An ICMP socket of that kind, set up for echoes, or -1 with errno set.
int openIcmpSocket(IcmpSocketKind kind);

// Sends an echo request with the payload to address (network order), without
// waiting: where the socket's buffer is full the echo is lost, as on the
// network, and true all the same. False with errno set. A datagram socket
// puts its own identifier in.
bool sendEchoRequest(int socket, quint32 address, quint16 identifier, quint16 sequence, QByteArrayView payload);

// An answer taken off a socket, and when it arrived: the kernel's receive time
// where the socket gives one, so a busy event loop does not lengthen it.
struct IcmpArrival {
    KeyedAnswer keyed;
    EchoClock::time_point at;
};

enum class IcmpRead { Empty, Other, Answer };

// Takes one message off the socket without waiting: from its error queue
// (where a datagram socket queues the ICMP errors about its requests), or a
// packet. Empty when there is none; Other for one that answers no echo request.
IcmpRead readIcmpMessage(int socket, IcmpSocketKind kind, bool errorQueue, IcmpArrival &arrival);

// Whether an answer is the one to the request to destination (network order)
// with this identifier and sequence; the kernel has matched a datagram
// socket's identifier already. Many requests out at once share sequences
// with strangers' replies, so the destination must match too.
bool answers(const KeyedAnswer &keyed, IcmpSocketKind kind, quint32 destination, quint16 identifier,
             quint16 sequence);

struct EchoOutcome {
    qint32 status = 0;
    qint32 roundTripTime = 0; // whole milliseconds from just before the send
    bool isReply = false;     // an echo reply, as opposed to an error or nothing
    IcmpAnswer answer;
};

// The outcome of an answer to a request sent at sent.
EchoOutcome outcomeOf(const IcmpArrival &arrival, EchoClock::time_point sent);

