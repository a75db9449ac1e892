/*
 * Counts the parts before reading them, so a fifth part fails at once and too few give 0 even when
 * they are not numbers.
 */
#include "base/addresstolong.h"

#include <QStringTokenizer>

namespace {

constexpr int kParts = 4;

std::optional<qint32> partValue(QStringView part)
{
    const QStringView number = part.trimmed();
    // One sign is allowed, and a sign with no digits after it fails.
    const QStringView digits = number.startsWith(u'+') || number.startsWith(u'-') ? number.mid(1) : number;
    if (digits.isEmpty())
        return std::nullopt;
    for (QChar c : digits) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    bool inRange = false;
    const qint32 value = number.toInt(&inRange);
    if (!inRange)
        return std::nullopt;
    return value;
}

} // namespace

// Read in place: ping all reads 100,000 addresses.
std::optional<qint32> AddressToLong(const QString &address)
{
    const qsizetype parts = address.count(u'.') + 1;
    if (parts > kParts)
        return std::nullopt;
    if (parts != kParts)
        return 0;
    quint32 assembled = 0;
    int shift = 0;
    for (const QStringView part : qTokenize(address, u'.')) {
        const std::optional<qint32> value = partValue(part);
        if (!value)
            return std::nullopt;
        assembled |= (quint32(*value) & 0xFFu) << shift;
        shift += 8;
    }
    // A last part from 128 to 255 sets the top bit, so the result is negative.
    return qint32(assembled);
}
