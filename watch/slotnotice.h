#pragma once

#include <QString>

#include <functional>

class Desktop;
struct ServerEntry;

// "a slot is free on arena (10.0.0.5:27960)", with "; joining it" where vexto joins.
QString slotFreeText(const ServerEntry &server, bool joining);

// Tells the player that a waited server has a free slot: a desktop
// notification, or else the tray icon's message (tellByTray); never a box.
// Told only, the notification offers "join", which runs join.
void tellSlotFree(Desktop &desktop, const ServerEntry &server, bool joining, std::function<void()> join,
                  std::function<void(const QString &text)> tellByTray);
