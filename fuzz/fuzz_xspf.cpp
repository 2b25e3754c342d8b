// The XSPF reader (QXmlStreamReader over tracks, their locations and
// titles) on arbitrary bytes, as if read from a file in /lists. Checked
// (see playlistcheck.h): the entries are lines, never empty, with a title
// each or none, and they survive Save playlist's M3U8 writer unchanged.
#include "playlistcheck.h"
#include "storage/xspffile.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    checkEntries(xspffile::parse(QByteArrayView(data, qsizetype(size)), fuzzFolder));
    return 0;
}
