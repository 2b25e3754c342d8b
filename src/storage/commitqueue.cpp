/*
 * Passes save jobs from the calling thread to one worker thread through a deque guarded by
 * m_mutex. enqueue() adds a job and starts the worker with the first one; run() takes jobs from
 * the front and runs each with the lock released. Reasons for failure gather in m_failures, which
 * is emptied either by tellFailures(), through the signal, or by finish(), through its return
 * value.
 */
#include "storage/commitqueue.h"

#include "storage/atomicfile.h"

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

void CommitQueue::save(const QString &target, const QByteArray &data, const QString &name)
{
    enqueue({name, target, [target, data] {
                 AtomicFile file(target);
                 return file.open() && file.write(data) && file.commit() ? QString() : file.errorString();
             }});
}

void CommitQueue::saveWith(const QString &name, std::function<QString()> save)
{
    enqueue({name, {}, std::move(save)});
}

void CommitQueue::enqueue(Job job)
{
    {
        const std::lock_guard lock(m_mutex);
        // A save still waiting is of no use once a newer one of its target comes.
        if (!job.target.isEmpty())
            std::erase_if(m_jobs, [&](const Job &queued) { return queued.target == job.target; });
        m_jobs.push_back(std::move(job));
        if (!m_worker.joinable())
            m_worker = std::thread(&CommitQueue::run, this);
    }
    m_wake.notify_one();
}

void CommitQueue::waitForAll()
{
    std::unique_lock lock(m_mutex);
    // The deque is already empty while the last job runs, so m_busy has to be checked too.
    m_done.wait(lock, [this] { return m_jobs.empty() && !m_busy; });
}

QList<CommitQueue::Failure> CommitQueue::finish()
{
    waitForAll();
    const std::lock_guard lock(m_mutex);
    // Empties the list, so a tellFailures() call still waiting in the event loop finds nothing to
    // repeat.
    return std::exchange(m_failures, {});
}

void CommitQueue::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
        if (m_jobs.empty())
            return; // stopping, and nothing left to save
        Job job = std::move(m_jobs.front());
        m_jobs.pop_front();
        m_busy = true;
        // Unlocked while the disk works, so enqueue() does not block its caller.
        lock.unlock();
        const QString reason = job.save();
        job.save = nullptr; // what it holds goes here, off the window's thread
        lock.lock();
        m_busy = false;
        if (!reason.isEmpty()) {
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
        // Taken under the lock but emitted without it: a slot that calls save() would otherwise
        // deadlock on m_mutex.
        failures = std::exchange(m_failures, {});
    }
    for (const Failure &f : failures)
        emit failed(f.name, f.reason);
}
