#pragma once

#include <QString>

#include <optional>

// Whether a server's address is a host name to look up: letters, digits and
// hyphens in dot-separated labels of 1 to 63 characters, at most 253 in all,
// no label starting or ending with a hyphen, the last label not all digits,
// and not a text the system's own address parser reads as a number ("1.2.3",
// "0x7f000001"). One trailing dot is allowed (an absolute name). The name to
// look up, without that dot; nothing for every other text, which is used as
// an address as it stands.
std::optional<QString> hostNameOf(const QString &address);
