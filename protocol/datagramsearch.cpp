/*
 * Runs one UDP search from start to a single answer. start opens the socket and sets the deadline,
 * readDatagrams hands datagrams to the subclass's take, and take reports back through markAnswered
 * and add. The deadline, a full listing or the subclass ends the search through finish. A
 * non-empty m_done is what marks a search as out.
 */
#include "protocol/datagramsearch.h"

#include "base/receiveddatagram.h"

#include <utility>

DatagramSearch::DatagramSearch(UdpSocket::Broadcasts broadcasts, QObject *parent)
    : QObject(parent), m_socket(new UdpSocket(kLargestMasterReply, broadcasts, this)),
      m_deadline(new Deadlines([this](const QList<Deadlines::Key> &) { finish(); }, this))
{
    connect(m_socket, &UdpSocket::readable, this, &DatagramSearch::readDatagrams);
}

bool DatagramSearch::start(Done done, std::chrono::milliseconds deadline, bool fromLoopback)
{
    if (m_done)
        return false;
    if (!m_socket->open())
        return false;
    m_fromLoopback = fromLoopback;
    m_done = std::move(done);
    m_deadline->set(0, Deadlines::Clock::now() + deadline);
    return true;
}

void DatagramSearch::readDatagrams()
{
    for (;;) {
        const ReceivedDatagram received = m_socket->receive();
        // Only a size below 0 ends the loop; an empty datagram has size 0 and still goes on to
        // take.
        if (received.size < 0)
            return;
        if (m_done && received.from.sin_family == AF_INET) // after the search, a datagram is read and dropped
            take(received.data(), received.from.sin_addr.s_addr, received.from.sin_port);
    }
}

void DatagramSearch::add(const QList<ListedServer> &servers)
{
    if (!m_listing.add(servers))
        finish();
}

void DatagramSearch::finish()
{
    m_deadline->remove(0);
    if (!m_done)
        return;
    // m_done is emptied before the call, so a finish reached from inside done returns without
    // answering twice.
    const Done done = std::exchange(m_done, {});
    done({m_answered, m_listing.servers(), m_fromLoopback, {}});
}
