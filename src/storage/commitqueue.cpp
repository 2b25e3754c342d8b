/*
 * Commits AtomicFiles on one worker thread, started by the first commit(). Jobs join m_jobs at the
 * back and run() takes them from the front; failures gather in m_failures until finish() or the
 * queued tellFailures() takes the list, so none is reported by both. The mutex guards what the two
 * threads share.
 */
#include "storage/commitqueue.h"

CommitQueue::CommitQueue(QObject *parent)
    : QObject(parent)
{
}

CommitQueue::~CommitQueue()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    if (m_worker.joinable())
        m_worker.join(); // the worker ends once the queue is empty
}

void CommitQueue::commit(std::unique_ptr<AtomicFile> file, const QString &name)
{
    {
        const std::lock_guard lock(m_mutex);
        m_jobs.push_back({std::move(file), name});
        if (!m_worker.joinable())
            m_worker = std::thread(&CommitQueue::run, this);
    }
    m_wake.notify_one();
}

void CommitQueue::waitForAll()
{
    std::unique_lock lock(m_mutex);
    m_done.wait(lock, [this] { return m_jobs.empty() && !m_busy; });
}

QList<CommitQueue::Failure> CommitQueue::finish()
{
    waitForAll();
    const std::lock_guard lock(m_mutex);
    return std::exchange(m_failures, {});
}

void CommitQueue::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
        if (m_jobs.empty())
            return; // stopping, and nothing left to commit
        Job job = std::move(m_jobs.front());
        m_jobs.pop_front();
        m_busy = true;
        // The lock is dropped for the disk work, so commit() can add jobs meanwhile; m_busy tells
        // waitForAll() of the job that has left m_jobs.
        lock.unlock();
        const bool committed = job.file->commit();
        const QString reason = committed ? QString() : job.file->errorString();
        job.file.reset();
        lock.lock();
        m_busy = false;
        if (!committed) {
            m_failures.append({job.name, reason});
            QMetaObject::invokeMethod(this, &CommitQueue::tellFailures, Qt::QueuedConnection);
        }
        if (m_jobs.empty())
            m_done.notify_all();
    }
}

void CommitQueue::tellFailures()
{
    QList<Failure> failures;
    {
        const std::lock_guard lock(m_mutex);
        // This is empty when finish() came first. The signals go out unlocked, so a slot may call
        // commit().
        failures = std::exchange(m_failures, {});
    }
    for (const Failure &f : failures)
        emit failed(f.name, f.reason);
}
