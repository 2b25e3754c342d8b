// Playback cost of the real program against the mpv player, side by side:
// the same file, the same outputs (mpv's default audio output, falling back
// to none where the machine has no sound device, as the program does; video
// drawn with OpenGL into a window of the same size), the two runs of each
// round in alternating order. Measured in steady playback: CPU seconds per
// second over a fixed window after a warm-up (the run time of the process's
// threads, from /proc), and the resident memory in the middle of it.
// mpv runs as its users run it, built-in scripts (its on-screen controller
// among them) included, without the user's configuration (--no-config) and
// without its terminal status line (--no-terminal), which the program has no
// counterpart of.
// Goals: CPU ≤ 0.8 of mpv's for audio and for video; memory while playing
// audio ≤ 1.3 × mpv's. Needs an X server with a window manager:
//   tests/run-xvfb.sh --wm build/bench/playback_bench [--runs N]
#include "support/mediafiles.h"

#include "processcost.h"
#include "realprogram.h"
#include "userwait.h"

#include <QCoreApplication>
#include <QDir>
#include <QThread>

#include <xcb/xcb.h>

#include <signal.h>
#include <sys/wait.h>

#include <cstdio>
#include <optional>

namespace {

constexpr int videoSeconds = 14;

// The size of the program's video area: the largest window under its main
// window that is not the main window (found over X).
QSize programVideoSize()
{
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c))
        return {};
    QSize best;
    std::function<void(xcb_window_t, int)> walk = [&](xcb_window_t w, int depth) {
        xcb_query_tree_reply_t *tree = xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr);
        if (!tree)
            return;
        xcb_window_t *children = xcb_query_tree_children(tree);
        for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
            xcb_get_geometry_reply_t *g = xcb_get_geometry_reply(c, xcb_get_geometry(c, children[i]), nullptr);
            xcb_get_window_attributes_reply_t *a =
                xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, children[i]), nullptr);
            if (g && a && a->map_state == XCB_MAP_STATE_VIEWABLE && depth >= 2 && g->width * g->height > best.width() * best.height())
                best = QSize(g->width, g->height);
            free(g);
            free(a);
            if (depth < 4)
                walk(children[i], depth + 1);
        }
        free(tree);
    };
    walk(xcb_setup_roots_iterator(xcb_get_setup(c)).data->root, 0);
    xcb_disconnect(c);
    return best;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int runs = optionValue(args, QLatin1StringView("--runs"), QStringLiteral("5")).toInt();
    const QString binary = optionValue(args, QLatin1StringView("--binary"), QStringLiteral(ONDAVIA_BINARY));
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "playback_bench: needs an X server (run it under tests/run-xvfb.sh --wm)\n");
        return 1;
    }
    ProgramFolders dir;
    const QString wav = dir.filePath(QStringLiteral("tone.wav"));
    const QString video = dir.filePath(QStringLiteral("video.y4m"));
    const double seconds = (warmUpMs + windowMs) / 1000.0 + 6;
    if (!testmedia::writeWav(wav, seconds) ||
        !testmedia::writeY4m(video, 640, 360, videoSeconds * 25, 25, Qt::red, Qt::blue)) {
        std::fprintf(stderr, "playback_bench: cannot write the media files\n");
        return 1;
    }
    const QString log = dir.log();
    const QList<QByteArray> programEnv = dir.environment();
    // The program's video area, for mpv's window: the same pixels to draw.
    QSize videoArea(640, 360);
    {
        const pid_t pid = startProcess({binary, video}, programEnv, log);
        QThread::msleep(2500);
        if (const QSize s = programVideoSize(); s.isValid() && s.width() > 50)
            videoArea = s;
        ::kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
    const QStringList mpvAudio{QStringLiteral("mpv"), QStringLiteral("--no-config"),
                               QStringLiteral("--audio-fallback-to-null=yes"), QStringLiteral("--no-terminal"), wav};
    const QStringList mpvVideo{QStringLiteral("mpv"),
                               QStringLiteral("--no-config"),
                               QStringLiteral("--audio-fallback-to-null=yes"),
                               QStringLiteral("--no-terminal"),
                               QStringLiteral("--vo=gpu"),
                               QStringLiteral("--gpu-sw"), // Xvfb has software OpenGL only
                               QStringLiteral("--geometry=%1x%2").arg(videoArea.width()).arg(videoArea.height()),
                               QStringLiteral("--keepaspect-window=no"),
                               video};
    Samples programAudio, playerAudio, programVideo, playerVideo, programRss, playerRss;
    for (int round = 0; round < runs; ++round) {
        for (int turn = 0; turn < 2; ++turn) {
            const bool programFirst = round % 2 == 0;
            const bool program = (turn == 0) == programFirst;
            const Sample a = measure(program ? startProcess({binary, wav}, programEnv, log) : startProcess(mpvAudio, {}, log));
            const Sample v = measure(program ? startProcess({binary, video}, programEnv, log) : startProcess(mpvVideo, {}, log));
            if (a.cpuPerSecond < 0 || v.cpuPerSecond < 0) {
                std::fprintf(stderr, "playback_bench: a player ended early; see %s\n", qPrintable(log));
                dir.keep();
                return 1;
            }
            (program ? programAudio : playerAudio).add(a.cpuPerSecond);
            (program ? programVideo : playerVideo).add(v.cpuPerSecond);
            (program ? programRss : playerRss).add(a.rssMiB);
        }
    }
    static const Goal cpuGoal{Goal::AtMost, 0.8, "× mpv's"}, memoryGoal{Goal::AtMost, 1.3, "× mpv's"};
    std::printf("video area %dx%d pixels, warm-up %d ms, window %d ms\n", videoArea.width(), videoArea.height(),
                warmUpMs, windowMs);
    report(nullptr, QStringLiteral("audio CPU, the program (s per s)"), programAudio, "");
    report(nullptr, QStringLiteral("audio CPU, mpv (s per s)"), playerAudio, "");
    report(nullptr, QStringLiteral("video CPU, the program (s per s)"), programVideo, "");
    report(nullptr, QStringLiteral("video CPU, mpv (s per s)"), playerVideo, "");
    report(nullptr, QStringLiteral("memory playing audio, the program"), programRss, "MiB");
    report(nullptr, QStringLiteral("memory playing audio, mpv"), playerRss, "MiB");
    auto ratio = [](const Samples &a, const Samples &b) {
        Samples r;
        for (qsizetype i = 0; i < a.size() && i < b.size(); ++i)
            r.add(a.values()[i] / b.values()[i]);
        return r;
    };
    report(nullptr, QStringLiteral("audio CPU, the program against mpv"), ratio(programAudio, playerAudio),
           "× mpv's", &cpuGoal);
    report(nullptr, QStringLiteral("video CPU, the program against mpv"), ratio(programVideo, playerVideo),
           "× mpv's", &cpuGoal);
    report(nullptr, QStringLiteral("memory playing audio, the program against mpv"), ratio(programRss, playerRss),
           "× mpv's", &memoryGoal);
    return 0;
}
