#pragma once

#include <cstdio>
#include <cstdlib>

// Stops the fuzz run at a failed check, saying which line it was.
inline void fuzzCheckAt(bool condition, const char *file, int line)
{
    if (!condition) {
        std::fprintf(stderr, "check failed: %s:%d\n", file, line);
        std::abort();
    }
}
#define CHECK(condition) fuzzCheckAt((condition), __FILE__, __LINE__)
