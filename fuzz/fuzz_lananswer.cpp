// An answer of any bytes to the LAN's broadcast, for both games: reading it
// never crashes nor hangs, and one taken as Quake 2's is a status reply.

#include "protocol/lansearch.h"
#include "protocol/serverstatus.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView datagram(reinterpret_cast<const char *>(data), qsizetype(size));
    if (isLanAnswer(datagram, Game::Quake2)
        && !parseStatusReply(datagram.first(qMin(datagram.size(), kLargestMasterReply)), Game::Quake2))
        std::abort();
    isLanAnswer(datagram, Game::Q3Test);
    return 0;
}
