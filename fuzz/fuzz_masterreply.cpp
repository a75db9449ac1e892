// A master server's reply of any bytes, for both games: reading it never
// crashes nor hangs, keeps only listable servers, and a listing stays within
// its limit.

#include "protocol/masterlist.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView datagram(reinterpret_cast<const char *>(data), qsizetype(size));
    ServerListing listing;
    if (const std::optional<MasterReply> reply = parseQuake3MasterReply(datagram))
        listing.add(reply->servers);
    if (const std::optional<QList<ListedServer>> servers = parseQuake2MasterReply(datagram))
        listing.add(*servers);
    for (const ListedServer &server : listing.servers()) {
        if (server.address == 0 || server.port == 0)
            std::abort();
    }
    if (listing.servers().size() > kMostListedServers)
        std::abort();
    return 0;
}
