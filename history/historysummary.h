#pragma once

#include "history/historypoint.h"

#include <QString>

// What a day of a server's points says, as a screen reader reads the graph:
// "last 24 hours: ping 18 to 35 ms, median 21; players 0 to 6".
QString historySummary(const HistoryPoints &points);
