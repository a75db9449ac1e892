#include "ping/pingtext.h"

#include "ping/echoreply.h"

QString roundTripText(const EchoReply &reply)
{
    if (reply.status != EchoStatus::Success || reply.roundTripTime == 0)
        return QStringLiteral("999");
    return QString::number(reply.roundTripTime);
}
