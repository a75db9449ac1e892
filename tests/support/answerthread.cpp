/*
 * Runs one loop on its own thread: it waits for requests or for the next due answer, lets
 * readRequests() take what has come in, then sends what is due. The queue is sorted by due time
 * and has no lock, so later() belongs on this thread, called from readRequests() or from a send.
 */
#include "support/answerthread.h"

#include <algorithm>
#include <ctime>
#include <poll.h>
#include <unistd.h>

AnswerThread::~AnswerThread()
{
    // The thread is joined before the socket is closed, so the loop never polls a closed
    // descriptor.
    stop();
    if (m_socket >= 0)
        ::close(m_socket);
}

void AnswerThread::start(int socket)
{
    m_socket = socket;
    if (m_socket >= 0)
        m_thread = std::thread([this] { run(); });
}

void AnswerThread::stop()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
}

void AnswerThread::later(Clock::time_point due, std::function<void()> send)
{
    m_queue.emplace(due, std::move(send));
}

void AnswerThread::run()
{
    while (!m_stop) {
        // Wake when the next answer is due, and at least every 20 ms to see the stop.
        const std::chrono::microseconds readEvery(m_readEvery.load());
        auto wait = std::chrono::nanoseconds(std::chrono::milliseconds(20));
        if (readEvery.count() > 0)
            wait = std::min<std::chrono::nanoseconds>(wait, readEvery);
        // An answer due in 3 ms cuts the wait to 3 ms; an overdue one gives a negative span,
        // raised to 0 because ppoll() refuses negative times.
        if (!m_queue.empty())
            wait = std::clamp<std::chrono::nanoseconds>(m_queue.begin()->first - Clock::now(),
                                                         std::chrono::nanoseconds(0), wait);
        const timespec timeout{time_t(wait.count() / 1000000000), long(wait.count() % 1000000000)};
        // A negative descriptor is not watched: the wait is a sleep.
        pollfd watch{readEvery.count() > 0 ? -1 : m_socket, POLLIN, 0};
        if (::ppoll(&watch, 1, &timeout, nullptr) > 0 || readEvery.count() > 0)
            readRequests();
        const Clock::time_point now = Clock::now();
        while (!m_queue.empty() && m_queue.begin()->first <= now) {
            // The clock is read again for each answer, so time spent on the sends before it counts
            // as lateness.
            const qint64 late =
                std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - m_queue.begin()->first).count();
            if (late > m_worstLateness)
                m_worstLateness = late;
            m_queue.begin()->second();
            m_queue.erase(m_queue.begin());
        }
    }
}
