/*
 * Gives the process a name server it controls. The constructor checks that look-ups would really
 * go to a name server and binds a resolv.conf from a temporary folder over the system's; start()
 * then runs dnsmasq and polls it until a look-up succeeds. A reason found by the constructor stays
 * in m_whyNot and makes start() return at once. The folder holds both the resolv.conf and the
 * hosts file, so it has to outlive the dnsmasq process.
 */
#include "support/privatenameserver.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHostInfo>
#include <QStandardPaths>
#include <QThread>

#include <sys/mount.h>

namespace {

bool writeText(const QString &path, const QByteArray &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
}

// Look-ups go from this process to a name server only where nothing else
// (a name-service cache, systemd-resolved, reached through Unix sockets that
// no namespace cuts off) could answer for it.
QString whyLookUpsWouldLeave()
{
    QFile nsswitch(QStringLiteral("/etc/nsswitch.conf"));
    if (!nsswitch.open(QIODevice::ReadOnly))
        return QStringLiteral("no /etc/nsswitch.conf");
    bool filesDns = false;
    for (const QByteArray &line : nsswitch.readAll().split('\n')) {
        // Spacing does not matter, but the list must be exactly these two: "files mdns4 dns" is
        // refused. If there are several hosts: lines, the last decides.
        if (line.trimmed().startsWith("hosts:"))
            filesDns = line.mid(line.indexOf(':') + 1).simplified() == "files dns";
    }
    if (!filesDns)
        return QStringLiteral("the hosts: line of /etc/nsswitch.conf is not \"files dns\"");
    for (const char *socket : {"/run/nscd/socket", "/var/run/nscd/socket", "/run/systemd/resolve/io.systemd.Resolve"}) {
        if (QFile::exists(QLatin1String(socket)))
            return QStringLiteral("a name service runs here (%1)").arg(QLatin1String(socket));
    }
    return {};
}

} // namespace

PrivateNameServer::PrivateNameServer() : m_whyNot(whyLookUpsWouldLeave())
{
    // The mounts below depend on their order: propagation is made private first, so that the bind
    // mount does not spread to other namespaces, and the file must exist before it can be bound.
    if (!m_whyNot.isEmpty())
        return;
    // The namespace's own resolv.conf, seen by nobody else.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 || !useNameServers("nameserver 127.0.0.1\n")
        || ::mount(QFile::encodeName(m_folder.filePath(QStringLiteral("resolv.conf"))).constData(), "/etc/resolv.conf",
                   nullptr, MS_BIND, nullptr) != 0)
        m_whyNot = QStringLiteral("/etc/resolv.conf cannot be replaced in the namespace");
}

PrivateNameServer::~PrivateNameServer()
{
    // Waits for the end, because the hosts file goes away with m_folder after this body.
    if (m_dnsmasq.state() != QProcess::NotRunning) {
        m_dnsmasq.terminate();
        m_dnsmasq.waitForFinished();
    }
}

// The file is truncated and rewritten in place, so the existing bind mount shows the new servers
// without another mount.
bool PrivateNameServer::useNameServers(const QByteArray &servers)
{
    // The caller's own options come after, and win.
    return writeText(m_folder.filePath(QStringLiteral("resolv.conf")), "options timeout:1 attempts:1\n" + servers);
}

QString PrivateNameServer::start(const QStringList &hosts, const QStringList &options)
{
    if (!m_whyNot.isEmpty())
        return m_whyNot;
    const QString dnsmasq = QStandardPaths::findExecutable(QStringLiteral("dnsmasq"), {"/usr/sbin", "/sbin", "/usr/bin"});
    if (dnsmasq.isEmpty())
        return QStringLiteral("dnsmasq is not installed (Debian's dnsmasq-base)");
    const QString hostsFile = m_folder.filePath(QStringLiteral("hosts"));
    // Written before the process starts, since dnsmasq reads it while starting.
    writeText(hostsFile, hosts.join(u'\n').toUtf8() + '\n');
    // Logging goes to standard error, which is where the failure text below is read from.
    m_dnsmasq.start(dnsmasq, QStringList{"--keep-in-foreground", "--no-resolv", "--no-hosts", "--addn-hosts=" + hostsFile,
                                         "--local=/test/", "--listen-address=127.0.0.1", "--bind-interfaces",
                                         "--port=53", "--conf-file=/dev/null", "--pid-file", "--user=root",
                                         "--group=root", "--log-facility=-"}
                                 + options);
    if (!m_dnsmasq.waitForStarted())
        return QStringLiteral("dnsmasq did not start");
    // Ready once it answers. In a user namespace of a plain user it cannot
    // change its user and group, and ends at once.
    const QString probe = hosts.isEmpty() ? QString() : hosts.first().section(u' ', 1, 1);
    // The probe is the second word of the first hosts line. With no hosts there is nothing to ask,
    // and surviving the first 50 ms counts as ready.
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 5000) {
        // Also the pause between look-ups: it waits up to 50 ms for an early exit.
        if (m_dnsmasq.waitForFinished(50))
            return QStringLiteral("dnsmasq cannot run here: ")
                   + QString::fromLocal8Bit(m_dnsmasq.readAllStandardError()).trimmed();
        if (probe.isEmpty() || !QHostInfo::fromName(probe).addresses().isEmpty())
            return {};
    }
    // Still running but mute after 5 seconds; the destructor ends the process.
    return QStringLiteral("dnsmasq does not answer");
}
