/*
 * Runs many keyed deadlines on one single-shot timer and reports expired keys as a batch through
 * m_due. set queues an entry and records its serial as the key's live one; replaced or removed
 * entries can stay queued until fire or arm finds their serial stale and drops them.
 */
#include "app/deadlines.h"

Deadlines::Deadlines(Due due, QObject *parent) : QObject(parent), m_due(std::move(due))
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &Deadlines::fire);
}

void Deadlines::set(Key key, Clock::time_point deadline)
{
    // With serials 1 and then 2 for the same key, m_live holds 2, so the entry with 1 is ignored
    // when it reaches the top.
    const quint64 serial = ++m_serial;
    m_live.insert(key, serial);
    const bool earliest = m_queue.empty() || deadline < m_queue.top().deadline;
    m_queue.push({deadline, serial, key});
    if (earliest || !m_timer.isActive())
        arm();
}

void Deadlines::remove(Key key)
{
    m_live.remove(key);
    if (m_live.isEmpty()) {
        m_queue = {};
        m_timer.stop();
    }
}

void Deadlines::fire()
{
    const Clock::time_point now = Clock::now();
    QList<Key> due;
    while (!m_queue.empty() && m_queue.top().deadline <= now) {
        const Entry entry = m_queue.top();
        m_queue.pop();
        const auto live = m_live.constFind(entry.key);
        if (live != m_live.cend() && *live == entry.serial) {
            m_live.erase(live);
            due.append(entry.key);
        }
    }
    // Armed before the callback, so that a set or remove made from inside it meets consistent
    // state.
    arm();
    if (!due.isEmpty())
        m_due(due);
}

void Deadlines::arm()
{
    // Deadlines removed or replaced since are dropped as they come up.
    while (!m_queue.empty()) {
        const auto live = m_live.constFind(m_queue.top().key);
        if (live != m_live.cend() && *live == m_queue.top().serial)
            break;
        m_queue.pop();
    }
    if (m_queue.empty()) {
        // 100,000 deadlines of a long ping all leave a large heap behind: let it go.
        m_queue = {};
        m_live.squeeze();
        m_timer.stop();
        return;
    }
    // Rounding up avoids waking early: 2.3 ms becomes 3. An overdue deadline waits 0.
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(m_queue.top().deadline - Clock::now());
    m_timer.start(std::max(wait, std::chrono::milliseconds(0)));
}
