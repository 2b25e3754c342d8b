#pragma once

#include <QApplication>

#include <benchmark/benchmark.h>

// The main of every benchmark: a Qt application named as the program (the
// offscreen platform unless QT_QPA_PLATFORM says otherwise), then Google Benchmark.
inline int runBenchmarks(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ondavia"));
    QApplication::setOrganizationName(QStringLiteral("Ondavia"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
