#pragma once

#include <QString>

// One bookmarked server. Every field is text, numbers included, and none is
// validated: a list file may bring anything.
struct ServerEntry {
    QString name;
    QString address;
    QString port;
    QString ping;
    QString game; // a game's tag ("q2", "q3"), or anything a list file brought

    friend bool operator==(const ServerEntry &, const ServerEntry &) = default;
};
// Its texts may move in memory as a whole: a long list grows without copying each entry.
Q_DECLARE_TYPEINFO(ServerEntry, Q_RELOCATABLE_TYPE);
