/*
 * Looks up one number in /proc/self/status, read afresh on each call.
 */
#include "processmemory.h"

#include <QByteArray>
#include <QFile>

namespace {

qint64 statusField(const QByteArray &name)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        // The colon keeps a longer field name from matching; "VmRSS:   1234 kB" is cut to "1234
        // kB", then to 1234.
        if (line.startsWith(name + ':'))
            return line.mid(name.size() + 1).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

} // namespace

qint64 residentKiB() { return statusField("VmRSS"); }
qint64 peakResidentKiB() { return statusField("VmHWM"); }
