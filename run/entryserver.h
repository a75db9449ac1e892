#pragma once

#include "net/serverprobe.h"
#include "run/serverentry.h"

// The server a list entry names, as the probe is asked about it.
inline Server serverOf(const ServerEntry &entry)
{
    return {entry.address, entry.port, entry.game};
}
