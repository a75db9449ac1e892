// AddressToLong against a plain reference of its rules, on any text.

#include "base/addresstolong.h"

#include <QStringList>

#include <cstdlib>

namespace {

// A part read as a whole decimal number with blanks around it, in 32 bits.
std::optional<qint64> referencePart(const QString &part)
{
    qsizetype begin = 0;
    qsizetype end = part.size();
    while (begin < end && part.at(begin).isSpace())
        ++begin;
    while (end > begin && part.at(end - 1).isSpace())
        --end;
    bool negative = false;
    if (begin < end && (part.at(begin) == u'+' || part.at(begin) == u'-')) {
        negative = part.at(begin) == u'-';
        ++begin;
    }
    if (begin == end)
        return std::nullopt;
    qint64 value = 0;
    for (qsizetype i = begin; i < end; ++i) {
        const char16_t c = part.at(i).unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c - u'0');
        // Stopping here keeps a long run of digits from overflowing: value is at most 4294967296
        // before the next digit, so the product stays near 43 billion, well inside 64 bits.
        if (value > (qint64(1) << 32))
            return std::nullopt;
    }
    value = negative ? -value : value;
    // Checked after the sign is applied, so -2147483648 passes while 2147483648 gives nothing.
    if (value < -2147483648LL || value > 2147483647LL)
        return std::nullopt;
    return value;
}

std::optional<qint32> reference(const QString &text)
{
    const QStringList parts = text.split(u'.');
    if (parts.size() > 4)
        return std::nullopt;
    // Fewer than four parts give 0 without being read, so "a.b" and an empty text are both 0, not
    // nothing.
    if (parts.size() != 4)
        return 0;
    quint32 result = 0;
    for (int i = 0; i < 4; ++i) {
        const std::optional<qint64> part = referencePart(parts.at(i));
        if (!part)
            return std::nullopt;
        result += quint32(quint64(*part) % 256) << (8 * i);
    }
    return qint32(result);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    if (AddressToLong(text) != reference(text))
        std::abort();
    return 0;
}
