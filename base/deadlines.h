#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <deque>
#include <functional>
#include <queue>
#include <vector>

// The deadlines of many requests, met by one precise timer armed to the
// earliest of them: no polling, and no scan of every request when one ends.
// Each key has at most one deadline; a new one replaces it. Requests that
// wait alike come due in the order they were set: those deadlines queue in
// order, in constant time and without a heap's doubling, and only one set
// earlier than the last goes to the heap.
class Deadlines : public QObject
{
    Q_OBJECT
public:
    using Clock = std::chrono::steady_clock;
    using Key = quint64;
    // Gets the keys whose deadlines have come, earliest first.
    using Due = std::function<void(const QList<Key> &keys)>;

    explicit Deadlines(Due due, QObject *parent = nullptr);

    void set(Key key, Clock::time_point deadline);
    void remove(Key key);
    bool isEmpty() const { return m_live.isEmpty(); }

private:
    struct Entry {
        Clock::time_point deadline;
        quint64 serial; // which of the key's deadlines this is
        Key key;
        bool operator>(const Entry &other) const
        {
            return deadline != other.deadline ? deadline > other.deadline : serial > other.serial;
        }
    };

    void fire();
    void arm();
    void dropStale();
    // The earliest deadline's entry; only when there is one.
    const Entry &earliest() const;
    void popEarliest();
    bool isQueueEmpty() const { return m_inOrder.empty() && m_heap.empty(); }

    Due m_due;
    // Removed and replaced ones stay in these until they come up.
    std::deque<Entry> m_inOrder; // deadlines set no earlier than the one before
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> m_heap; // the others
    QHash<Key, quint64> m_live; // each key's deadline now, by serial
    quint64 m_serial = 0;
    QTimer m_timer;
};
