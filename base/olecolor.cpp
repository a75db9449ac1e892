/*
 * Converts colours to and from signed decimal text; toInt refuses overflow, so 2147483648 gives
 * nothing.
 */
#include "base/olecolor.h"

std::optional<OleColor> oleColorFromText(const QString &text)
{
    bool isNumber = false;
    const int value = text.trimmed().toInt(&isNumber);
    if (!isNumber)
        return std::nullopt;
    return OleColor(value);
}

QString oleColorToText(OleColor colour)
{
    return QString::number(colour);
}
