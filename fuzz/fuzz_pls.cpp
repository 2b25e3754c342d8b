// The PLS reader (sections, numbered File and Title keys, their locations)
// on arbitrary bytes, as if read from a file in /lists. Checked
// (see playlistcheck.h): the entries are lines, never empty, with a title
// each or none, and they survive Save playlist's M3U8 writer unchanged.
#include "playlistcheck.h"
#include "storage/plsfile.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    checkEntries(plsfile::parse(QByteArrayView(data, qsizetype(size)), fuzzFolder));
    return 0;
}
