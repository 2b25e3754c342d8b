#pragma once

// What a running player costs, read from /proc: the benchmarks that measure
// the real program in steady playback share it.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <signal.h>
#include <sys/wait.h>

#include <optional>

// Playback is measured over windowMs after a warm-up of warmUpMs.
inline constexpr int warmUpMs = 3000;
inline constexpr int windowMs = 8000;

// CPU seconds the process's threads have used, in nanoseconds from
// /proc/PID/task/*/schedstat (the clock ticks of /proc/PID/stat are too
// coarse for a player that needs a hundredth of a core).
inline std::optional<double> cpuSeconds(pid_t pid)
{
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    if (!tasks.exists())
        return std::nullopt;
    double total = 0;
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(tasks.filePath(task) + QStringLiteral("/schedstat"));
        if (stat.open(QIODevice::ReadOnly))
            total += stat.readAll().split(' ').first().toDouble() / 1e9;
    }
    return total;
}

// A "Name:   N kB" line of a /proc file (status, smaps_rollup), in MiB.
inline double procMiB(const QString &file, QByteArrayView name)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.startsWith(name) && line.size() > name.size() && line[name.size()] == ':')
            return line.mid(name.size() + 1).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

struct Sample
{
    double cpuPerSecond = -1; // -1: the process ended before the window did
    double rssMiB = 0;        // resident
    double pssMiB = 0;        // proportional: shared pages divided among the processes mapping them
};

// Lets the player run into steady playback, then measures it and ends it.
inline Sample measure(pid_t pid)
{
    Sample s;
    if (pid < 0)
        return s;
    QThread::msleep(warmUpMs);
    const std::optional<double> before = cpuSeconds(pid);
    QElapsedTimer clock;
    clock.start();
    QThread::msleep(windowMs / 2);
    s.rssMiB = procMiB(QStringLiteral("/proc/%1/status").arg(pid), "VmRSS");
    s.pssMiB = procMiB(QStringLiteral("/proc/%1/smaps_rollup").arg(pid), "Pss");
    QThread::msleep(windowMs - windowMs / 2);
    const std::optional<double> after = cpuSeconds(pid);
    const double wall = double(clock.nsecsElapsed()) / 1e9;
    if (before && after)
        s.cpuPerSecond = (*after - *before) / wall;
    ::kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    return s;
}
