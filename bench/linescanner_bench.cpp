// The line scanner of the text readers against memchr, over the text of a
// playlist of a million 76-byte paths and CR LF line ends (78 MB, warm in
// memory): each scan walks the whole text hit by hit, as a reader does. Prints the throughput
// as "figure: …" lines (the figures in storage/linescanner.h come from here).
//   build/bench/linescanner_bench
#include "storage/linescanner.h"

#include "userwait.h"

#include <QByteArray>
#include <QElapsedTimer>

#include <algorithm>
#include <cstring>

namespace {

QByteArray playlistText()
{
    QByteArray out;
    out.reserve(78'000'000);
    for (int i = 0; i < 1'000'000; ++i)
        out += QStringLiteral("/home/user/Music/Some Artist/Album %1/Track %2 of the album AB.flac\r\n")
                   .arg(i / 12, 6, 10, QLatin1Char('0'))
                   .arg(i, 7, 10, QLatin1Char('0'))
                   .toUtf8();
    return out;
}

const QByteArray &text()
{
    static const QByteArray t = playlistText();
    return t;
}

// Runs scan (which returns the count of hits, so nothing is optimised away)
// over the text and prints its GB/s; ten rounds.
template<typename Scan>
void measure(benchmark::State &state, const char *what, Scan scan)
{
    const QByteArray &t = text();
    Samples gbps;
    qsizetype hits = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        hits = scan(t.constData(), t.size());
        const double s = double(clock.nsecsElapsed()) / 1e9;
        gbps.add(double(t.size()) / s / 1e9);
        state.SetIterationTime(s);
    }
    benchmark::DoNotOptimize(hits);
    report(&state, QStringLiteral("%1 over a 78 MB playlist (%2 hits)").arg(QLatin1StringView(what)).arg(hits), gbps,
           "GB/s");
}

void FindLf(benchmark::State &state)
{
    measure(state, "findAny<LF>", [](const char *p, qsizetype n) {
        qsizetype hits = 0;
        for (qsizetype i = linescanner::findAny<'\n'>(p, 0, n); i < n; i = linescanner::findAny<'\n'>(p, i + 1, n))
            ++hits;
        return hits;
    });
}

void MemchrLf(benchmark::State &state)
{
    measure(state, "memchr(LF)", [](const char *p, qsizetype n) {
        qsizetype hits = 0;
        for (const char *at = p; (at = static_cast<const char *>(std::memchr(at, '\n', size_t(p + n - at)))); ++at)
            ++hits;
        return hits;
    });
}

// The lines walked as the .odv reader walks them: to the next line end, then
// past the run of line ends.
void WalkLines(benchmark::State &state)
{
    measure(state, "lines walked with findAny<LF, CR> and skipAll<LF, CR>", [](const char *p, qsizetype n) {
        qsizetype lines = 0;
        for (qsizetype i = linescanner::skipAll<'\n', '\r'>(p, 0, n); i < n;) {
            ++lines;
            i = linescanner::skipAll<'\n', '\r'>(p, linescanner::findAny<'\n', '\r'>(p, i, n), n);
        }
        return lines;
    });
}

// The same walk with memchr, which looks for one byte only: the nearer of a
// scan for LF and one for CR, each kept until it is passed, then a byte loop
// past the run of line ends.
void WalkLinesMemchr(benchmark::State &state)
{
    measure(state, "lines walked with memchr(LF) and memchr(CR), the nearer", [](const char *p, qsizetype n) {
        const auto next = [p, n](char c, qsizetype from) {
            const void *at = std::memchr(p + from, c, size_t(n - from));
            return at ? static_cast<const char *>(at) - p : n;
        };
        const auto isEnd = [](char c) { return c == '\n' || c == '\r'; };
        qsizetype lines = 0, lf = next('\n', 0), cr = next('\r', 0);
        qsizetype i = 0;
        while (i < n && isEnd(p[i]))
            ++i;
        while (i < n) {
            ++lines;
            if (lf < i)
                lf = next('\n', i);
            if (cr < i)
                cr = next('\r', i);
            i = std::min(lf, cr);
            while (i < n && isEnd(p[i]))
                ++i;
        }
        return lines;
    });
}

void FindIniSpecial(benchmark::State &state)
{
    measure(state, "findAny<the six INI bytes>", [](const char *p, qsizetype n) {
        constexpr auto find = linescanner::findAny<'\n', '\r', '"', ';', '=', '\\'>;
        qsizetype hits = 0;
        for (qsizetype i = find(p, 0, n); i < n; i = find(p, i + 1, n))
            ++hits;
        return hits;
    });
}

} // namespace

BENCHMARK(FindLf)->Iterations(9)->UseManualTime();
BENCHMARK(MemchrLf)->Iterations(9)->UseManualTime();
BENCHMARK(WalkLines)->Iterations(9)->UseManualTime();
BENCHMARK(WalkLinesMemchr)->Iterations(9)->UseManualTime();
BENCHMARK(FindIniSpecial)->Iterations(9)->UseManualTime();

BENCHMARK_MAIN();
