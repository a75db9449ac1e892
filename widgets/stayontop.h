#pragma once

#include <QtGlobal>

class QWidget;

// Puts a window into the top-most band (mode 1) or takes it out (mode 0) and
// brings it to the top of its band; any other mode does nothing. Position and
// size are kept. The band is the window's stay-on-top flag, which the window
// system honours as it can; a window system without such a band (Wayland)
// leaves the window as it is.
void SetStayOnTop(QWidget *window, qint16 mode);

bool isStayOnTop(const QWidget *window);
