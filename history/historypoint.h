#pragma once

#include "net/serverprobe.h"

#include <QList>
#include <QString>

#include <optional>

// One measurement of a server, as its history keeps it: when, its ping, who
// played and on which map. A server that did not answer has a point with no
// ping, no players and no map.
struct HistoryPoint {
    Server server;   // the list's address as typed, its port and its game
    qint64 time = 0; // seconds since 1970, UTC
    std::optional<qint32> ping; // ms
    std::optional<qint32> humans;
    std::optional<qint32> bots;
    QString map;

    friend bool operator==(const HistoryPoint &, const HistoryPoint &) = default;
};

using HistoryPoints = QList<HistoryPoint>;
