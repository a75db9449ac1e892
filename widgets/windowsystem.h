#pragma once

#include <QByteArray>

// What the window system offers the program. Wayland gives programs no
// top-most band and no say over window positions; X11 gives both, so the
// program prefers X11 (XWayland on a Wayland desktop) wherever it exists.

// The platform to ask Qt for, given QT_QPA_PLATFORM and DISPLAY as the
// environment holds them: X11 first where a display exists, Wayland as the
// fall-back; nothing when the user chose a platform or there is no X display.
QByteArray preferredPlatform(const QByteArray &chosenPlatform, const QByteArray &x11Display);

// Whether the running window system keeps windows above others on request.
bool windowSystemHasTopMostBand();
// Whether a minimized window can be brought back without a tray icon: not on
// Wayland, where a compositor may offer no way back.
bool minimizedWindowsComeBack();
