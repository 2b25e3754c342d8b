#pragma once

#include <QLockFile>

// The single-instance check: a lock file in the user's runtime folder, held
// while the program runs. A lock left behind by a crashed instance is stale
// (its process is gone) and is taken over.
class SingleInstance final
{
public:
    SingleInstance();

    // True when no other instance holds the lock; this one holds it from now on.
    bool acquire();

private:
    QLockFile m_lock;
};
