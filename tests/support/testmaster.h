#pragma once

#include "protocol/masterlist.h"

#include <QHostAddress>
#include <QObject>

class QUdpSocket;

// A master server of the tests' own, for both games, on the event loop of the
// thread that makes it. It lists its servers to "getservers" (Quake 3, in
// datagrams of perDatagram entries each followed by a backslash, the last
// ending with "\EOT\0\0\0", as dpmaster 2 sends them, or in the other
// forms real masters write: see EndMark) and to
// "query" (Quake 2, one datagram). A Quake 3 server's heartbeat is answered
// with "getinfo <challenge>", and the server is listed once its
// infoResponse brings the challenge back; a Quake 2 heartbeat lists its
// sender at once.
class TestMaster : public QObject
{
    Q_OBJECT
public:
    explicit TestMaster(const QHostAddress &address = QHostAddress::LocalHost, quint16 port = 0,
                        QObject *parent = nullptr);

    bool isListening() const;
    quint16 port() const;

    // How a Quake 3 answer's datagrams end.
    enum class EndMark {
        LastDatagram,  // "\EOT\0\0\0" on the last one only (dpmaster 2)
        EveryDatagram, // "\EOT\0\0\0" on each (dpmaster 1)
        Bare,          // "\EOT" without its zero bytes on the last one
        None,          // nothing after the last entry
    };

    QList<ListedServer> servers; // listed, in this order
    QHash<int, QList<ListedServer>> byProtocol; // a Quake 3 protocol's own list, in place of servers
    EndMark endMark = EndMark::LastDatagram;
    QByteArray beforeEntries;    // bytes between a Quake 3 answer's header and its first entry
    int perDatagram = 100;       // entries in each datagram of a Quake 3 answer
    bool silent = false;
    bool strangerFirst = false;  // a stranger's listing reaches the asker before the answer
    QList<QByteArray> requests;  // every listing request, in order

signals:
    // A server listed by its heartbeat.
    void registered(const ListedServer &server);

private:
    void answer();
    QList<QByteArray> quake3Listing(int protocol) const;
    void takeInfo(const QByteArray &datagram, const ListedServer &from);

    QUdpSocket *m_socket;
    QUdpSocket *m_stranger;
    QHash<ListedServer, QByteArray> m_challenges; // heartbeats waiting for their infoResponse
};

// A listed server from its dotted address and port.
ListedServer listedServer(const QString &address, quint16 port);
