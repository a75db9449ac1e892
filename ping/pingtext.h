#pragma once

#include <QString>

#include <optional>

// A measured round-trip time as re-ping and ping all write it into the ping
// column: "999" for no answer in time, "0" for a reply under a millisecond.
QString roundTripText(std::optional<qint32> roundTripTime);
