#include "net/hostname.h"

#include <QStringList>

#include <algorithm>

#include <arpa/inet.h>

namespace {

constexpr qsizetype kLongestName = 253;
constexpr qsizetype kLongestLabel = 63;

bool isLabel(QStringView label)
{
    if (label.isEmpty() || label.size() > kLongestLabel || label.startsWith(u'-') || label.endsWith(u'-'))
        return false;
    return std::all_of(label.begin(), label.end(), [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-';
    });
}

bool isAllDigits(QStringView label)
{
    return std::all_of(label.begin(), label.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// inet_aton reads "1.2.3", "0x7f000001" and "017.1" as addresses.
bool readsAsANumber(const QString &text)
{
    in_addr address{};
    return inet_aton(text.toLatin1().constData(), &address) != 0;
}

} // namespace

std::optional<QString> hostNameOf(const QString &address)
{
    const QString name = address.endsWith(u'.') ? address.chopped(1) : address;
    if (name.isEmpty() || name.size() > kLongestName)
        return std::nullopt;
    const QStringList labels = name.split(u'.');
    if (!std::all_of(labels.cbegin(), labels.cend(), [](const QString &label) { return isLabel(label); }))
        return std::nullopt;
    if (isAllDigits(labels.last()) || readsAsANumber(name))
        return std::nullopt;
    return name;
}
