#pragma once

#include "storage/linescanner.h"

#include <QByteArrayView>

// The lines of a playlist's text: CR LF, CR alone and LF alone all end a
// line, and a run of line ends is passed over at once (playlists skip empty
// lines). The scan is the line scanner's, as a million-entry list is read in
// a fraction of a second.
namespace textlines {

inline constexpr QByteArrayView bom{"\xEF\xBB\xBF"};

// Calls take(from, to) for every line of the text that is not empty (the
// reader skips empty lines, so a run of line ends is passed over at once).
template<typename Take>
void forEachLine(QByteArrayView data, Take take)
{
    const char *p = data.data();
    const qsizetype n = data.size();
    using linescanner::findAny, linescanner::skipAll;
    for (qsizetype start = skipAll<'\n', '\r'>(p, 0, n); start < n;) {
        const qsizetype end = findAny<'\n', '\r'>(p, start, n);
        if (!take(start, end))
            return;
        start = skipAll<'\n', '\r'>(p, end, n);
    }
}

} // namespace textlines
