#pragma once

#include <QString>
#include <QStringList>

struct ServerEntry;

// What watching tells the player.

// "a slot is free on arena (10.0.0.5:27960)", with "; joining it" where vexto joins.
QString slotFreeText(const ServerEntry &server, bool joining);
// "fragger plays on red arena (10.0.0.5:27960)"; "fragger, Major play on …".
QString buddiesText(const QStringList &names, const ServerEntry &server);
