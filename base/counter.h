#pragma once

#include <QString>

#include <optional>

// A usage counter one higher, as decimal text: "4" gives "5". An empty
// counter (no settings yet) counts as 0. Text that is not a whole number, or a
// count that would pass the 32-bit range, gives nothing.
std::optional<QString> raisedCounter(const QString &counter);
