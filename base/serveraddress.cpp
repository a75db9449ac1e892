/*
 * Tells which IPv4 addresses may be asked, by fixed address blocks and by the broadcast addresses
 * of the machine's interfaces. The block tests come first and the interface list last, since that
 * one takes a lock. The list is shared by all callers and kept between calls.
 */
#include "base/serveraddress.h"

#include "base/addresstolong.h"

#include <QtEndian>

#include <chrono>
#include <mutex>

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

namespace {

using Clock = std::chrono::steady_clock;

QList<quint32> readInterfaceBroadcasts()
{
    QList<quint32> broadcasts;
    ifaddrs *interfaces = nullptr;
    if (::getifaddrs(&interfaces) != 0)
        return broadcasts;
    for (const ifaddrs *entry = interfaces; entry; entry = entry->ifa_next) {
        // An interface may have no broadcast address, so the pointer is tested before its family
        // is read.
        if (!(entry->ifa_flags & IFF_UP) || !(entry->ifa_flags & IFF_BROADCAST) || !entry->ifa_broadaddr
            || entry->ifa_broadaddr->sa_family != AF_INET)
            continue;
        const quint32 broadcast = reinterpret_cast<const sockaddr_in *>(entry->ifa_broadaddr)->sin_addr.s_addr;
        if (broadcast != 0 && !broadcasts.contains(broadcast))
            broadcasts.append(broadcast);
    }
    ::freeifaddrs(interfaces);
    return broadcasts;
}

// The first octet in host order: the address blocks are told apart by their start.
quint32 hostOrder(quint32 address)
{
    return qFromBigEndian(address);
}

bool inBlock(quint32 address, quint32 block, int prefixLength)
{
    const quint32 mask = ~quint32(0) << (32 - prefixLength);
    return (hostOrder(address) & mask) == block;
}

} // namespace

QList<quint32> interfaceBroadcasts()
{
    // Ping all asks of 100,000 addresses: the interfaces are read once a second, not for each.
    static std::mutex guard;
    static QList<quint32> known;
    static Clock::time_point readAt;
    const std::lock_guard lock(guard);
    const Clock::time_point now = Clock::now();
    // A default time point means nothing was read yet. An empty list counts as read, so a failed
    // query is not repeated before the second is over.
    if (readAt == Clock::time_point() || now - readAt >= std::chrono::seconds(1)) {
        known = readInterfaceBroadcasts();
        readAt = now;
    }
    // The copy is made under the lock and stays as it is when a later call replaces the list.
    return known;
}

QString dottedText(quint32 address)
{
    // Network order puts the first octet at the lowest address, whatever the machine's own byte
    // order.
    const auto *bytes = reinterpret_cast<const uchar *>(&address);
    return QStringLiteral("%1.%2.%3.%4").arg(bytes[0]).arg(bytes[1]).arg(bytes[2]).arg(bytes[3]);
}

bool isLoopbackAddress(quint32 address)
{
    return inBlock(address, 0x7F000000, 8);
}

bool canBeServerAddress(quint32 address)
{
    if (inBlock(address, 0x00000000, 8) || inBlock(address, 0xE0000000, 4) || inBlock(address, 0xF0000000, 4))
        return false;
    return !interfaceBroadcasts().contains(address);
}

bool isListableAddress(quint32 address, bool loopbackAllowed)
{
    if (inBlock(address, 0xA9FE0000, 16) || (!loopbackAllowed && isLoopbackAddress(address)))
        return false;
    return canBeServerAddress(address);
}

std::optional<QString> notAServerText(const QString &named, const QString &address)
{
    const std::optional<qint32> converted = AddressToLong(address);
    if (!converted || canBeServerAddress(quint32(*converted)))
        return std::nullopt;
    const QString dotted = dottedText(quint32(*converted));
    const QString text = QStringLiteral("not a server address: ");
    return named == dotted ? text + dotted : text + named + QStringLiteral(" is ") + dotted;
}
