#pragma once

#include "support/answerthread.h"

#include <QByteArray>
#include <QHash>
#include <QString>

// A host of our own inside the private network: it answers echo requests to
// its test addresses as a test scripts it, on a raw socket. The kernel's own
// echo answers must be off (net.ipv4.icmp_echo_ignore_all). Delays count from
// the kernel's receive time, and many requests are answered side by side.
class Responder : public AnswerThread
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

        static Behaviour replying(int delayMs = 0)
        {
            Behaviour behaviour;
            behaviour.delayMs = delayMs;
            return behaviour;
        }
        static Behaviour of(Kind kind)
        {
            Behaviour behaviour;
            behaviour.kind = kind;
            return behaviour;
        }
        static Behaviour error(quint8 type, quint8 code, const QString &router)
        {
            Behaviour behaviour = of(Error);
            behaviour.type = type;
            behaviour.code = code;
            behaviour.from = router;
            return behaviour;
        }
    };

    explicit Responder(QHash<QString, Behaviour> behaviours);
    ~Responder() override;

protected:
    void readRequests() override;

private:
    void answer(const QByteArray &request, Clock::time_point received);
    void send(const QByteArray &packet, quint32 to);

    QHash<QString, Behaviour> m_behaviours;
};
