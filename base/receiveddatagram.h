#pragma once

#include <QByteArrayView>

#include <chrono>

#include <netinet/in.h>
#include <sys/socket.h>

using EchoClock = std::chrono::steady_clock;

struct timespec;

// A time stamp of the real-time clock (the kernel's receive stamp) carried
// over to the steady clock; now for one in the future (a clock set back).
EchoClock::time_point steadyTimeOf(const timespec &realTime);

// A message of one buffer to or from peer, with room for control messages.
msghdr messageOf(sockaddr_in &peer, iovec &buffer, char *control, size_t controlSize);

// One datagram taken off a socket without waiting, into the caller's buffer,
// with its sender and its control messages.
struct ReceivedDatagram {
    sockaddr_in from{};
    alignas(cmsghdr) char control[512];
    iovec io;
    msghdr message{};
    ssize_t size = -1; // negative when there was none

    ReceivedDatagram(int socket, char *buffer, size_t capacity, int flags = 0);
    ReceivedDatagram(const ReceivedDatagram &) = delete;
    ReceivedDatagram &operator=(const ReceivedDatagram &) = delete;

    QByteArrayView data() const { return {static_cast<const char *>(io.iov_base), size}; }
    // When it arrived: the kernel's stamp where the socket gives one
    // (SO_TIMESTAMPNS), or the moment of the read.
    EchoClock::time_point arrival() const;
};
