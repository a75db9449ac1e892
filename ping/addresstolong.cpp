/*
 * Turns dotted text into a 32-bit number with the first part in the lowest byte; more than four
 * parts, or a part that is no number, give nothing, and fewer than four give 0.
 */
#include "ping/addresstolong.h"

#include <QStringList>

namespace {

constexpr int kParts = 4;

std::optional<qint32> partValue(const QString &part)
{
    const QString number = part.trimmed();
    const QStringView digits = number.startsWith(u'+') || number.startsWith(u'-')
                                   ? QStringView(number).mid(1)
                                   : QStringView(number);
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

std::optional<qint32> AddressToLong(const QString &address)
{
    const QStringList parts = address.split(u'.');
    if (parts.size() > kParts)
        return std::nullopt;
    if (parts.size() != kParts)
        return 0;
    quint32 assembled = 0;
    for (int i = 0; i < kParts; ++i) {
        const std::optional<qint32> value = partValue(parts.at(i));
        if (!value)
            return std::nullopt;
        // Only the low eight bits of a part count, so 256 becomes 0 and -1 becomes 255; parts 1,
        // 2, 3 and 4 give 0x04030201.
        assembled |= (quint32(*value) & 0xFFu) << (8 * i);
    }
    return qint32(assembled);
}
