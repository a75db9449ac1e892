/*
 * Reads one datagram in the constructor and turns the kernel's real-time stamp into a steady-clock
 * time. The message header points into the object's own members, so a copy would still point at
 * the original's.
 */
#include "base/receiveddatagram.h"

#include <ctime>

msghdr messageOf(sockaddr_in &peer, iovec &buffer, char *control, size_t controlSize)
{
    msghdr message{};
    message.msg_name = &peer;
    message.msg_namelen = sizeof peer;
    message.msg_iov = &buffer;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = controlSize;
    return message;
}

ReceivedDatagram::ReceivedDatagram(int socket, char *buffer, size_t capacity, int flags)
    : io{buffer, capacity}, message(messageOf(from, io, control, sizeof control))
{
    size = ::recvmsg(socket, &message, flags | MSG_DONTWAIT);
}

EchoClock::time_point steadyTimeOf(const timespec &realTime)
{
    // Both clocks are read together, so the stamp's age on the real-time clock can be taken off
    // the steady one.
    const EchoClock::time_point now = EchoClock::now();
    timespec realNow{};
    ::clock_gettime(CLOCK_REALTIME, &realNow);
    // The nanosecond part may be negative: 5.1 s less 4.9 s is 1 s less 800 ms, 200 ms.
    const auto ago = std::chrono::seconds(realNow.tv_sec - realTime.tv_sec)
                     + std::chrono::nanoseconds(realNow.tv_nsec - realTime.tv_nsec);
    return ago > EchoClock::duration::zero() ? now - std::chrono::duration_cast<EchoClock::duration>(ago) : now;
}

EchoClock::time_point ReceivedDatagram::arrival() const
{
    for (const cmsghdr *header = CMSG_FIRSTHDR(&message); header;
         header = CMSG_NXTHDR(const_cast<msghdr *>(&message), const_cast<cmsghdr *>(header))) {
        if (header->cmsg_level == SOL_SOCKET && header->cmsg_type == SCM_TIMESTAMPNS)
            return steadyTimeOf(*reinterpret_cast<const timespec *>(CMSG_DATA(header)));
    }
    return EchoClock::now();
}
