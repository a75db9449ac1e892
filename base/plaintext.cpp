/*
 * Escapes the text before adding its own tags, so only the added markup is interpreted.
 */
#include "base/plaintext.h"

QString plainToolTip(const QString &text)
{
    if (text.isEmpty())
        return {}; // no tip at all
    QString escaped = text.toHtmlEscaped();
    escaped.replace(u'\n', QStringLiteral("<br>"));
    return QStringLiteral("<p style=\"white-space:pre-wrap\">") + escaped + QStringLiteral("</p>");
}
