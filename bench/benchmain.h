#pragma once

#include <QApplication>
#include <QStringList>

#include <cstdio>

#include <benchmark/benchmark.h>

// A large user's playlist: paths of the length music libraries have, 76
// bytes each ("/home/user/Music/Some Artist/Album 000001/Track 0000012 of
// the album AB.flac"), distinct and in the order an album view lists them.
inline QStringList libraryPaths(int count)
{
    QStringList out;
    out.reserve(count);
    for (int i = 0; i < count; ++i)
        out.append(QStringLiteral("/home/user/Music/Some Artist/Album %1/Track %2 of the album AB.flac")
                       .arg(i / 12, 6, 10, QLatin1Char('0'))
                       .arg(i, 7, 10, QLatin1Char('0')));
    return out;
}

// The main of every benchmark: a Qt application named as the program, then
// Google Benchmark. Under a display (X or Wayland) the windows are shown on
// it, so a repaint is drawn and flushed to the real screen; without one they
// go to the offscreen platform, which the first line says.
inline int runBenchmarks(int argc, char **argv)
{
    const bool display = !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    if (!display && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ondavia"));
    QApplication::setOrganizationName(QStringLiteral("Ondavia"));
    std::printf("drawing on: %s%s\n", qPrintable(QApplication::platformName()),
                QApplication::platformName() == u"offscreen" ? " (no display: nothing reaches a screen)" : "");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
