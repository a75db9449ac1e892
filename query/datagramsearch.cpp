/*
 * Runs one search at a time over a UDP socket: start binds it and arms the deadline, readDatagrams
 * hands datagrams to take while m_done is set, and finish, called at the deadline or when
 * m_listing.add returns false, reports the result.
 */
#include "query/datagramsearch.h"

#include <QHostAddress>
#include <QNetworkDatagram>
#include <QUdpSocket>

#include <utility>

DatagramSearch::DatagramSearch(QObject *parent)
    : QObject(parent), m_socket(new QUdpSocket(this)),
      m_deadline(new Deadlines([this](const QList<Deadlines::Key> &) { finish(); }, this))
{
    connect(m_socket, &QUdpSocket::readyRead, this, &DatagramSearch::readDatagrams);
}

bool DatagramSearch::start(Done done, std::chrono::milliseconds deadline)
{
    if (m_done)
        return false;
    // Qt sets SO_BROADCAST on every UDP socket it opens.
    if (m_socket->state() != QAbstractSocket::BoundState && !m_socket->bind(QHostAddress(QHostAddress::AnyIPv4), 0))
        return false;
    m_done = std::move(done);
    m_deadline->set(0, Deadlines::Clock::now() + deadline);
    return true;
}

void DatagramSearch::readDatagrams()
{
    while (m_socket->hasPendingDatagrams()) {
        // One byte over the limit lets an oversized datagram show itself by its length.
        const QNetworkDatagram datagram = m_socket->receiveDatagram(kLargestMasterReply + 1);
        if (m_done)
            take(datagram); // after the search, a datagram is read and dropped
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
    // m_done is emptied before the call, so start no longer refuses while done runs.
    const Done done = std::exchange(m_done, {});
    done({m_answered, m_listing.servers(), {}});
}
