// The playlist at 100 000 entries: load, append, remove, save, a drop of
// 1 000 files, scrolling the list, and the memory the entries take. Run:
//   build/bench/playlist_bench --benchmark_filter=Playlist
#include "app/frmplayer.h"
#include "playlisteditor/playlisteditor.h"
#include "storage/playlistfile.h"
#include "support/processmemory.h"
#include "support/recordingengine.h"
#include "support/userfolders.h"
#include "ui/playlistview.h"

#include <QApplication>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QUrl>

#include "benchmain.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

namespace {

constexpr int bigCount = 100000;

QStringList musicPaths(int count, const char *prefix = "")
{
    QStringList paths;
    paths.reserve(count);
    for (int i = 0; i < count; ++i)
        paths.append(QStringLiteral("/home/user/Music%1/Artist %2/Album %3/%4 - Track title number %4.mp3")
                         .arg(QLatin1StringView(prefix))
                         .arg(i / 1000)
                         .arg(i / 10)
                         .arg(i));
    return paths;
}

// A started window on the recording engine, and a saved list of 100 000 entries.
struct Bench
{
    Bench()
    {
        w.Load({});
        w.show();
        listFile = dir.filePath(QStringLiteral("big.odv"));
        playlistfile::write(listFile, musicPaths(bigCount));
        QApplication::processEvents();
    }
    PlaylistEditor &editor() { return *w.findChild<PlaylistEditor *>(); }
    PlaylistView &list() { return *w.controls().List1; }
    void fill(int count)
    {
        w.playlist().clear();
        w.playlist().append(musicPaths(count));
        list().setCurrentIndex(w.playlist().index(0));
        QApplication::processEvents();
    }

    QTemporaryDir dir;
    QString listFile;
    RecordingEngine engine;
    frmPlayer w{engine};
};

double residentMiB()
{
    return double(residentKiB()) / 1024.0;
}

void PlaylistLoadReplace(benchmark::State &state)
{
    Bench b;
    b.fill(bigCount);
    for (auto _ : state)
        b.editor().loadPlaylist(b.listFile, false);
    state.counters["entries"] = b.w.playlist().count();
}

void PlaylistAppendTo100k(benchmark::State &state)
{
    Bench b;
    for (auto _ : state) {
        state.PauseTiming();
        b.fill(bigCount);
        state.ResumeTiming();
        b.editor().loadPlaylist(b.listFile, true);
    }
    state.counters["entries"] = b.w.playlist().count();
}

// Arg 1: a dropped entry is in the list, so Remove rewrites every text.
void PlaylistRemoveMiddle(benchmark::State &state)
{
    Bench b;
    b.fill(bigCount);
    for (auto _ : state) {
        state.PauseTiming();
        b.w.playlist().append(QStringLiteral("/m/extra.mp3"),
                              state.range(0) ? PlaylistModel::Separator::Dropped : PlaylistModel::Separator::Normal);
        b.list().setCurrentIndex(b.w.playlist().index(bigCount / 2));
        state.ResumeTiming();
        b.editor().remove();
    }
    state.counters["entries"] = b.w.playlist().count();
}

void PlaylistSave(benchmark::State &state)
{
    Bench b;
    b.fill(bigCount);
    const QString target = b.dir.filePath(QStringLiteral("saved.odv"));
    b.editor().setDialogs({}, [&](QWidget *, const QString &, const QString &) { return target; });
    for (auto _ : state)
        b.editor().saveList();
    state.counters["MiB"] = double(QFile(target).size()) / (1024.0 * 1024.0);
}

// A real drag onto the list and drop: the URLs become paths, then entries.
void PlaylistDrop1000(benchmark::State &state)
{
    Bench b;
    QList<QUrl> urls;
    for (const QString &p : musicPaths(1000, "-dropped"))
        urls.append(QUrl::fromLocalFile(p));
    QMimeData mime;
    mime.setUrls(urls);
    QWidget *viewport = b.list().viewport();
    const QPointF at = viewport->rect().center();
    for (auto _ : state) {
        state.PauseTiming();
        b.fill(bigCount);
        state.ResumeTiming();
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &enter);
        QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &drop);
    }
    state.counters["entries"] = b.w.playlist().count();
}

// One step of scrolling at 100 000 entries: move and paint the visible page.
void PlaylistScroll(benchmark::State &state)
{
    Bench b;
    b.fill(bigCount);
    QScrollBar &bar = *b.list().verticalScrollBar();
    int step = 0;
    for (auto _ : state) {
        bar.setValue(int((qint64(step++) * 7919) % (bar.maximum() + 1)));
        b.list().viewport()->repaint();
    }
    state.counters["rows"] = b.w.playlist().count();
}

// What 100 000 loaded entries add to the process, shown and laid out.
void PlaylistMemory100k(benchmark::State &state)
{
    for (auto _ : state) {
        Bench b;
        ::malloc_trim(0);
        const double before = residentMiB();
        b.editor().loadPlaylist(b.listFile, false);
        b.list().scrollToBottom();
        QApplication::processEvents();
        ::malloc_trim(0);
        state.counters["added_MiB"] = residentMiB() - before;
        state.counters["entries"] = b.w.playlist().count();
    }
}

} // namespace

BENCHMARK(PlaylistLoadReplace)->Unit(benchmark::kMillisecond);
// These refill the list before each iteration (untimed): a fixed, small count.
BENCHMARK(PlaylistAppendTo100k)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(PlaylistRemoveMiddle)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(PlaylistSave)->Unit(benchmark::kMillisecond);
BENCHMARK(PlaylistDrop1000)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(PlaylistScroll)->Unit(benchmark::kMillisecond);
BENCHMARK(PlaylistMemory100k)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    UserFolders folders;
    return runBenchmarks(argc, argv);
}
