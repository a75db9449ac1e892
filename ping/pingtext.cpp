#include "ping/pingtext.h"

QString roundTripText(std::optional<qint32> roundTripTime)
{
    return roundTripTime ? QString::number(*roundTripTime) : QStringLiteral("999");
}
