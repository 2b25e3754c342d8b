/*
 * Runs a thread that ends the process by force unless the object is destroyed before the timeout.
 */
#include "instance/exitdeadline.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

ExitDeadline::~ExitDeadline()
{
    {
        const std::lock_guard lock(m_mutex);
        m_ended = true;
    }
    m_done.notify_all();
    if (m_watch.joinable())
        m_watch.join();
}

void ExitDeadline::arm(int status, int timeoutMs)
{
    m_watch = std::thread([this, status, timeoutMs] {
        std::unique_lock lock(m_mutex);
        // The predicate also catches an m_ended set before this wait began, whose notification
        // nobody heard.
        if (m_done.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return m_ended; }))
            return;
        std::fputs("ondavia: the media engine did not stop in time; the program ends without it\n", stderr);
        std::fflush(stderr);
        // Runs no destructors or atexit handlers, which could hang in turn.
        std::_Exit(status);
    });
}
