// The playlist operations a user waits for, at 10 000, 100 000 and 1 000 000
// entries of 76-byte paths, each timed from the user's action through the
// event loop to the list's repaint (or, for Save, to the window free again
// and to the file in place). The file dialogs are left out of every figure:
// they are answered at once, so what is timed starts when the dialog has closed.
//   Load playlist  (the menu item → the list repainted), the file warm in the
//                  page cache (read just before, as a list just saved or
//                  loaded again is) and cold (its pages dropped first)
//   Remove         (a click on the Remove button → the list repainted)
//   Save playlist  (the menu item → the window free again; also printed:
//                   → the file written, synced to disk and in place, which
//                   happens in the background)
// the longest freeze of the window during each list operation at 1M, and
// what scrolling, a drop of 1 000 files and the entries' memory cost. Each
// prints "figure: …" with its median, range and goal. Under a display the
// window is shown on it, so each repaint is drawn and flushed there:
//   tests/run-xvfb.sh --wm build/bench/playlist_bench
// (without a display it runs on the offscreen platform and says so).
#include "app/playerwindow.h"
#include "playlisteditor/playlisteditor.h"
#include "storage/atomicfile.h"
#include "storage/playlistfile.h"
#include "storage/playlistformat.h"
#include "support/processmemory.h"
#include "support/recordingengine.h"
#include "support/userfolders.h"
#include "widgets/playlistview.h"
#include "widgets/picturebutton.h"

#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include "benchmain.h"
#include "userwait.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

namespace {

// A started window on the recording engine, shown, with a .odv of `count`
// entries ready to load.
struct Bench
{
    explicit Bench(int count)
    {
        w.start({});
        w.show();
        if (!QTest::qWaitForWindowExposed(&w))
            qWarning("the window was not exposed");
        listFile = dir.filePath(QStringLiteral("big.odv"));
        playlistfile::write(listFile, libraryPaths(count));
        editor().setDialogs([this](QWidget *, const QString &, const QString &) { return listFile; },
                            [this](QWidget *, const QString &, const QString &) { return saveTarget; });
        saveTarget = dir.filePath(QStringLiteral("saved.odv"));
        settle();
    }
    PlaylistEditor &editor() { return *w.findChild<PlaylistEditor *>(); }
    PlaylistView &list() { return *w.controls().playlistView; }
    QWidget &viewport() { return *list().viewport(); }
    void fill(int count)
    {
        w.playlist().clear();
        w.playlist().append(libraryPaths(count));
        list().setCurrentIndex(w.playlist().index(0));
        settle();
    }

