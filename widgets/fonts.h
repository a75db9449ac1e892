#pragma once

#include <QFont>

// The windows ask for Arial; Debian's Liberation Sans stands in with the same metrics.
inline QFont arialFont(qreal points)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    return font;
}
