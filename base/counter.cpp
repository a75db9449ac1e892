/*
 * Parses, adds one and prints anew, so "007" gives "8"; the largest int is refused before the
 * addition could overflow.
 */
#include "base/counter.h"

#include <limits>

std::optional<QString> raisedCounter(const QString &counter)
{
    const QString digits = counter.trimmed();
    if (digits.isEmpty())
        return QStringLiteral("1");
    bool isNumber = false;
    const int count = digits.toInt(&isNumber);
    if (!isNumber || count == std::numeric_limits<int>::max())
        return std::nullopt;
    return QString::number(count + 1);
}
