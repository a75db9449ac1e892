#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <atomic>
#include <chrono>
#include <map>
#include <thread>

// A host of our own inside the private network: it answers echo requests to
// its test addresses as a test scripts it, on a raw socket. The kernel's own
// echo answers must be off (net.ipv4.icmp_echo_ignore_all). Delayed answers
// wait in a queue, so many requests are answered side by side, each after its
// own delay.
class Responder
{
public:
    struct Behaviour {
        enum Kind { Reply, Silent, Error, Strangers } kind = Reply;
        int delayMs = 0;
        quint8 type = 0; // for errors
        quint8 code = 0;
        QString from;    // the reporting router of an error
        int replyData = -1;       // bytes of reply data; -1: the request's own
        bool badChecksum = false; // a reply whose checksum is wrong
    };

    explicit Responder(QHash<QString, Behaviour> behaviours);
    ~Responder();

    bool isRunning() const { return m_socket >= 0; }

private:
    using Clock = std::chrono::steady_clock;
    struct Outgoing {
        QByteArray packet;
        quint32 to;
    };

    void run();
    void answer(const QByteArray &request, Clock::time_point received);
    void sendDue();
    void send(const QByteArray &packet, quint32 to);

    QHash<QString, Behaviour> m_behaviours;
    std::multimap<Clock::time_point, Outgoing> m_queue;
    int m_socket = -1;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
