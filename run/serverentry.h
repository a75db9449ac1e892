#pragma once

#include <QString>

// The game tags of the list: Quake 2 and Q3Test (every game of the Quake 3 protocol).
inline const QString kQuake2Tag = QStringLiteral("q2");
inline const QString kQ3testTag = QStringLiteral("q3");

// One bookmarked server. Every field is text, numbers included, and none is
// validated: a list file may bring anything.
struct ServerEntry {
    QString name;
    QString address;
    QString port;
    QString ping;
    QString game; // "q2" (Quake 2), "q3" (Q3Test), or anything a list file brought

    friend bool operator==(const ServerEntry &, const ServerEntry &) = default;
};
// Its texts may move in memory as a whole: a long list grows without copying each entry.
Q_DECLARE_TYPEINFO(ServerEntry, Q_RELOCATABLE_TYPE);
