// The echo's reply parser on any packet of any length: never a crash, and an
// answer only with a status the echo knows.

#include "echo/echoreply.h"
#include "echo/icmppacket.h"

#include <cstdlib>

namespace {

bool isKnownStatus(qint32 status)
{
    return status == EchoStatus::Success || (status >= 11002 && status <= 11016);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The first four bytes are the identifier and the sequence of our request.
    if (size < 4)
        return 0;
    const quint16 identifier = quint16(data[0] << 8 | data[1]);
    const quint16 sequence = quint16(data[2] << 8 | data[3]);
    const QByteArrayView packet(reinterpret_cast<const char *>(data) + 4, qsizetype(size - 4));
    if (const std::optional<IcmpAnswer> answer = parseRawPacket(packet, identifier, sequence)) {
        if (!isKnownStatus(answer->status) || !answer->from)
            std::abort();
    }
    if (const std::optional<IcmpAnswer> answer = parseDatagramReply(packet, sequence)) {
        if (answer->status != EchoStatus::Success || answer->data.size() != packet.size() - 8)
            std::abort();
    }
    echoSequence(packet);
    return 0;
}
