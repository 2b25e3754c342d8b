// The compact view with a large playlist, at 100 000 and 1 000 000 entries:
//   View → Compact  (the menu item → the window answering again: the longest
//                    freeze of the GUI thread from the item to 300 ms after it)
//   the files menu  (a click on "List" → the menu painted, and the longest
//                    freeze meanwhile)
//   one range       (a range of 500 files opened → painted)
//   rebuilding      (the menu built again, as Add file and Open file do
//                    while compact)
// Each prints "figure: …" with its median, range and goal. Under a display
// the window is shown on it:
//   tests/run-xvfb.sh --wm build/bench/views_bench
#include "app/playerwindow.h"
#include "recordingengine.h"
#include "widgets/menulabel.h"
#include "userfolders.h"
#include "window/compactview.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include "benchmain.h"
#include "userwait.h"

#include <benchmark/benchmark.h>

namespace {

QString entriesText(qint64 count)
{
    return count >= 1'000'000 ? QStringLiteral("%1M").arg(count / 1'000'000) : QStringLiteral("%1k").arg(count / 1000);
}

// Reports the time from start until menu first paints, then closes it.
class FirstPaint final : public QObject
{
public:
    FirstPaint(QMenu &menu, const QElapsedTimer &clock)
        : m_menu(menu), m_clock(clock)
    {
        m_menu.installEventFilter(this);
    }
    ~FirstPaint() override { m_menu.removeEventFilter(this); }

    qint64 nanoseconds = -1;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &m_menu && event->type() == QEvent::Paint && nanoseconds < 0) {
            nanoseconds = m_clock.nsecsElapsed();
            QTimer::singleShot(0, &m_menu, &QMenu::close);
        }
        return false;
    }

private:
    QMenu &m_menu;
    const QElapsedTimer &m_clock;
};

struct Window
{
    explicit Window(int entries)
    {
        w.start({});
        w.playlist().append(libraryPaths(entries));
        w.show();
        if (!QTest::qWaitForWindowExposed(&w))
            qWarning("the window was not exposed");
        settle();
    }
    UserFolders folders;
    RecordingEngine engine;
    PlayerWindow w{engine};
};

// Runs the event loop for ms, so that what an action left to run later runs.
void runFor(int ms)
{
    QElapsedTimer after;
    after.start();
    while (after.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// View → Compact: the longest freeze from the menu item through 300 ms of
// the event loop after it (the window manager's answer and the new layout
// included).
void CompactFreeze(benchmark::State &state)
{
    const int count = int(state.range(0));
    Window win(count);
    QAction *compactAction = win.w.menus().compactAction;
    FreezeMeter meter;
    Samples ms;
    for (auto _ : state) {
        meter.start();
        compactAction->trigger();
        runFor(300);
        const double t = meter.stop();
        if (!compactAction->isChecked()) {
            state.SkipWithError("the compact view did not come");
            return;
        }
        ms.add(t);
        state.SetIterationTime(t / 1e3);
        compactAction->trigger(); // back to the full view, untimed
        runFor(300);
    }
    static const Goal goal100k{Goal::AtMost, 10, "ms"}, goal1M{Goal::AtMost, 50, "ms"};
    report(&state,
           QStringLiteral("View → Compact at %1: the window frozen (longest freeze, the item → 300 ms after)")
               .arg(entriesText(count)),
           ms, "ms",
           count == 100'000         ? &goal100k
               : count == 1'000'000 ? &goal1M
                                    : nullptr);
}

// The click on "List" in the compact view → the files menu painted, and the
// longest freeze from the click to the menu's paint.
void FilesMenuOpen(benchmark::State &state)
{
    const int count = int(state.range(0));
    Window win(count);
    win.w.menus().compactAction->trigger();
    runFor(300);
    QMenu &listMenu = *win.w.menus().listMenu;
    FreezeMeter meter;
    Samples ms, frozen;
    for (auto _ : state) {
        QElapsedTimer clock;
        FirstPaint painted(listMenu, clock);
        meter.start();
        clock.start();
        QTimer::singleShot(0, [&] { QTest::mouseClick(win.w.controls().listLabel, Qt::LeftButton); });
        while (painted.nanoseconds < 0 && clock.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        frozen.add(meter.stop());
        if (painted.nanoseconds < 0) {
            state.SkipWithError("the files menu did not show");
            return;
        }
        ms.add(double(painted.nanoseconds) / 1e6);
        state.SetIterationTime(double(painted.nanoseconds) / 1e9);
        runFor(100);
        win.w.compact(true); // a menu to make again, as after Add file
    }
    static const Goal freezeGoal{Goal::AtMost, 100, "ms"};
    report(&state, QStringLiteral("files menu at %1 (click on List → menu painted)").arg(entriesText(count)), ms, "ms");
    report(nullptr, QStringLiteral("longest freeze during the files menu at %1").arg(entriesText(count)), frozen, "ms",
           count == 1'000'000 ? &freezeGoal : nullptr);
}

// The last range of files opened → painted (its items and their captions
// are made as it opens).
void FilesMenuRange(benchmark::State &state)
{
    const int count = int(state.range(0));
    Window win(count);
    win.w.menus().compactAction->trigger();
    runFor(300);
    QMenu &listMenu = *win.w.menus().listMenu;
    QMenu *range = nullptr;
    Samples ms;
    for (auto _ : state) {
        // A fresh submenu each time: the range's items are made when it opens.
        win.w.compact(true);
        emit listMenu.aboutToShow();
        range = listMenu.actions().last()->menu();
        if (count > FilesMenu::pageSize * FilesMenu::pageSize) { // ranges of ranges: the last of the last
            emit range->aboutToShow();
            range = range->actions().last()->menu();
        }
        QElapsedTimer clock;
        FirstPaint painted(*range, clock);
        clock.start();
        range->exec(win.w.mapToGlobal(QPoint(20, 20)));
        ms.add(double(painted.nanoseconds) / 1e6);
        state.SetIterationTime(double(painted.nanoseconds) / 1e9);
    }
    report(&state, QStringLiteral("a range of the files menu opened at %1 (→ painted)").arg(entriesText(count)), ms,
           "ms");
}

// Add file and Open file while compact build the menu again.
void FilesMenuRebuild(benchmark::State &state)
{
    const int count = int(state.range(0));
    Window win(count);
    win.w.menus().compactAction->trigger();
    runFor(300);
    Samples ms;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        win.w.compact(true);
        const double t = double(clock.nsecsElapsed()) / 1e6;
        ms.add(t);
        state.SetIterationTime(t / 1e3);
    }
    report(&state, QStringLiteral("the files menu built again at %1").arg(entriesText(count)), ms, "ms");
}

void sizes(benchmark::internal::Benchmark *b)
{
    b->Arg(10'000)->Arg(100'000)->Arg(1'000'000);
}

} // namespace

BENCHMARK(CompactFreeze)->Apply(sizes)->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(FilesMenuOpen)->Apply(sizes)->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(FilesMenuRange)->Apply(sizes)->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(FilesMenuRebuild)->Apply(sizes)->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv);
}
