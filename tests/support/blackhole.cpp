/*
 * Opens a tun interface, routes the range to it and lets the AnswerThread loop empty it. If any
 * step fails, no thread starts and isRunning() stays false.
 */
#include "support/blackhole.h"

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <linux/if_tun.h>
#include <net/if.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

constexpr char kInterface[] = "blackhole";

int openTun()
{
    const int tun = ::open("/dev/net/tun", O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (tun < 0)
        return -1;
    ifreq request{};
    request.ifr_flags = IFF_TUN | IFF_NO_PI;
    // The request is zeroed and the last byte is left alone, so the name stays terminated.
    std::strncpy(request.ifr_name, kInterface, IFNAMSIZ - 1);
    if (::ioctl(tun, TUNSETIFF, &request) < 0) {
        ::close(tun);
        return -1;
    }
    return tun;
}

} // namespace

Blackhole::Blackhole(const QString &range)
{
    const int tun = openTun();
    // The interface's own address is what packets to the range are sent from.
    const QByteArray command = QByteArray("ip link set ") + kInterface + " up && ip addr add 100.127.255.254/32 dev "
                               + kInterface + " && ip route add " + range.toLatin1() + " dev " + kInterface;
    if (tun >= 0 && std::system(command.constData()) != 0) {
        ::close(tun);
        return;
    }
    start(tun);
}

Blackhole::~Blackhole()
{
    // Must happen here: once this destructor is done, readRequests() is no longer this class's.
    stop();
}

void Blackhole::readRequests()
{
    char packet[2048];
    // The descriptor is non-blocking, so read() fails once no packet waits and the loop ends.
    while (::read(socket(), packet, sizeof packet) > 0) {
    }
}
