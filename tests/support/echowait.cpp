/*
 * Turns the engine's callback into a plain return value by processing events until the answer is
 * in or the time is up.
 */
#include "support/echowait.h"

#include "echo/asyncechoengine.h"

#include <QCoreApplication>
#include <QElapsedTimer>

std::optional<qint32> echoAndWait(AsyncEchoEngine &engine, const QString &address, EchoReply &reply)
{
    bool done = false;
    if (!engine.ping(address, reply, [&](const EchoReply &answered) {
            reply = answered;
            done = true;
        }))
        return std::nullopt;
    // No events have been processed yet, so an answer already here did not come through the loop
    // below.
    if (done)
        return -1;
    QElapsedTimer clock;
    clock.start();
    while (!done && clock.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    if (!done)
        return -2;
    return reply.status == EchoStatus::Success ? reply.roundTripTime : -reply.status;
}
