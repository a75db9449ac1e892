#pragma once

#include <QtGlobal>
#include <QString>

// A measured round-trip time as re-ping and ping all write it into the ping
// column: "999" for no answer in time (0) and for one under a millisecond.
QString roundTripText(qint32 roundTripTime);
