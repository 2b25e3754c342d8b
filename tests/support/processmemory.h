#pragma once

#include <QtGlobal>

// The resident memory of this process in KiB, from /proc/self/status; 0 when unknown.
qint64 residentKiB();     // now (VmRSS)
qint64 peakResidentKiB(); // the most it has held so far (VmHWM)
