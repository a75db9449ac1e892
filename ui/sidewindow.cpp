/*
 * Gives the small side windows their common frame and behaviour and brings them onto the screen. A
 * window goes through setUpSideWindow once; openSideWindow then applies the always-on-top setting,
 * centres, shows and raises it, and focuses one control.
 */
#include "ui/sidewindow.h"

#include "app/mainwindow.h"
#include "app/stayontop.h"
#include "ui/accessibility.h"

#include <QAction>

#include <QGuiApplication>
#include <QScreen>
#include <QShortcut>
#include <QWidget>

void setUpSideWindow(QWidget *window, const char *objectName, const QString &caption,
                     QSize clientSize, bool toolFrame)
{
    window->setObjectName(QString::fromLatin1(objectName));
    window->setWindowFlags((toolFrame ? Qt::Tool : Qt::Dialog) | Qt::CustomizeWindowHint
                           | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Closing deletes the window, so a plain pointer to it must not be used afterwards.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(caption);
    window->setFixedSize(clientSize);
    exposeAsWindow(window);
    // Escape closes a side window, as the close box does.
    new QShortcut(QKeySequence::Cancel, window, window, &QWidget::close);
}

void showCentred(QWidget *window)
{
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    QRect frame = window->frameGeometry();
    // On a free area of 1920 by 1040 at the origin, a frame of 400 by 300 gets its top left corner
    // at 760, 370.
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
    window->show();
}

void bringForward(QWidget *window)
{
    window->raise();
    window->activateWindow();
}

void followAlwaysOnTop(QWidget *window, const Main &main)
{
    // Unchecked, the window is left as it is.
    if (main.ui.mnualwaysontop->isChecked())
        SetStayOnTop(window, 1);
}

void openSideWindow(QWidget *window, const Main &main, QWidget *focus)
{
    followAlwaysOnTop(window, main);
    showCentred(window);
    bringForward(window);
    focus->setFocus();
}
