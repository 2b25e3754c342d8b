// Playback cost of the real program with hardware decoding on and off: a
// 1080p H.264 file made with ffmpeg, drawn with OpenGL, the runs of each round
// in alternating order, the choice written to the store before each start.
// Measured in steady playback as playback_bench measures it (processcost.h).
// Where the machine has no hardware decoder (Xvfb's software OpenGL) both
// decode in software, and the goal is that asking for the hardware costs
// nothing: CPU with it on ≤ 1.1 × CPU with it off. Needs an X server with a
// window manager:
//   tests/run-xvfb.sh --wm build/bench/decoding_bench [--runs N]
#include "processcost.h"
#include "realprogram.h"
#include "userwait.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

constexpr int videoSeconds = (warmUpMs + windowMs) / 1000 + 6;

bool writeH264(const QString &path, const QString &log)
{
    return makeWithFfmpeg(path,
                          {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                           QStringLiteral("testsrc2=size=1920x1080:rate=25:duration=%1").arg(videoSeconds),
                           QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-preset"),
                           QStringLiteral("veryfast"), QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"),
                           QStringLiteral("-threads"), QStringLiteral("8")},
                          log);
}

bool writeChoice(const QString &store, bool hardware)
{
    QFile file(store);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(hardware ? "[Video]\nHardwareDecoding=On\n" : "[Video]\nHardwareDecoding=Off\n") > 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int runs = optionValue(args, QLatin1StringView("--runs"), QStringLiteral("3")).toInt();
    const QString binary = optionValue(args, QLatin1StringView("--binary"), QStringLiteral(ONDAVIA_BINARY));
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "decoding_bench: needs an X server (run it under tests/run-xvfb.sh --wm)\n");
        return 1;
    }
    ProgramFolders dir;
    const QString video = dir.filePath(QStringLiteral("film-1080p.mp4"));
    const QString log = dir.log();
    if (!writeH264(video, log)) {
        std::fprintf(stderr, "decoding_bench: ffmpeg could not make the 1080p H.264 file; see %s\n", qPrintable(log));
        dir.keep();
        return 1;
    }
    Samples on, off;
    for (int round = 0; round < runs; ++round) {
        for (int turn = 0; turn < 2; ++turn) {
            const bool hardware = (turn == 0) == (round % 2 == 0);
            if (!writeChoice(dir.storeFile(), hardware)) {
                std::fprintf(stderr, "decoding_bench: cannot write the store\n");
                return 1;
            }
            const Sample s = measure(startProcess({binary, video}, dir.environment(), log));
            if (s.cpuPerSecond < 0) {
                std::fprintf(stderr, "decoding_bench: the program ended early; see %s\n", qPrintable(log));
                dir.keep();
                return 1;
            }
            (hardware ? on : off).add(s.cpuPerSecond);
        }
    }
    static const Goal goal{Goal::AtMost, 1.1, "× off's"};
    std::printf("1080p H.264, %d s, warm-up %d ms, window %d ms\n", videoSeconds, warmUpMs, windowMs);
    report(nullptr, QStringLiteral("video CPU, hardware decoding on (s per s)"), on, "");
    report(nullptr, QStringLiteral("video CPU, hardware decoding off (s per s)"), off, "");
    Samples ratio;
    for (qsizetype i = 0; i < on.size() && i < off.size(); ++i)
        ratio.add(on.values()[i] / off.values()[i]);
    report(nullptr, QStringLiteral("video CPU, on against off"), ratio, "× off's", &goal);
    return 0;
}
