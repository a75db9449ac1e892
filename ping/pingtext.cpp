#include "ping/pingtext.h"

#include <array>

QString roundTripText(std::optional<qint32> roundTripTime)
{
    if (!roundTripTime)
        return QStringLiteral("999");
    // The times a list shows are mostly under a second: 100,000 rows share
    // a thousand texts.
    constexpr qint32 kShared = 1000;
    static const std::array<QString, kShared> shared = [] {
        std::array<QString, kShared> texts;
        for (qint32 time = 0; time < kShared; ++time)
            texts[time] = QString::number(time);
        return texts;
    }();
    return *roundTripTime >= 0 && *roundTripTime < kShared ? shared[*roundTripTime] : QString::number(*roundTripTime);
}
