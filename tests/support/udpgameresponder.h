#pragma once

#include <QByteArray>
#include <QHash>

#include <atomic>
#include <chrono>
#include <map>
#include <thread>

// Game servers of our own inside the private network: one UDP socket on the
// game's port answers the Quake 3 status query sent to any of its test
// addresses, each after its own delay and from the address it was sent to;
// addresses without a delay stay silent. Runs on a thread of its own.
class UdpGameResponder
{
public:
    // Delays in ms by address (network order); -1 for a silent server.
    UdpGameResponder(quint16 port, QHash<quint32, int> delays);
    ~UdpGameResponder();

    bool isRunning() const { return m_socket >= 0; }

private:
    using Clock = std::chrono::steady_clock;
    struct Outgoing {
        quint32 from;
        quint32 to;
        quint16 toPort;
    };

    void run();
    void sendDue();

    QHash<quint32, int> m_delays;
    QByteArray m_reply;
    int m_socket = -1;
    std::multimap<Clock::time_point, Outgoing> m_queue;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
