// Start-up to a shown window, and exit (which rewrites the stored list), with
// a stored playlist of 100 000 entries against an empty store, side by side.
// Run: QT_QPA_PLATFORM=offscreen ./startup_bench
#include "app/frmplayer.h"
#include "recordingengine.h"
#include "storedplaylist.h"
#include "userfolders.h"

#include <QApplication>
#include <QElapsedTimer>

#include "benchmain.h"

#include <benchmark/benchmark.h>

namespace {

// Stores the list, then starts a window on it and closes it again, timed.
// With range(1) set, the list gets one more entry before the exit, so the
// store must be written again.
void startAndExit(benchmark::State &state)
{
    const int count = int(state.range(0));
    const bool changed = state.range(1) != 0;
    UserFolders folders;
    if (!storePlaylist(libraryPaths(count))) {
        state.SkipWithError("cannot write the settings store");
        return;
    }
    double startMs = 0, exitMs = 0;
    for (auto _ : state) {
        RecordingEngine engine;
        frmPlayer window(engine);
        QElapsedTimer clock;
        clock.start();
        window.Load({});
        QCoreApplication::processEvents();
        startMs = double(clock.nsecsElapsed()) / 1e6;
        if (changed)
            window.playlist().append(QStringLiteral("/home/user/Music/added.mp3"));
        clock.restart();
        window.close();
        exitMs = double(clock.nsecsElapsed()) / 1e6;
        state.SetIterationTime((startMs + exitMs) / 1e3);
    }
    state.counters["start_ms"] = startMs;
    state.counters["exit_ms"] = exitMs;
}

} // namespace

BENCHMARK(startAndExit)
    ->Args({0, 0})
    ->Args({100'000, 0})
    ->Args({0, 1})
    ->Args({100'000, 1})
    ->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv);
}
