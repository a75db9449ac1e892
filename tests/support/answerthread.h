#pragma once

#include <QtGlobal>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <thread>

// The thread of a responder of the tests: it reads the requests waiting on
// its socket and sends each answer at its own time, waking to the
// microsecond, so that many requests are answered side by side.
class AnswerThread
{
public:
    using Clock = std::chrono::steady_clock;

    virtual ~AnswerThread();
    bool isRunning() const { return m_socket >= 0; }
    // How late the latest answer went out after its due time, the most so far:
    // how far a benchmark can trust the delays it injected.
    std::chrono::microseconds worstLateness() const { return std::chrono::microseconds(m_worstLateness.load()); }
    void resetLateness() { m_worstLateness = 0; }
    // Reads the socket at this interval rather than as each request comes in,
    // so that a sender's packet never wakes this thread, as a packet to
    // another machine wakes nothing of the sender's: for benchmarks, whose
    // senders would otherwise pay for waking it. A request is read up to the
    // interval late; answers still count from its receive time.
    void readEvery(std::chrono::microseconds interval) { m_readEvery = interval.count(); }

protected:
    // Starts the thread on an open socket, or none for a socket that is -1.
    void start(int socket);
    // Ends the thread; a derived class calls it first in its destructor.
    void stop();
    int socket() const { return m_socket; }

    // Takes the requests waiting on the socket; answers go out through later().
    virtual void readRequests() = 0;
    void later(Clock::time_point due, std::function<void()> send);

private:
    void run();

    int m_socket = -1;
    std::multimap<Clock::time_point, std::function<void()>> m_queue;
    std::atomic<bool> m_stop{false};
    std::atomic<qint64> m_worstLateness{0}; // µs
    std::atomic<qint64> m_readEvery{0};     // µs; 0: as requests come in
    std::thread m_thread;
};
