#include "ping/pingtext.h"

QString roundTripText(qint32 roundTripTime)
{
    return roundTripTime == 0 ? QStringLiteral("999") : QString::number(roundTripTime);
}
