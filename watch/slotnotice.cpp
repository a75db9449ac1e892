/*
 * Words the news of a free slot and passes it to the desktop, with the tray as fallback.
 */
#include "watch/slotnotice.h"

#include "run/desktop.h"
#include "run/serverentry.h"

QString slotFreeText(const ServerEntry &server, bool joining)
{
    const QString where = server.address + u':' + server.port;
    QString text = QStringLiteral("a slot is free on ")
                   + (server.name.isEmpty() ? where : server.name + QStringLiteral(" (") + where + u')');
    if (joining)
        text += QStringLiteral("; joining it");
    return text;
}

void tellSlotFree(Desktop &desktop, const ServerEntry &server, bool joining, std::function<void()> join,
                  std::function<void(const QString &text)> tellByTray)
{
    const QString text = slotFreeText(server, joining);
    // The notice offers its action only when vexto is not already joining; the fallback carries
    // the same text.
    desktop.notify({text, !joining}, std::move(join), [text, tellByTray = std::move(tellByTray)] { tellByTray(text); });
}
