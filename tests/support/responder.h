#pragma once

#include <QHash>
#include <QString>

#include <atomic>
#include <thread>

// A host of our own inside the private network: it answers echo requests to
// its test addresses as a test scripts it, on a raw socket. The kernel's own
// echo answers must be off (net.ipv4.icmp_echo_ignore_all).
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
    void run();
    void answer(const QByteArray &request);
    void send(const QByteArray &packet, quint32 to);

    QHash<QString, Behaviour> m_behaviours;
    int m_socket = -1;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
