/*
 * One pass over the points sorts them into pings, player counts and silences, and each group that
 * has something to say adds a part to the sentence, joined by semicolons. Without any part, the
 * text says that nothing was measured.
 */
#include "history/historysummary.h"

#include <QStringList>

#include <algorithm>

namespace {

// "18 to 35", or "18" where they are one.
QString rangeText(qint32 least, qint32 most)
{
    return least == most ? QString::number(least) : QStringLiteral("%1 to %2").arg(least).arg(most);
}

} // namespace

QString historySummary(const HistoryPoints &points)
{
    QList<qint32> pings;
    QList<qint32> humans;
    qsizetype silent = 0;
    for (const HistoryPoint &point : points) {
        if (point.ping)
            pings.append(*point.ping);
        if (point.humans)
            humans.append(*point.humans);
        // A point with players but no ping is not a silence; it only adds nothing to the pings.
        if (!point.ping && !point.humans)
            ++silent;
    }
    QStringList said;
    if (!pings.isEmpty()) {
        // Sorting gives the least, the most and the median at once: for 18, 21, 30, 35 the index
        // is (4 - 1) / 2 = 1, so 21.
        std::sort(pings.begin(), pings.end());
        // The lower middle of an even count: a ping that was measured.
        const qint32 median = pings.at((pings.size() - 1) / 2);
        QString ping = QStringLiteral("ping %1 ms").arg(rangeText(pings.first(), pings.last()));
        if (pings.first() != pings.last())
            ping += QStringLiteral(", median %1").arg(median);
        said.append(ping);
    }
    if (!humans.isEmpty()) {
        const auto [least, most] = std::minmax_element(humans.cbegin(), humans.cend());
        said.append(QStringLiteral("players ") + rangeText(*least, *most));
    }
    if (silent > 0)
        said.append(silent == 1 ? QStringLiteral("no answer once") : QStringLiteral("no answer %1 times").arg(silent));
    if (said.isEmpty())
        said.append(QStringLiteral("nothing measured"));
    return QStringLiteral("last 24 hours: ") + said.join(QStringLiteral("; "));
}
