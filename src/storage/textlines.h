#pragma once

#include <QByteArrayView>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

// The lines of a playlist's text: CR LF, CR alone and LF alone all end a
// line, and a run of line ends is passed over at once (playlists skip empty
// lines). The scan takes 16 bytes at a time where SSE2 is there, as a
// million-entry list is read in a fraction of a second.
namespace textlines {

inline constexpr QByteArrayView bom{"\xEF\xBB\xBF"};

// The first CR or LF from i on, or n.
inline qsizetype findLineEnd(const char *p, qsizetype i, qsizetype n)
{
#ifdef __SSE2__
    const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r');
    while (i + 16 <= n) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
        const int mask = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr)));
        if (mask != 0)
            return i + __builtin_ctz(unsigned(mask));
        i += 16;
    }
#endif
    while (i < n && p[i] != '\n' && p[i] != '\r')
        ++i;
    return i;
}

// The first byte from i on that is no CR or LF, or n.
inline qsizetype skipLineEnds(const char *p, qsizetype i, qsizetype n)
{
#ifdef __SSE2__
    const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r');
    while (i + 16 <= n) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
        const int ends = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr)));
        if (ends != 0xFFFF)
            return i + __builtin_ctz(unsigned(~ends & 0xFFFF));
        i += 16;
    }
#endif
    while (i < n && (p[i] == '\n' || p[i] == '\r'))
        ++i;
    return i;
}

// Calls take(from, to) for every line of the text that is not empty (the
// reader skips empty lines, so a run of line ends is passed over at once).
template<typename Take>
void forEachLine(QByteArrayView data, Take take)
{
    const char *p = data.data();
    const qsizetype n = data.size();
    for (qsizetype start = skipLineEnds(p, 0, n); start < n;) {
        const qsizetype end = findLineEnd(p, start, n);
        if (!take(start, end))
            return;
        start = skipLineEnds(p, end, n);
    }
}

} // namespace textlines
