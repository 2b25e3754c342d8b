#include "storage/boundedread.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <system_error>
#include <thread>
#include <vector>

#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

namespace {

constexpr quintptr hugePage = 2 * 1024 * 1024;
// The least each reader takes; a file of less than two is read by one
// read() after another.
constexpr qint64 sliceSize = 1024 * 1024;
constexpr unsigned maxReaders = 8;

// A large buffer is backed by huge pages where the system offers them on
// request: a 78 MB file then costs some forty page faults instead of twenty
// thousand.
void preferHugePages(QByteArray &buffer)
{
    constexpr quintptr page = 4096;
    if (buffer.size() < qsizetype(2 * hugePage))
        return;
    const quintptr from = (quintptr(buffer.data()) + page - 1) & ~(page - 1);
    const quintptr to = (quintptr(buffer.data()) + quintptr(buffer.size())) & ~(page - 1);
    ::madvise(reinterpret_cast<void *>(from), to - from, MADV_HUGEPAGE);
}

// Fills the first `size` bytes of the buffer from a regular file in slices
// read side by side, each by a thread of its own: the kernel's making of a
// fresh buffer's pages (zeroing them) and its copy of the file into them cost
// more than the whole scan of the text that follows, and they run on every
// core at once. Returns how far the buffer holds the file without a gap (a
// file cut short meanwhile, or one not in the page cache, ends a slice
// early), or -errno.
qint64 readInSlices(int fd, char *buffer, qint64 size)
{
    // Slices end on huge-page boundaries of the buffer, so no two readers
    // fault in the same page.
    const unsigned readers = std::clamp<unsigned>(std::thread::hardware_concurrency(), 1, maxReaders);
    const qint64 share = std::max<qint64>(sliceSize, (size + readers - 1) / readers);
    const qint64 perReader = (share + qint64(hugePage) - 1) & ~qint64(hugePage - 1);
    const qint64 firstEnd =
        qint64(((quintptr(buffer) + quintptr(perReader) + hugePage - 1) & ~(hugePage - 1)) - quintptr(buffer));
    struct Slice
    {
        qint64 from, to, reached = 0;
        int error = 0;
    };
    std::vector<Slice> slices;
    for (qint64 from = 0; from < size; from = slices.back().to)
        slices.push_back({from, std::min(size, from == 0 ? firstEnd : from + perReader)});
    // Only what the page cache holds: a file that must come from the disk
    // comes faster read in order, so a slice stops where the cache does and
    // the rest is left to the serial read that follows. The file's first
    // megabyte tells on this thread whether it is there at all, before any
    // other place of the file is asked for (which would start the disk's
    // reading ahead there).
    const auto readSlice = [fd, buffer](Slice &s) {
        qint64 at = s.from;
        while (at < s.to) {
            iovec into{buffer + at, size_t(s.to - at)};
            const ssize_t n = ::preadv2(fd, &into, 1, off_t(at), RWF_NOWAIT);
            if (n < 0 && errno == EINTR)
                continue;
            const bool uncached = n < 0 && (errno == EAGAIN || errno == EOPNOTSUPP || errno == EINVAL);
            if (n <= 0) {
                s.error = n < 0 && !uncached ? errno : 0;
                break;
            }
            at += n;
        }
        s.reached = at;
    };
    Slice probe{0, std::min(size, sliceSize)};
    readSlice(probe);
    if (probe.error != 0)
        return -probe.error;
    if (probe.reached < probe.to)
        return probe.reached;
    slices[0].from = probe.to;
    std::vector<std::thread> threads;
    threads.reserve(slices.size() - 1);
    for (size_t i = 1; i < slices.size(); ++i) {
        try {
            threads.emplace_back(readSlice, std::ref(slices[i]));
        } catch (const std::system_error &) {
            readSlice(slices[i]); // no thread to be had (a process limit): read it here
        }
    }
    readSlice(slices[0]);
    for (std::thread &t : threads)
        t.join();
    for (const Slice &s : slices) {
        if (s.error != 0)
            return -s.error;
        if (s.reached < s.to)
            return s.reached;
    }
    return size;
}

} // namespace

BoundedRead readBounded(int fd, qint64 sizeHint, qint64 cap)
{
    BoundedRead out;
    // One byte more than expected shows at once whether the file grew.
    out.data.resize(qsizetype(std::clamp<qint64>(sizeHint, 0, cap)) + 1);
    preferHugePages(out.data);
    qsizetype filled = 0;
    struct stat st = {};
    if (out.data.size() > 2 * sliceSize && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        const qint64 reached = readInSlices(fd, out.data.data(), out.data.size() - 1);
        if (reached < 0) {
            out.error = int(-reached);
            out.data.clear();
            return out;
        }
        // What follows, if anything, is read on from there.
        filled = ::lseek(fd, off_t(reached), SEEK_SET) == off_t(reached) ? qsizetype(reached) : 0;
    }
    for (;;) {
        if (filled == out.data.size()) {
            if (out.data.size() > cap)
                break;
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
