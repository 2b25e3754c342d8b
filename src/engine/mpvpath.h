#pragma once

#include <QByteArray>
#include <QString>

// Turns a path the user gave into the argument handed to mpv's loadfile, or
// says why it is not handed over at all. Local files go as bytes
// (QFile::encodeName), so names that are not valid UTF-8 survive; a relative
// path gets "./" in front, so a name such as "-" is not read as standard
// input. Refused are folders (mpv would make a playlist of their contents),
// pipes and devices (which may never deliver or never end), the files of
// procfs and sysfs (which call themselves regular and empty, and whose reads
// may wait for ever), and every address
// but http and https: mpv's internal sources (av://, lavfi://, edl://,
// memory://, fd:// …) can run filters or open other files.
struct MpvPath
{
    QByteArray argument; // what goes to mpv, empty when refused
    QString error;       // why it was refused, empty when accepted
    QString localPath;   // the accepted regular file's absolute path; empty for addresses

    bool isAccepted() const { return error.isEmpty(); }

    static MpvPath fromUserPath(const QString &path);
    // An http or https address (any letter case), which mpv opens from the web.
    static bool isWebAddress(const QString &path);
};
