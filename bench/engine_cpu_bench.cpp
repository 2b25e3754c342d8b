// CPU time of playing a file through the engine against the mpv player on the
// same file, run one after the other. The time column is the engine's CPU time
// (every thread of this process); the counters give mpv's and the ratio.
//   audio: a 10 s WAV, null audio output, vs mpv --no-config --vo=null --ao=null FILE
//   video: a 10 s 640x360 video in a shown window (needs X, e.g. under Xvfb),
//          vs mpv --no-config --vo=gpu --gpu-sw FILE (--gpu-sw: mpv refuses
//          Mesa's software OpenGL otherwise, and Xvfb has no other)
// bench/engine_cpu.sh runs both.
#include "common/twips.h"
#include "engine/mpvengine.h"
#include "support/mediafiles.h"
#include "views/video/mediacontrol.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QTimer>

#include "benchmain.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>

extern char **environ;

namespace {

constexpr double kSeconds = 10;

double cpuSeconds(const rusage &u)
{
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

double ownCpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return cpuSeconds(u);
}

// Runs the mpv player to the end of the file; its CPU seconds, or -1.
double mpvCpuSeconds(std::vector<std::string> args)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char *> argv;
    for (std::string &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return -1;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return cpuSeconds(usage);
}

struct EngineRun
{
    double cpu;
    double endLatency; // seconds from the nominal end to endOfStream
};

// Plays the file through a new engine to its end; the window, if any, shows the video.
EngineRun engineRun(const QString &file, bool withWindow)
{
    const double cpuBefore = ownCpuSeconds();
    MpvEngine::Options options;
    options.audioOutput = "null";
    EngineRun run{};
    {
        MpvEngine engine(options);
        QWidget window;
        if (withWindow) {
            auto *control = new MediaControl(engine, &window);
            const int below = twips::toPixelsY(MediaControl::kVideoBottomMarginTwips, window);
            control->setGeometry(0, 0, 640, 360 + below);
            window.resize(control->size());
            window.show();
        }
        QEventLoop loop;
        QObject::connect(&engine, &MediaEngine::endOfStream, &loop, &QEventLoop::quit);
        QObject::connect(&engine, &MediaEngine::openFailed, &loop, &QEventLoop::quit);
        QTimer::singleShot(int(kSeconds * 3000), &loop, &QEventLoop::quit);
        const auto started = std::chrono::steady_clock::now();
        engine.openFile(file);
        loop.exec();
        run.endLatency = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count() - kSeconds;
    }
    run.cpu = ownCpuSeconds() - cpuBefore;
    return run;
}

void compare(benchmark::State &state, const QString &file, bool withWindow, std::vector<std::string> mpv)
{
    double engineTotal = 0, mpvTotal = 0, latencyTotal = 0;
    for (auto _ : state) {
        const EngineRun run = engineRun(file, withWindow);
        const double player = mpvCpuSeconds(mpv);
        if (player < 0) {
            state.SkipWithError("the mpv player failed");
            return;
        }
        state.SetIterationTime(run.cpu);
        engineTotal += run.cpu;
        mpvTotal += player;
        latencyTotal += run.endLatency;
    }
    const double n = double(state.iterations());
    state.counters["engine_cpu_s"] = engineTotal / n;
    state.counters["mpv_cpu_s"] = mpvTotal / n;
    state.counters["ratio"] = engineTotal / mpvTotal;
    state.counters["end_latency_ms"] = latencyTotal / n * 1000;
}

QString mediaFile(const QString &name)
{
    return QDir::temp().filePath(QStringLiteral("ondavia-bench-") + name);
}

void BM_AudioCpu(benchmark::State &state)
{
    const QString file = mediaFile(QStringLiteral("10s.wav"));
    testmedia::writeWav(file, kSeconds);
    compare(state, file, false,
            {"mpv", "--no-config", "--vo=null", "--ao=null", QFile::encodeName(file).toStdString()});
    QFile::remove(file);
}

void BM_VideoCpu(benchmark::State &state)
{
    if (QGuiApplication::platformName() != QLatin1StringView("xcb")) {
        state.SkipWithError("needs an X display (run under Xvfb)");
        return;
    }
    const QString file = mediaFile(QStringLiteral("10s-640x360.y4m"));
    testmedia::writeY4m(file, 640, 360, int(kSeconds * 25), 25, Qt::red, Qt::blue);
    compare(state, file, true,
            {"mpv", "--no-config", "--vo=gpu", "--gpu-sw", QFile::encodeName(file).toStdString()});
    QFile::remove(file);
}

BENCHMARK(BM_AudioCpu)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VideoCpu)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv);
}
