#pragma once

#include <QTimer>

#include <chrono>

// Questions to many servers go out at a steady pace, so that a long list is
// no flood: ping all's echoes, find servers' status queries. The pace counts
// from the run's start, not from ticks of a timer, so that a late tick sends
// what is due rather than losing its share.
inline constexpr int kSendsPerMillisecond = 64;
// How often a paced run looks whether it may send more.
inline constexpr std::chrono::milliseconds kPacingTick{1};

// A paced run's timer: a precise tick every kPacingTick while it runs.
inline void makePacer(QTimer &timer)
{
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(kPacingTick);
}
// The longest a paced run sends or writes without letting the window handle
// its events: a send on loopback costs the kernel's delivery too, and a busy
// machine sends slower rather than freezing the window.
inline constexpr std::chrono::milliseconds kWorkSlice{4};

class SendPace
{
public:
    using Clock = std::chrono::steady_clock;

    void start()
    {
        m_start = Clock::now();
        m_sent = 0;
    }
    // Sends the pace allows now: a first millisecond's share at once, then the
    // rate times the time since the start, less those sent.
    qint64 allowed() const
    {
        const qint64 micros = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - m_start).count();
        return kSendsPerMillisecond + micros * kSendsPerMillisecond / 1000 - m_sent;
    }
    void sent() { ++m_sent; }

private:
    Clock::time_point m_start = Clock::now();
    qint64 m_sent = 0;
};
