// Playback cost of the real program against the mpv player, side by side:
// the same file, the same outputs (the default audio output, falling back to
// none where the machine has no sound device, as the program does; video
// drawn with OpenGL into a window of the same size), the runs of each round
// in turning order. The files are what users play, made here with ffmpeg: a
// 192 kb/s stereo MP3 and a 1280x720 H.264 video (25 frames a second, no
// sound), both decoded while they play.
// Measured in steady playback: CPU seconds per second over a fixed window
// after a warm-up (the run time of the process's threads, from /proc), and
// the memory in the middle of it: resident (RSS) and proportional (PSS, the
// shared libraries' pages divided among the processes that map them).
// mpv runs two ways: as its users run it (its built-in scripts, the on-screen
// controller among them), and with what the program turns off turned off too
// (scripts, on-screen controller, stats, console, ytdl, auto-profiles). Both
// without the user's configuration (--no-config) and without the terminal
// status line (--no-terminal), which the program has no counterpart of.
// Goals, against mpv with the same scripts off: CPU ≤ 0.9 × for audio,
// ≤ 1.0 × for video; PSS playing audio ≤ 1.2 ×. Needs an X server with a
// window manager, mpv and ffmpeg:
//   tests/run-xvfb.sh --wm build/bench/playback_bench [--runs N]
#include "processcost.h"
#include "realprogram.h"
#include "userwait.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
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

// The players measured: the program, and mpv two ways.
enum Player { Program, MpvAsUsersRunIt, MpvScriptsOff, playerCount };

const char *const playerNames[playerCount] = {"the program", "mpv as users run it", "mpv with the same scripts off"};

// The samples of one player on one kind of file.
struct Figures
{
    Samples cpu, rss, pss;
    void add(const Sample &s)
    {
        cpu.add(s.cpuPerSecond);
        rss.add(s.rssMiB);
        pss.add(s.pssMiB);
    }
};

