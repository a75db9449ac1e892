#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A dnsmasq of the process's own as its only name server, for tests and
// benchmarks inside a private network and mount namespace (entered with
// CLONE_NEWNS beside CLONE_NEWNET): the namespace's /etc/resolv.conf names
// it, it answers for the names it is given and forwards nothing.
class PrivateNameServer
{
public:
    // Call in main, right after the namespaces are entered and before any
    // thread starts: replaces /etc/resolv.conf for this namespace. whyNot()
    // says why real look-ups cannot be made here, "" when they can.
    PrivateNameServer();
    ~PrivateNameServer();
    QString whyNot() const { return m_whyNot; }

    // Starts dnsmasq on 127.0.0.1 with hosts lines ("address name") and more
    // options; "" when it answers, else why not.
    QString start(const QStringList &hosts, const QStringList &options = {});
    // The name servers asked, in turn ("nameserver 127.0.0.2\n..."); each is
    // given a second, unless the lines given set other options.
    bool useNameServers(const QByteArray &servers);
    qint64 processId() const { return m_dnsmasq.processId(); }

private:
    QTemporaryDir m_folder;
    QString m_whyNot;
    QProcess m_dnsmasq;
};
