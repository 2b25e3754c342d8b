/*
 * Fills one buffer from the descriptor until end of file, doubling it as needed up to cap + 1
 * bytes; that extra byte proves a file too large.
 */
#include "storage/boundedread.h"

#include <algorithm>
#include <cerrno>

#include <unistd.h>

BoundedRead readBounded(int fd, qint64 sizeHint, qint64 cap)
{
    BoundedRead out;
    // One byte more than expected shows at once whether the file grew.
    out.data.resize(qsizetype(std::clamp<qint64>(sizeHint, 0, cap)) + 1);
    qsizetype filled = 0;
    for (;;) {
        if (filled == out.data.size()) {
            if (out.data.size() > cap)
                break;
            // With a cap of 10 and a hint of 3 the sizes go 4, 8, 11.
            out.data.resize(qsizetype(std::min<qint64>(qint64(out.data.size()) * 2, cap + 1)));
        }
        const ssize_t n = ::read(fd, out.data.data() + filled, size_t(out.data.size() - filled));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            out.error = errno;
            out.data.clear();
            return out;
        }
        if (n == 0)
            break;
        filled += n;
    }
    out.tooLarge = filled > cap;
    out.data.truncate(out.tooLarge ? 0 : filled);
    return out;
}
