#pragma once

#include "storage/atomicfile.h"

#include <QList>
#include <QObject>
#include <QString>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

// Finishes atomic saves away from the window's thread: a file whose text has
// been written whole into its temporary file (AtomicFile) is handed over, and
// a worker syncs it and puts it in place of its target, one file after
// another in the order they were handed over, so two saves of one file land
// in the order they were made. The sync of a large file takes tens of
// milliseconds of disk time that the window need not wait for; the target is
// still replaced only by a complete, synced file. save() hands over the text
// itself, for a file the window's thread is not to write at all; saveWith()
// a function that writes and commits the file itself, returning "" or the
// reason it failed, and that reads only what it was given (implicitly shared
// copies, say), never the window's state.
//
// A commit that fails is told by failed() in the queue's thread, and the
// target stays as it was. finish() waits for every commit and hands back the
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
    ~CommitQueue() override; // waits for every commit

    // name is the file as the user named it, for the message.
    void commit(std::unique_ptr<AtomicFile> file, const QString &name);
    // Writes data whole in place of target (through an AtomicFile), all of it
    // on the worker. A save of the same target still waiting is dropped: the
    // newer text takes its place.
    void save(const QString &target, const QByteArray &data, const QString &name);
    // Runs save, all of it, on the worker.
    void saveWith(const QString &name, std::function<QString()> save);
    // Blocks until every commit handed over has ended; its failures are
    // still told by failed().
    void waitForAll();
    // Waits for every commit; returns the failures failed() has not told.
    QList<Failure> finish();

signals:
    void failed(const QString &name, const QString &reason);

private:
    struct Job
    {
        std::unique_ptr<AtomicFile> file; // written, to commit; null: write data to target
        QString name;
        QString target;
        QByteArray data;
        std::function<QString()> save; // set: the whole save, run instead
    };

    void enqueue(Job job);
    void run();
    void tellFailures();

    std::mutex m_mutex;
    std::condition_variable m_wake; // a job, or the end, for the worker
    std::condition_variable m_done; // the last job handed over has ended
    std::deque<Job> m_jobs;
    bool m_busy = false; // the worker is committing a job
    bool m_stopping = false;
    QList<Failure> m_failures; // not told yet
    std::thread m_worker; // started with the first commit
};
