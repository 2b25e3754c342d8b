#pragma once

#include <QtGlobal>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

// The scans the text readers (.odv playlists, the INI store) spend their time
// in: the first byte from i on that is one of a few given bytes, or the first
// that is none of them. Sixteen bytes are compared at a time where SSE2 is
// there, a byte at a time after the last whole sixteen and elsewhere.
//
// Measured against memchr (bench/linescanner_bench: a 78 MB playlist of
// 76-byte lines ending in CR LF, warm in memory; the medians of 9 rounds, in
// four runs on the shared 15-core benchmark machine):
//   findAny<LF>                        7.8-9.1 GB/s   memchr(LF)   8.1-9.9 GB/s
//   the reader's walk over the lines   5.3-5.9 GB/s   with memchr  4.5-6.5 GB/s
//     (findAny<LF, CR>, skipAll<LF, CR>)               (the nearer of memchr(LF)
//                                                       and memchr(CR), a byte
//                                                       loop past the line ends)
//   findAny<the six INI bytes>         3.4-4.2 GB/s   memchr has no counterpart
// memchr is some 8 % faster for one byte, by its wider loads; a line end is
// either of two bytes, which memchr finds only with two scans, and there the
// two are even. One scanner for every set of bytes is kept.
namespace linescanner {

namespace detail {

#ifdef __SSE2__
// A bit for each of the sixteen bytes at p that is one of Bytes.
template<char... Bytes>
inline unsigned matches(const char *p)
{
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
    const __m128i hit = (_mm_setzero_si128() | ... | _mm_cmpeq_epi8(v, _mm_set1_epi8(Bytes)));
    return unsigned(_mm_movemask_epi8(hit));
}
#endif

template<char... Bytes>
constexpr bool isOneOf(char c)
{
    return ((c == Bytes) || ...);
}

} // namespace detail

// The first position from i on (up to n) that holds one of Bytes, or n.
template<char... Bytes>
qsizetype findAny(const char *p, qsizetype i, qsizetype n)
{
#ifdef __SSE2__
    for (; i + 16 <= n; i += 16) {
        if (const unsigned mask = detail::matches<Bytes...>(p + i))
            return i + __builtin_ctz(mask);
    }
#endif
    while (i < n && !detail::isOneOf<Bytes...>(p[i]))
        ++i;
    return i;
}

// The first position from i on (up to n) that holds none of Bytes, or n.
template<char... Bytes>
qsizetype skipAll(const char *p, qsizetype i, qsizetype n)
{
#ifdef __SSE2__
    for (; i + 16 <= n; i += 16) {
        if (const unsigned others = ~detail::matches<Bytes...>(p + i) & 0xFFFFu)
            return i + __builtin_ctz(others);
    }
#endif
    while (i < n && detail::isOneOf<Bytes...>(p[i]))
        ++i;
    return i;
}

} // namespace linescanner
