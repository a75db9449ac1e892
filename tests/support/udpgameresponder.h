#pragma once

#include "support/answerthread.h"

#include <QByteArray>
#include <QHash>

// Game servers of our own inside the private network: one UDP socket on the
// game's port answers the Quake 3 status and info queries (qstat asks for
// both) sent to any of its test addresses, each after its own delay and from
// the address it was sent to; addresses without a delay stay silent.
class UdpGameResponder : public AnswerThread
{
public:
    // Delays in ms by address (network order); -1 for a silent server. The
    // status reply is a plain server's unless another is given.
    UdpGameResponder(quint16 port, QHash<quint32, int> delays, QByteArray statusReply = {});
    ~UdpGameResponder() override;

protected:
    void readRequests() override;

private:
    void send(const QByteArray &reply, quint32 from, quint32 to, quint16 toPort);

    QHash<quint32, int> m_delays;
    QByteArray m_status;
    QByteArray m_info;
};
