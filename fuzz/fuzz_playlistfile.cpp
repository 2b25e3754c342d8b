// The .odv reader on arbitrary bytes: every path it reads is a non-empty
// line, and writing what was read gives a file that reads the same again.
#include "storage/playlistfile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArrayView bytes(data, qsizetype(size));
    const QStringList paths = playlistfile::parse(bytes);
    for (const QString &path : paths) {
        if (path.isEmpty() || path.contains(u'\r') || path.contains(u'\n'))
            std::abort();
    }
    if (playlistfile::parse(playlistfile::format(paths)) != paths)
        std::abort();
    return 0;
}
