#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// Whole files as bytes, for preparing what the code under test reads and
// checking what it wrote. Header-only, so the fuzz targets can use it too.

// The file's bytes; empty when it cannot be read.
inline QByteArray readBytes(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces the file's content with bytes; false when not all of them were written.
inline bool writeBytes(const QString &file, const QByteArray &bytes)
{
    QFile f(file);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}
