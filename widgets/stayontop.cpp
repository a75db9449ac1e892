#include "widgets/stayontop.h"

#include "widgets/windowsystem.h"

#include <QWidget>

void SetStayOnTop(QWidget *window, qint16 mode)
{
    // Without a top-most band (Wayland), changing the flag would only re-create the window.
    if ((mode != 0 && mode != 1) || !windowSystemHasTopMostBand())
        return;
    const bool topMost = mode == 1;
    if (isStayOnTop(window) != topMost) {
        // Changing the flag re-creates a shown window hidden; show it again where it was.
        const bool wasShown = window->isVisible();
        const QPoint position = window->pos();
        window->setWindowFlag(Qt::WindowStaysOnTopHint, topMost);
        if (wasShown) {
            window->move(position);
            window->show();
        }
    }
    if (window->isVisible()) {
        window->raise();
        window->activateWindow();
    }
}

bool isStayOnTop(const QWidget *window)
{
    return window->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}
