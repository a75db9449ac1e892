/*
 * Serves many keyed deadlines with one single-shot timer and hands the due keys to a callback in
 * one batch. Deadlines set in rising order go to a plain queue and the others to a heap; the
 * earlier of the two fronts is next. A key's newest serial number marks its valid entry, so
 * replaced or removed entries stay queued until they surface and are skipped.
 */
#include "base/deadlines.h"

Deadlines::Deadlines(Due due, QObject *parent) : QObject(parent), m_due(std::move(due))
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &Deadlines::fire);
}

void Deadlines::set(Key key, Clock::time_point deadline)
{
    const quint64 serial = ++m_serial;
    m_live.insert(key, serial);
    // Must be worked out before the new entry is queued, while earliest() still gives the old one.
    const bool first = isQueueEmpty() || deadline < earliest().deadline;
    // Deadlines 10, 20 and 20 all join the queue; a 15 after them goes to the heap.
    if (m_inOrder.empty() || !(m_inOrder.back().deadline > deadline))
        m_inOrder.push_back({deadline, serial, key});
    else
        m_heap.push({deadline, serial, key});
    if (first || !m_timer.isActive())
        arm();
}

void Deadlines::remove(Key key)
{
    m_live.remove(key);
    if (m_live.isEmpty()) {
        m_inOrder = {};
        m_heap = {};
        m_timer.stop();
    }
}

const Deadlines::Entry &Deadlines::earliest() const
{
    if (m_heap.empty())
        return m_inOrder.front();
    if (m_inOrder.empty())
        return m_heap.top();
    return m_heap.top() > m_inOrder.front() ? m_inOrder.front() : m_heap.top();
}

void Deadlines::popEarliest()
{
    if (!m_heap.empty() && &earliest() == &m_heap.top())
        m_heap.pop();
    else
        m_inOrder.pop_front();
}

void Deadlines::fire()
{
    const Clock::time_point now = Clock::now();
    QList<Key> due;
    while (!isQueueEmpty() && earliest().deadline <= now) {
        // A copy, because popEarliest() destroys the entry that earliest() refers to.
        const Entry entry = earliest();
        popEarliest();
        const auto live = m_live.constFind(entry.key);
        if (live != m_live.cend() && *live == entry.serial) {
            m_live.erase(live);
            due.append(entry.key);
        }
    }
    // The timer is armed before the callback runs, so deadlines the callback sets or removes meet
    // a finished state.
    arm();
    if (!due.isEmpty())
        m_due(due);
}

// Deadlines removed or replaced since are dropped as they come up.
void Deadlines::dropStale()
{
    while (!isQueueEmpty()) {
        const auto live = m_live.constFind(earliest().key);
        if (live != m_live.cend() && *live == earliest().serial)
            return;
        popEarliest();
    }
}

void Deadlines::arm()
{
    dropStale();
    if (isQueueEmpty()) {
        // 100,000 deadlines of a long ping all leave large tables behind: let them go.
        m_inOrder = {};
        m_heap = {};
        m_live.squeeze();
        m_timer.stop();
        return;
    }
    // Rounded up: 0.4 ms waits 1 ms, where rounding down would wake the timer before anything is
    // due. A deadline already past waits 0.
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(earliest().deadline - Clock::now());
    m_timer.start(std::max(wait, std::chrono::milliseconds(0)));
}
