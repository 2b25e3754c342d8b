#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

// Runs atomic saves (see AtomicFile) away from the window's thread, one
// after another in the order they were handed over, so two saves of one file
// land in the order they were made. Writing and syncing a large file take
// tens of milliseconds of disk time that the window need not wait for; the
// target is still replaced only by a complete, synced file. save() hands
// over the text itself; saveWith() a function that writes and commits the
// file itself, returning "" or the reason it failed, and that reads only what
// it was given (implicitly shared copies, say), never the window's state.
//
// A save that fails is told by failed() in the queue's thread, and the
// target stays as it was. finish() waits for every save and hands back the
// failures not told yet, so a save that fails at the end of the program is
// never lost silently either.
class CommitQueue final : public QObject
{
    Q_OBJECT

public:
    struct Failure
    {
        QString name;
        QString reason;
    };

    explicit CommitQueue(QObject *parent = nullptr);
    ~CommitQueue() override; // waits for every save

    // name is the file as the user named it, for the message.
    // Writes data whole in place of target (through an AtomicFile), all of it
    // on the worker. A save of the same target still waiting is dropped: the
    // newer text takes its place.
    void save(const QString &target, const QByteArray &data, const QString &name);
    // Runs save, all of it, on the worker.
    void saveWith(const QString &name, std::function<QString()> save);
    // Blocks until every save handed over has ended; its failures are
    // still told by failed().
    void waitForAll();
    // Waits for every save; returns the failures failed() has not told.
    QList<Failure> finish();

signals:
    void failed(const QString &name, const QString &reason);

private:
    struct Job
    {
        QString name;
        QString target;                // of save(), "" for saveWith()
        std::function<QString()> save; // "" or why it failed
    };

    void enqueue(Job job);
    void run();
    void tellFailures();

    std::mutex m_mutex;
    std::condition_variable m_wake; // a job, or the end, for the worker
    std::condition_variable m_done; // the last job handed over has ended
    std::deque<Job> m_jobs;
    bool m_busy = false; // the worker is running a save
    bool m_stopping = false;
    QList<Failure> m_failures; // not told yet
    std::thread m_worker;      // started with the first save
};
