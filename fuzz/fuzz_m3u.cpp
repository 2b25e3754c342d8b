// The M3U/M3U8 reader (#EXTINF titles, comments, paths, file:// URLs,
// addresses) on arbitrary bytes, as if read from a file in /lists. Checked
// (see playlistcheck.h): the entries are lines, never empty, with a title
// each or none, and they survive Save playlist's M3U8 writer unchanged.
#include "playlistcheck.h"
#include "storage/m3ufile.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    checkEntries(m3ufile::parse(QByteArrayView(data, qsizetype(size)), fuzzFolder));
    return 0;
}
