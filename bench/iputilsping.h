#pragma once

#include <QString>

#include <optional>

// The average round-trip time in milliseconds that Linux's own ping
// (iputils-ping) reports for count echoes to address; nothing when ping is
// not installed or gets no answer.
std::optional<double> iputilsAverageMs(const QString &address, int count);
