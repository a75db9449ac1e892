#pragma once

#include "ping/icmppacket.h"

#include <chrono>

// The Linux side of the echo. An unprivileged ICMP datagram ("ping") socket
// needs the user's group in net.ipv4.ping_group_range; a raw socket needs
// CAP_NET_RAW.

enum class IcmpSocketKind { Datagram, Raw };

// An ICMP socket of that kind, or -1 with errno set.
int openIcmpSocket(IcmpSocketKind kind);

struct EchoOutcome {
    qint32 status = 0;
    qint32 roundTripTime = 0; // whole milliseconds from just before the send
    bool isReply = false;     // an echo reply, as opposed to an error or nothing
    IcmpAnswer answer;
};

// Sends one echo request with the payload to address (network order) on an
// open socket and waits until timeout after the send for the answer. Packets
// that are not ours never extend the wait.
EchoOutcome exchangeEcho(int socket, IcmpSocketKind kind, quint32 address, QByteArrayView payload,
                         std::chrono::milliseconds timeout);
