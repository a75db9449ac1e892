#pragma once

#include "ping/pingparts.h"

#include <QObject>

// "re-ping" and "ping all".
class PingCommands : public QObject
{
    Q_OBJECT
public:
    PingCommands(const PingParts &parts, QObject *parent);

    // Pings the selected server and writes its ping column when the answer
    // comes; the window works on meanwhile.
    void rePing();
    // Pings every server from the first to the last, many at once, and writes
    // their ping column in list order (PingAllRun).
    void pingAll();

private:
    PingParts m_parts;
};
