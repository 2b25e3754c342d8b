// Preloaded into the real program to stand for a media library that cannot
// start: libmpv's own mpv_create() returns null when it fails.
#include <mpv/client.h>

extern "C" mpv_handle *mpv_create()
{
    return nullptr;
}
