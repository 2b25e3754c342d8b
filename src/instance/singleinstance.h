#pragma once

#include <QString>

// The single-instance check: a lock file in the user's runtime folder, held
// while the program runs. A lock left behind by a crashed instance is stale
// (its process is gone) and is taken over, as is one left empty or unreadable
// (its instance was killed while writing it) that no process holds.
//
// The lock is the process's: every SingleInstance of one process shares it.
// The first to acquire it takes it, later ones join in, and it is given back
// when the last of them goes.
class SingleInstance final
{
public:
    enum class State {
        Unchecked,     // acquire() has not run
        Held,          // this process holds the lock
        HeldElsewhere, // another running process holds it
        Unavailable,   // no lock can be made (the folder is not writable …)
    };

    SingleInstance() = default;
    ~SingleInstance();
    SingleInstance(const SingleInstance &) = delete;
    SingleInstance &operator=(const SingleInstance &) = delete;

    // True when this process may run as the instance: it holds the lock from
    // now on, or no lock can be made at all (said on standard error, and the
    // program runs without one). False when another instance runs.
    bool acquire();

    State state() const { return m_state; }
    // Once acquire() found another instance: its process id, 0 when unknown.
    qint64 runningProcess() const { return m_runningProcess; }

    // The folder of the lock (and of the running instance's hand-over
    // socket): the user's runtime folder, else the temporary folder.
    static QString folder();

private:
    State m_state = State::Unchecked;
    qint64 m_runningProcess = 0;
};
