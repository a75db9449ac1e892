#pragma once

#include "run/desktop.h"

#include <QString>
#include <QStringList>

#include <functional>

struct ServerEntry;

// What watching tells the player, and how.

// "a slot is free on arena (10.0.0.5:27960)", with "; joining it" where vexto joins.
QString slotFreeText(const ServerEntry &server, bool joining);
// "fragger plays on red arena (10.0.0.5:27960)"; "fragger, Major play on …".
QString buddiesText(const QStringList &names, const ServerEntry &server);

// A desktop notification, or else the tray icon's message (tellByTray);
// never a box. A notice that offers "join" runs join when the player picks it.
void tellPlayer(Desktop &desktop, const Notice &notice, std::function<void()> join,
                std::function<void(const QString &text)> tellByTray);
