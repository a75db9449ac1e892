#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// Dotted IPv4 text as a 32-bit address, first part in the least significant
// byte, so that the value stored little-endian is in network order:
// "192.168.0.1" gives 16820416. A text that does not have exactly four parts
// (a host name, "1.2.3", "") gives 0. Each part is a whole decimal number,
// blanks around it ignored, cut to its low 8 bits ("300" counts as 44, "-1"
// as 255). Nothing comes back for a fifth part, or a part that is empty, not
// a number or beyond the signed 32-bit range.
std::optional<qint32> AddressToLong(const QString &address);
