// The compact view with a large playlist: from the click on View/Compact to
// the files menu on screen, and the menu's parts that open from there.
// Run: QT_QPA_PLATFORM=offscreen ./views_bench (or under xvfb-run with xcb).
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

#include <benchmark/benchmark.h>

namespace {

constexpr int entries = 100'000;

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
    Window()
    {
        w.start({});
        w.playlist().append(libraryPaths(entries));
        if (!QTest::qWaitForWindowExposed(&w))
            qWarning("the window was not exposed");
    }
    UserFolders folders;
    RecordingEngine engine;
    PlayerWindow w{engine};
};

void BM_EnterCompactAndOpenFilesMenu(benchmark::State &state)
{
    Window win;
    QAction *compactAction = win.w.menus().compactAction;
    QMenu &listMenu = *win.w.menus().listMenu;
    for (auto _ : state) {
        QElapsedTimer clock;
        FirstPaint painted(listMenu, clock);
        clock.start();
        compactAction->trigger();
        QTest::mouseClick(win.w.controls().listLabel, Qt::LeftButton);
        state.SetIterationTime(double(painted.nanoseconds) / 1e9);
        if (painted.nanoseconds < 0)
            state.SkipWithError("the files menu did not show");
        compactAction->trigger(); // back to the full view, untimed
    }
    state.counters["entries"] = entries;
}
BENCHMARK(BM_EnterCompactAndOpenFilesMenu)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_OpenOneRangeOfTheFilesMenu(benchmark::State &state)
{
    Window win;
    win.w.menus().compactAction->trigger();
    QMenu &listMenu = *win.w.menus().listMenu;
    QMenu *range = nullptr;
    for (auto _ : state) {
        // A fresh submenu each time: the range's items are made when it opens.
        win.w.compact(true);
        emit listMenu.aboutToShow();
        range = listMenu.actions().last()->menu();
        QElapsedTimer clock;
        FirstPaint painted(*range, clock);
        clock.start();
        range->exec(win.w.mapToGlobal(QPoint(20, 20)));
        state.SetIterationTime(double(painted.nanoseconds) / 1e9);
    }
    state.counters["items"] = range ? double(range->actions().size()) : 0;
}
BENCHMARK(BM_OpenOneRangeOfTheFilesMenu)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// Add file and Open file while compact build the menu again.
void BM_RebuildFilesMenu(benchmark::State &state)
{
    Window win;
    win.w.menus().compactAction->trigger();
    for (auto _ : state)
        win.w.compact(true);
}
BENCHMARK(BM_RebuildFilesMenu)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv);
}
