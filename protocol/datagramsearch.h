#pragma once

#include "base/deadlines.h"
#include "base/udpsocket.h"
#include "protocol/masterlist.h"

#include <QByteArrayView>
#include <QObject>

#include <chrono>
#include <functional>

// What the searches for servers over UDP share: one socket, one deadline,
// the servers found, and the answer given once, through the event loop.
class DatagramSearch : public QObject
{
    Q_OBJECT
public:
    using Done = std::function<void(const FoundServers &found)>;

protected:
    DatagramSearch(UdpSocket::Broadcasts broadcasts, QObject *parent);

    // Binds the socket and starts the deadline; false, and done never
    // called, when no socket can be had or a search is out. The answer
    // tells whether the source was asked on loopback.
    bool start(Done done, std::chrono::milliseconds deadline, bool fromLoopback);
    // Each datagram that comes while the search is out, cut one byte past
    // kLargestMasterReply, with its sender's address and port in network order.
    virtual void take(QByteArrayView datagram, quint32 from, quint16 fromPort) = 0;
    // Adds servers found, and ends the search once it holds the most it may.
    void add(const QList<ListedServer> &servers);
    // The source answered: the search found what it lists, even nothing.
    void markAnswered() { m_answered = true; }
    // Gives the answer, once.
    void finish();

    UdpSocket *m_socket;

private:
    void readDatagrams();

    Deadlines *m_deadline;
    ServerListing m_listing;
    bool m_fromLoopback = false;
    bool m_answered = false;
    Done m_done;
};
