#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

// A 1 ms timer on the event loop: how late it fires is how long the loop was
// kept from its events. The longest wait since start(), in ms.
class StallWatch
{
public:
    StallWatch()
    {
        m_beat.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_beat, &QTimer::timeout, [this] { m_longest = std::max(m_longest, m_tick.restart()); });
    }
    void start()
    {
        m_tick.start();
        m_beat.start(1);
    }
    void stop() { m_beat.stop(); }
    qint64 longest() const { return m_longest; }

private:
    QTimer m_beat;
    QElapsedTimer m_tick;
    qint64 m_longest = 0;
};
