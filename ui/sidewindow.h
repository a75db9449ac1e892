#pragma once

#include <QSize>
#include <QString>

class QWidget;

// The small windows beside the main window: fixed size, a close box only, no
// taskbar entry, Escape closes them; each closing destroys the window.
void setUpSideWindow(QWidget *window, const char *objectName, const QString &caption,
                     QSize clientSize, bool toolFrame = true);

void showCentred(QWidget *window);

// Raises a window that is open and gives it the focus.
void bringForward(QWidget *window);
