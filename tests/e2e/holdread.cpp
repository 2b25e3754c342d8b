// Preloaded into the program: a read() of one file that never returns, as on
// a stalled network mount. HOLD_READ_PATH names the file (its absolute path);
// the first HOLD_READ_AFTER reads of it (0 when unset) pass, every later one
// waits for ever, or, when HOLD_READ_UNTIL names a file, until that file
// exists and then reads. With HOLD_READ_FROM set, only reads asking for at
// least that many bytes are held or counted (a look at the file's first
// bytes, as a file dialog takes to tell its type, passes).
#include <atomic>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <dlfcn.h>
#include <unistd.h>

namespace {

std::atomic<int> passed{0};

bool isHeld(int fd, size_t count)
{
    const char *held = getenv("HOLD_READ_PATH");
    if (!held)
        return false;
    if (const char *from = getenv("HOLD_READ_FROM"); from && count < std::strtoull(from, nullptr, 10))
        return false;
    char link[64], path[PATH_MAX];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, path, sizeof path - 1);
    if (n <= 0)
        return false;
    path[n] = '\0';
    if (std::strcmp(path, held) != 0)
        return false;
    const char *after = getenv("HOLD_READ_AFTER");
    return passed.fetch_add(1) >= (after ? std::atoi(after) : 0);
}

} // namespace

extern "C" ssize_t read(int fd, void *buf, size_t count)
{
    using Read = ssize_t (*)(int, void *, size_t);
    static const Read real = reinterpret_cast<Read>(dlsym(RTLD_NEXT, "read"));
    if (isHeld(fd, count)) {
        const char *until = getenv("HOLD_READ_UNTIL");
        if (!until) {
            for (;;)
                pause();
        }
        while (access(until, F_OK) != 0)
            usleep(10000);
    }
    return real(fd, buf, count);
}