    QTemporaryDir dir;
    QString listFile;
    QString saveTarget;
    RecordingEngine engine;
    PlayerWindow w{engine};
};

QString entriesText(qint64 count)
{
    return count >= 1'000'000 ? QStringLiteral("%1M").arg(count / 1'000'000)
                              : QStringLiteral("%1k").arg(count / 1000);
}

// The goals: at 100 000 and 1 000 000 entries (none at 10 000).
const Goal *goalFor(QByteArrayView what, qint64 count)
{
    static const Goal load100k{Goal::AtMost, 10, "ms"}, load1M{Goal::AtMost, 100, "ms"};
    static const Goal save100k{Goal::AtMost, 15, "ms"}, save1M{Goal::AtMost, 50, "ms"};
    static const Goal synced100k{Goal::AtMost, 30, "ms"};
    static const Goal remove100k{Goal::AtMost, 2, "ms"}, remove1M{Goal::AtMost, 10, "ms"};
    struct Row
    {
        QByteArrayView what;
        qint64 count;
        const Goal *goal;
    };
    static const Row rows[] = {{"load", 100'000, &load100k},     {"load", 1'000'000, &load1M},
                               {"save", 100'000, &save100k},     {"save", 1'000'000, &save1M},
                               {"synced", 100'000, &synced100k}, {"remove", 100'000, &remove100k},
                               {"remove", 1'000'000, &remove1M}};
    for (const Row &row : rows)
        if (row.what == what && row.count == count)
            return row.goal;
    return nullptr;
}

// Drops the file's pages from the page cache (its own pages only: nothing
// else on the machine is touched), so the next read comes from the disk.
void dropFromCache(const QString &fileName)
{
    const int fd = ::open(QFile::encodeName(fileName).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fdatasync(fd);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
}

// Load playlist from the menu, in place of a list as long as the file's.
// Arg 1: the file cold (its pages dropped from the cache before each load).
void PlaylistLoad(benchmark::State &state)
{
    const int count = int(state.range(0));
    const bool cold = state.range(1) != 0;
    Bench b(count);
    b.fill(count);
    Samples ms;
    for (auto _ : state) {
        state.PauseTiming();
        if (cold)
            dropFromCache(b.listFile);
        state.ResumeTiming();
        const double t = msUntilRepainted(b.viewport(), [&] { b.w.menus().loadPlaylistAction->trigger(); });
        if (t < 0 || b.w.playlist().count() != count) {
            state.SkipWithError("the list did not show the loaded file");
            return;
        }
        ms.add(t);
        state.SetIterationTime(t / 1e3);
        state.PauseTiming();
        settle();
        state.ResumeTiming();
    }
    report(&state,
           QStringLiteral("Load playlist at %1 (menu → list repainted; no dialog; the file %2)")
               .arg(entriesText(count), cold ? u"cold, read from the disk" : u"warm in the page cache"),
           ms, "ms", cold ? nullptr : goalFor("load", count));
}

// A click on Remove with the middle entry selected. Arg 1: a dropped entry
// is in the list, so Remove also rewrites every entry's number.
void PlaylistRemove(benchmark::State &state)
{
    const int count = int(state.range(0));
    const bool dropped = state.range(1) != 0;
    Bench b(count);
    b.fill(count);
    Samples ms;
    for (auto _ : state) {
        state.PauseTiming();
        b.w.playlist().append(QStringLiteral("/m/extra.mp3"),
                              dropped ? PlaylistModel::Separator::Dropped : PlaylistModel::Separator::Normal);
        b.list().setCurrentIndex(b.w.playlist().index(count / 2));
        b.list().scrollTo(b.w.playlist().index(count / 2));
        settle();
        state.ResumeTiming();
        const double t = msUntilRepainted(
            b.viewport(), [&] { QTest::mouseClick(b.w.controls().removeButton, Qt::LeftButton); });
        if (t < 0 || b.w.playlist().count() != count) {
            state.SkipWithError("Remove did not repaint the list");
            return;
        }
        ms.add(t);
        state.SetIterationTime(t / 1e3);
    }
    report(&state,
           QStringLiteral("Remove at %1 (click → list repainted%2)")
               .arg(entriesText(count), dropped ? QStringLiteral(", a dropped entry listed") : QString()),
           ms, "ms", dropped ? nullptr : goalFor("remove", count));
}

// Save playlist from the menu, the dialog answered with a new name each time.
void PlaylistSave(benchmark::State &state)
{
    const int count = int(state.range(0));
    Bench b(count);
    b.fill(count);
    Samples ms, durableMs;
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(b.saveTarget);
        b.saveTarget = b.dir.filePath(QStringLiteral("saved%1.odv").arg(n++ % 2));
        QFile::remove(b.saveTarget);
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        b.w.menus().savePlaylistAction->trigger();
        const double t = double(clock.nsecsElapsed()) / 1e6;
        // The sync and the rename run in the background: the file is in
        // place and on disk when they end.
        b.editor().waitForSaves();
        durableMs.add(double(clock.nsecsElapsed()) / 1e6);
        if (!QFileInfo::exists(b.saveTarget)) {
            state.SkipWithError("the saved file is not in place");
            return;
        }
        ms.add(t);
        state.SetIterationTime(t / 1e3);
    }
    if (playlistfile::read(b.saveTarget).paths.size() != count)
        state.SkipWithError("the saved file does not hold the list");
    state.counters["MiB"] = double(QFile(b.saveTarget).size()) / (1024.0 * 1024.0);
    report(
        &state,
        QStringLiteral("Save playlist at %1 (menu → window free again, the file written in the background; no dialog)")
            .arg(entriesText(count)),
        ms, "ms", goalFor("save", count));
    report(nullptr,
           QStringLiteral("Save playlist at %1 (menu → file synced to disk and in place; no dialog)")
               .arg(entriesText(count)),
           durableMs, "ms", goalFor("synced", count));
}

// A real drag onto the list and drop of 1 000 files: the URLs become
// entries, to the list's repaint.
void PlaylistDrop1000(benchmark::State &state)
{
    const int count = int(state.range(0));
    Bench b(count);
    QList<QUrl> urls;
    for (const QString &p : libraryPaths(1000))
        urls.append(QUrl::fromLocalFile(p + QStringLiteral(".dropped")));
    QMimeData mime;
    mime.setUrls(urls);
    const QPointF at = b.viewport().rect().center();
    Samples ms;
    for (auto _ : state) {
        state.PauseTiming();
        b.fill(count);
        state.ResumeTiming();
        const double t = msUntilRepainted(b.viewport(), [&] {
            QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&b.viewport(), &enter);
            QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&b.viewport(), &drop);
        });
        ms.add(t);
        state.SetIterationTime(t / 1e3);
    }
    report(&state, QStringLiteral("Drop 1000 files (drop → list repainted) onto %1").arg(entriesText(count)), ms,
           "ms");
}

// One step of scrolling: the scroll bar moved, to the repaint.
void PlaylistScroll(benchmark::State &state)
{
    const int count = int(state.range(0));
    Bench b(count);
    b.fill(count);
    QScrollBar &bar = *b.list().verticalScrollBar();
    int step = 0;
    Samples ms;
    for (auto _ : state) {
        // A step to another place each time (the same value would paint nothing).
        int to = bar.value();
        while (to == bar.value())
            to = int((qint64(step++) * 7919) % (bar.maximum() + 1));
        const double t = msUntilRepainted(b.viewport(), [&] { bar.setValue(to); });
        ms.add(t);
        state.SetIterationTime(t / 1e3);
    }
    report(&state, QStringLiteral("Scroll one step (→ list repainted) at %1").arg(entriesText(count)), ms, "ms");
}

// The list operations whose longest freeze is measured at 1M entries.
enum FreezeOperation { FreezeLoad, FreezeSave, FreezeRemove, FreezeScroll, FreezeKeys, freezeOperations };
const char16_t *const freezeNames[freezeOperations] = {u"Load playlist", u"Save playlist", u"Remove",
                                                       u"scrolling (five jumps of the scroll bar)",
                                                       u"keys (End, Home, Page Down, Down)"};

// The longest time the window did not answer during one list operation at
// 1M entries: from the user's action through its repaint and 300 ms of the
// event loop after it (what the operation leaves to run later included).
void PlaylistFreeze(benchmark::State &state)
{
    constexpr int count = 1'000'000;
    const auto operation = FreezeOperation(state.range(0));
    Bench b(count);
    b.fill(count);
    QScrollBar &bar = *b.list().verticalScrollBar();
    FreezeMeter meter;
    Samples ms;
    int round = 0;
    const auto repainted = [&b](const std::function<void()> &action) {
        return msUntilRepainted(b.viewport(), action) >= 0;
    };
    for (auto _ : state) {
        ++round;
        if (operation == FreezeRemove) {
            b.w.playlist().append(QStringLiteral("/m/extra.mp3"));
            b.list().setCurrentIndex(b.w.playlist().index(count / 2));
            b.list().scrollTo(b.w.playlist().index(count / 2));
        }
        b.saveTarget = b.dir.filePath(QStringLiteral("frozen%1.odv").arg(round % 2));
        settle();
        meter.start();
        bool ok = true;
        switch (operation) {
        case FreezeLoad:
            ok = repainted([&] { b.w.menus().loadPlaylistAction->trigger(); });
            break;
        case FreezeSave:
            b.w.menus().savePlaylistAction->trigger();
            break;
        case FreezeRemove:
            ok = repainted([&] { QTest::mouseClick(b.w.controls().removeButton, Qt::LeftButton); });
            break;
        case FreezeScroll:
            for (int i = 1; i <= 5 && ok; ++i)
                ok = repainted([&] { bar.setValue(int(qint64(bar.maximum()) * ((i * 37 + round) % 100) / 100)); });
            break;
        case FreezeKeys:
            for (Qt::Key key : {Qt::Key_End, Qt::Key_Home, Qt::Key_PageDown, Qt::Key_Down})
                ok = ok && repainted([&] { QTest::keyClick(&b.list(), key); });
            break;
        case freezeOperations:
            break;
        }
        QElapsedTimer after;
        after.start();
        while (after.elapsed() < 300)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        const double t = meter.stop();
        b.editor().waitForSaves();
        if (!ok || b.w.playlist().count() != count) {
            state.SkipWithError("the operation did not repaint the list");
            return;
        }
        ms.add(t);
        state.SetIterationTime(t / 1e3);
    }
    static const Goal goal{Goal::AtMost, 100, "ms"};
    report(&state,
           QStringLiteral("longest freeze during %1 at 1M (the window not answering; no dialog)")
               .arg(QStringView(freezeNames[operation])),
           ms, "ms", &goal);
}

// A playlist reader alone: its time and the memory it holds at its peak, as
// a multiple of the file's size. The .odv reader's figures set the file size
// cap; the M3U8 read is of the file Save playlist writes, a title an entry.
void PlaylistFileRead(benchmark::State &state)
{
    const int count = int(state.range(0));
    const bool m3u = state.range(1) == 1;
    QTemporaryDir dir;
    const QString file = dir.filePath(m3u ? QStringLiteral("list.m3u8") : QStringLiteral("list.odv"));
    const PathList paths = PathList::fromStringList(libraryPaths(count));
    QStringList titles;
    if (m3u) {
        titles.reserve(count);
        for (int i = 0; i < count; ++i)
            titles.append(QStringLiteral("Some Artist - Track %1").arg(i));
    }
    textfilesave::Written written = writePlaylistUncommitted(file, paths, titles);
    if (!written.file || !written.file->commit()) {
        state.SkipWithError("the file was not written");
        return;
    }
    const double mb = double(QFileInfo(file).size()) / 1e6;
    Samples ms;
    double peakFactor = 0;
    for (auto _ : state) {
        ::malloc_trim(0);
        QFile clear(QStringLiteral("/proc/self/clear_refs"));
        if (clear.open(QIODevice::WriteOnly))
            clear.write("5"); // the peak starts again from here
        clear.close();
        const qint64 before = residentKiB();
        QElapsedTimer clock;
        clock.start();
        const PlaylistRead result = readPlaylist(file);
        const double t = double(clock.nsecsElapsed()) / 1e6;
        peakFactor = double(peakResidentKiB() - before) * 1024 / (mb * 1e6);
        if (result.paths.size() != count) {
            state.SkipWithError("the file did not read back");
            return;
        }
        ms.add(t);
        state.SetIterationTime(t / 1e3);
    }
    state.counters["MB_per_s"] = mb / (ms.median() / 1e3);
    state.counters["peak_x_file"] = peakFactor;
    report(&state,
           QStringLiteral("the %1 reader alone at %2 (%3 MB, %4 MB/s, peak memory %5 × the file)")
               .arg(m3u ? QStringLiteral("M3U8") : QStringLiteral(".odv"))
               .arg(entriesText(count))
               .arg(mb, 0, 'f', 1)
               .arg(mb / (ms.median() / 1e3), 0, 'f', 0)
               .arg(peakFactor, 0, 'f', 1),
           ms, "ms");
}

// What the loaded entries add to the process, shown and laid out.
void PlaylistMemory(benchmark::State &state)
{
    const int count = int(state.range(0));
    for (auto _ : state) {
        Bench b(count);
        ::malloc_trim(0);
        const double before = double(residentKiB()) / 1024.0;
        b.editor().loadPlaylist(b.listFile, false);
        b.list().scrollToBottom();
        settle();
        ::malloc_trim(0);
        const double added = double(residentKiB()) / 1024.0 - before;
        state.counters["added_MiB"] = added;
        state.counters["bytes_per_entry"] = added * 1024 * 1024 / count;
        std::printf("figure: memory of %s loaded entries: %.1f MiB (%.0f bytes an entry)\n",
                    qPrintable(entriesText(count)), added, added * 1024 * 1024 / count);
    }
}

void sizes(benchmark::internal::Benchmark *b)
{
    b->Arg(10'000)->Arg(100'000)->Arg(1'000'000);
}

} // namespace

BENCHMARK(PlaylistLoad)
    ->ArgsProduct({{10'000, 100'000, 1'000'000}, {0, 1}})
    ->Iterations(9)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(PlaylistRemove)
    ->ArgsProduct({{10'000, 100'000, 1'000'000}, {0, 1}})
    ->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(PlaylistSave)->Apply(sizes)->Iterations(9)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(PlaylistDrop1000)->Arg(100'000)->Iterations(9)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(PlaylistScroll)->Arg(100'000)->Arg(1'000'000)->Iterations(30)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(PlaylistFreeze)
    ->DenseRange(0, freezeOperations - 1)
    ->Iterations(7)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(PlaylistFileRead)
    ->ArgsProduct({{10'000, 100'000, 1'000'000, 3'000'000}, {0}})
    ->ArgsProduct({{10'000, 100'000, 1'000'000}, {1}})
    ->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(PlaylistMemory)->Arg(100'000)->Arg(1'000'000)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    UserFolders folders;
    return runBenchmarks(argc, argv);
}
