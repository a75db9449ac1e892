#pragma once

// A socket's receive buffer, as large as the kernel allows: a burst of
// answers waits there while the window is busy, rather than being dropped.
inline constexpr int kReceiveBuffer = 8 * 1024 * 1024;

// Raises a socket's receive buffer to kReceiveBuffer; where the user may not
// force the size (CAP_NET_ADMIN), the kernel's limit holds.
void raiseReceiveBuffer(int descriptor);
