#include "app/pause.h"

#include <QCoreApplication>
#include <QElapsedTimer>

void Pause(double seconds)
{
    QElapsedTimer clock; // monotonic: the time of day may jump
    clock.start();
    while (double(clock.nsecsElapsed()) / 1e9 < seconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}
