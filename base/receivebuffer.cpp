/*
 * Tries SO_RCVBUFFORCE first, which may pass the system's limit, and falls back to SO_RCVBUF.
 */
#include "base/receivebuffer.h"

#include <sys/socket.h>

void raiseReceiveBuffer(int descriptor)
{
    const int size = kReceiveBuffer;
    if (::setsockopt(descriptor, SOL_SOCKET, SO_RCVBUFFORCE, &size, sizeof size) != 0)
        ::setsockopt(descriptor, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
}
