#pragma once

#include <QByteArray>

// Reads an open file to its end in one buffer, never holding more than a cap:
// a file that grew past the cap after it was looked at (or a size that lied)
// is told as too large instead of being read whole. The descriptor should be
// non-blocking, so a file swapped for a pipe cannot stall the caller. A large
// regular file is read in slices by several threads at once.
struct BoundedRead
{
    QByteArray data; // what was read, when it was read whole
    int error = 0; // errno of a failed read, else 0
    bool tooLarge = false; // more than cap bytes
    bool ok() const { return error == 0 && !tooLarge; }
};

// sizeHint is the size the file had when it was looked at.
BoundedRead readBounded(int fd, qint64 sizeHint, qint64 cap);
