#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

// Bounds the end of the program once what it keeps is saved: the objects
// still to be destroyed (the media engine, whose opener may hang in a read of
// a stalled file) get a few seconds, after which the process ends with the
// status it was to end with, letting go of its lock.
class ExitDeadline final
{
public:
    ExitDeadline() = default;
    ~ExitDeadline(); // the end came in time
    ExitDeadline(const ExitDeadline &) = delete;
    ExitDeadline &operator=(const ExitDeadline &) = delete;

    // From now on the process ends within timeoutMs, with this status.
    void arm(int status, int timeoutMs = 5000);

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_ended = false;
    std::thread m_watch;
};