// Round by round, a over b (the rounds measured both).
Samples ratio(const Samples &a, const Samples &b)
{
    Samples r;
    for (qsizetype i = 0; i < a.size() && i < b.size(); ++i)
        r.add(a.values()[i] / b.values()[i]);
    return r;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int runs = optionValue(args, QLatin1StringView("--runs"), QStringLiteral("7")).toInt();
    const QString binary = optionValue(args, QLatin1StringView("--binary"), QStringLiteral(ONDAVIA_BINARY));
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "playback_bench: needs an X server (run it under tests/run-xvfb.sh --wm)\n");
        return 1;
    }
    ProgramFolders dir;
    const QString log = dir.log();
    const QString mp3 = dir.filePath(QStringLiteral("tone.mp3"));
    const QString video = dir.filePath(QStringLiteral("video.mp4"));
    const QString audioSeconds = QString::number((warmUpMs + windowMs) / 1000 + 6);
    if (!makeWithFfmpeg(mp3,
                        {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                         QStringLiteral("sine=frequency=440:sample_rate=44100:duration=") + audioSeconds,
                         QStringLiteral("-ac"), QStringLiteral("2"), QStringLiteral("-c:a"),
                         QStringLiteral("libmp3lame"), QStringLiteral("-b:a"), QStringLiteral("192k")},
                        log) ||
        !makeWithFfmpeg(video,
                        {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                         QStringLiteral("testsrc2=size=1280x720:rate=25:duration=%1").arg(videoSeconds),
                         QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-preset"),
                         QStringLiteral("veryfast"), QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p")},
                        log)) {
        std::fprintf(stderr, "playback_bench: ffmpeg could not make the media files; see %s\n", qPrintable(log));
        dir.keep();
        return 1;
    }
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
    const QStringList mpvCommon{QStringLiteral("mpv"), QStringLiteral("--no-config"),
                                QStringLiteral("--audio-fallback-to-null=yes"), QStringLiteral("--no-terminal")};
    const QStringList scriptsOff{QStringLiteral("--load-scripts=no"),
                                 QStringLiteral("--osc=no"),
                                 QStringLiteral("--load-stats-overlay=no"),
                                 QStringLiteral("--load-osd-console=no"),
                                 QStringLiteral("--ytdl=no"),
                                 QStringLiteral("--load-auto-profiles=no")};
    const QStringList mpvVideoOutput{QStringLiteral("--vo=gpu"),
                                     QStringLiteral("--gpu-sw"), // Xvfb has software OpenGL only
                                     QStringLiteral("--geometry=%1x%2").arg(videoArea.width()).arg(videoArea.height()),
                                     QStringLiteral("--keepaspect-window=no")};
    const auto command = [&](Player player, bool isVideo) {
        const QString file = isVideo ? video : mp3;
        if (player == Program)
            return QStringList{binary, file};
        return mpvCommon + (player == MpvScriptsOff ? scriptsOff : QStringList()) +
            (isVideo ? mpvVideoOutput : QStringList()) + QStringList{file};
    };
    Figures audio[playerCount], pictures[playerCount];
    for (int round = 0; round < runs; ++round) {
        for (int turn = 0; turn < playerCount; ++turn) {
            const Player player = Player((round + turn) % playerCount);
            const QList<QByteArray> env = player == Program ? programEnv : QList<QByteArray>();
            const Sample a = measure(startProcess(command(player, false), env, log));
            const Sample v = measure(startProcess(command(player, true), env, log));
            if (a.cpuPerSecond < 0 || v.cpuPerSecond < 0) {
                std::fprintf(stderr, "playback_bench: %s ended early; see %s\n", playerNames[player], qPrintable(log));
                dir.keep();
                return 1;
            }
            audio[player].add(a);
            pictures[player].add(v);
        }
    }
    std::printf("MP3 192 kb/s stereo; H.264 1280x720 at 25 frames a second shown in %dx%d pixels; "
                "warm-up %d ms, window %d ms\n",
                videoArea.width(), videoArea.height(), warmUpMs, windowMs);
    for (int p = 0; p < playerCount; ++p) {
        const QString who = QString::fromUtf8(playerNames[p]);
        report(nullptr, QStringLiteral("audio CPU, %1 (s per s)").arg(who), audio[p].cpu, "");
        report(nullptr, QStringLiteral("video CPU, %1 (s per s)").arg(who), pictures[p].cpu, "");
        report(nullptr, QStringLiteral("memory playing audio, %1, PSS").arg(who), audio[p].pss, "MiB");
        report(nullptr, QStringLiteral("memory playing audio, %1, RSS").arg(who), audio[p].rss, "MiB");
    }
    static const Goal audioCpuGoal{Goal::AtMost, 0.9, "×"}, videoCpuGoal{Goal::AtMost, 1.0, "×"},
        memoryGoal{Goal::AtMost, 1.2, "×"};
    const Figures &me = audio[Program], &off = audio[MpvScriptsOff], &users = audio[MpvAsUsersRunIt];
    report(nullptr, QStringLiteral("audio CPU, the program against mpv with the same scripts off"),
           ratio(me.cpu, off.cpu), "×", &audioCpuGoal);
    report(nullptr, QStringLiteral("audio CPU, the program against mpv as users run it"), ratio(me.cpu, users.cpu),
           "×");
    report(nullptr, QStringLiteral("video CPU, the program against mpv with the same scripts off"),
           ratio(pictures[Program].cpu, pictures[MpvScriptsOff].cpu), "×", &videoCpuGoal);
    report(nullptr, QStringLiteral("video CPU, the program against mpv as users run it"),
           ratio(pictures[Program].cpu, pictures[MpvAsUsersRunIt].cpu), "×");
    report(nullptr, QStringLiteral("memory playing audio (PSS), the program against mpv with the same scripts off"),
           ratio(me.pss, off.pss), "×", &memoryGoal);
    report(nullptr, QStringLiteral("memory playing audio (RSS), the program against mpv with the same scripts off"),
           ratio(me.rss, off.rss), "×");
    report(nullptr, QStringLiteral("memory playing audio (PSS), the program against mpv as users run it"),
           ratio(me.pss, users.pss), "×");
    return 0;
}
