#include "net/hostname.h"

#include <QStringTokenizer>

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
bool readsAsANumber(QStringView text)
{
    in_addr address{};
    return inet_aton(text.toLatin1().constData(), &address) != 0;
}

} // namespace

// Read in place: ping all asks it of 100,000 addresses.
std::optional<QString> hostNameOf(const QString &address)
{
    const QStringView name = address.endsWith(u'.') ? QStringView(address).chopped(1) : QStringView(address);
    if (name.isEmpty() || name.size() > kLongestName)
        return std::nullopt;
    QStringView lastLabel;
    for (const QStringView label : qTokenize(name, u'.')) {
        if (!isLabel(label))
            return std::nullopt;
        lastLabel = label;
    }
    if (isAllDigits(lastLabel) || readsAsANumber(name))
        return std::nullopt;
    return name.toString();
}
