/*
 * Moves the process into namespaces of its own and sets up the network there. enterNamespaces()
 * does the unshare and, for a plain user, the id mapping that makes it root inside;
 * enterPrivateNetwork() builds on it, brings loopback up and adds the test addresses through ioctl
 * calls. The remaining helpers change the current network namespace, so they belong after that
 * step.
 */
#include "support/privatenetwork.h"

#include "base/addresstolong.h"

#include <QFile>

#include <arpa/inet.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

bool writeProcFile(const QString &path, const QByteArray &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

// Reads errno, so call it straight after the failed call, before anything else can overwrite it.
QString failure(const char *what)
{
    return QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(errno)));
}

bool setAddress(int socket, const char *interface, unsigned long request, quint32 address)
{
    // Zeroed first: strncpy copies at most IFNAMSIZ - 1 characters, so the name stays terminated.
    ifreq change{};
    std::strncpy(change.ifr_name, interface, IFNAMSIZ - 1);
    auto *inet = reinterpret_cast<sockaddr_in *>(&change.ifr_addr);
    inet->sin_family = AF_INET;
    inet->sin_addr.s_addr = address;
    return ::ioctl(socket, request, &change) == 0;
}

} // namespace

QString enterNamespaces(int kinds)
{
    const bool root = ::geteuid() == 0;
    // Both ids are read before unshare, because in a new user namespace without a mapping they
    // would read as the overflow id.
    const uid_t uid = ::getuid();
    const gid_t gid = ::getgid();
    if (::unshare(kinds | (root ? 0 : CLONE_NEWUSER)) != 0)
        return failure(root ? "unshare" : "unshare(CLONE_NEWUSER)");
    // The kernel lets a plain user write gid_map only after setgroups is denied, so this order
    // matters. For uid 1000 the map is "0 1000 1": that one user appears as root inside.
    if (!root
        && (!writeProcFile("/proc/self/setgroups", "deny")
            || !writeProcFile("/proc/self/uid_map", QByteArray::number(0) + ' ' + QByteArray::number(uid) + " 1")
            || !writeProcFile("/proc/self/gid_map", QByteArray::number(0) + ' ' + QByteArray::number(gid) + " 1")))
        return failure("mapping the user namespace");
    return {};
}

PrivateNetwork enterPrivateNetwork(const QStringList &addresses, int moreKinds)
{
    if (const QString whyNot = enterNamespaces(CLONE_NEWNET | moreKinds); !whyNot.isEmpty())
        return {false, whyNot};

    const int control = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    ifreq loopback{};
    std::strncpy(loopback.ifr_name, "lo", IFNAMSIZ - 1);
    // The flags are read first so that adding IFF_UP keeps the others.
    if (control < 0 || ::ioctl(control, SIOCGIFFLAGS, &loopback) != 0)
        return {false, failure("reading the loopback interface")};
    loopback.ifr_flags |= IFF_UP;
    if (::ioctl(control, SIOCSIFFLAGS, &loopback) != 0)
        return {false, failure("bringing the loopback interface up")};
    // Each address gets its own alias, from "lo:1" for the first, so none replaces another or
    // loopback's own.
    for (int i = 0; i < addresses.size(); ++i) {
        const QByteArray alias = "lo:" + QByteArray::number(i + 1);
        const quint32 address = quint32(*AddressToLong(addresses.at(i)));
        // A mask of all ones limits the alias to a single host.
        if (!setAddress(control, alias.constData(), SIOCSIFADDR, address)
            || !setAddress(control, alias.constData(), SIOCSIFNETMASK, 0xFFFFFFFFu))
            return {false, failure("adding a test address")};
    }
    ::close(control);
    return {true, {}};
}

bool setNetworkSysctl(const char *name, const char *value)
{
    return writeProcFile(QStringLiteral("/proc/sys/") + QLatin1String(name), value);
}

bool addLocalRange(const QString &range)
{
    // A route of type local makes the kernel accept the whole range as its own without an entry
    // per address.
    const QByteArray command = "ip route add local " + range.toLatin1() + " dev lo";
    return std::system(command.constData()) == 0;
}

bool addSilentNetwork(const QString &network)
{
    // The link names are fixed, so a second call in the same namespace fails. The && chain stops
    // at the first step that fails.
    const QByteArray command = "ip link add vexto-silent0 type veth peer name vexto-silent1"
                               " && ip addr add " + network.toLatin1() + " dev vexto-silent0"
                               " && ip link set vexto-silent0 up && ip link set vexto-silent1 up";
    return std::system((command + " 2>/dev/null").constData()) == 0;
}
