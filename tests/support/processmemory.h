#pragma once

#include <QtGlobal>

// The resident memory of this process in KiB (VmRSS of /proc/self/status), 0 when unknown.
qint64 residentKiB();
