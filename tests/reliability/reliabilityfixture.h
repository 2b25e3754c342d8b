/*
 * Reads and writes whole files, with failure shown only in the return value.
 */
#pragma once

#include "programnames.h"

#include <QApplication>
#include <QFile>

// What the fault tests share.
namespace reliability {

// A file that cannot be opened gives the same result as an empty one.
inline QByteArray readBytes(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool writeBytes(const QString &file, const QByteArray &bytes)
{
    // Opening already drops the old content.
    QFile f(file);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

} // namespace reliability
