#pragma once

#include <QSize>
#include <QString>

#include <functional>

class QAction;
class QWidget;

// Where the side windows stand: over the main window, which owns them, and in
// the top-most band while "always on top" is ticked.
struct SideWindowPlace {
    QWidget *owner = nullptr;
    const QAction *alwaysOnTop = nullptr;
    // Shows the owner again once a side window that hid it closes; does
    // nothing once the program is ending.
    std::function<void()> showOwner;
};

// The small windows beside the main window: fixed size, a close box only, no
// taskbar entry, Escape closes them (an open drop-down closes alone); each
// closing destroys the window, unless the window keeps itself.
void setUpSideWindow(QWidget *window, const char *objectName, const QString &caption,
                     QSize clientSize, bool toolFrame = true);

void showCentred(QWidget *window);

// Raises a window that is open and gives it the focus.
void bringForward(QWidget *window);

// A side window opens in the top-most band while "always on top" is ticked.
void followAlwaysOnTop(QWidget *window, const SideWindowPlace &place);

// Opens a side window as most open: top-most with "always on top", centred,
// brought forward, with the focus on the given control.
void openSideWindow(QWidget *window, const SideWindowPlace &place, QWidget *focus);
