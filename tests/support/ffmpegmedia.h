#pragma once

#include <QColor>
#include <QList>
#include <QString>

// Media files FFmpeg writes for tests: what the hand-written writers in
// mediafiles.h cannot make (a real video codec, chapters). Each runs the
// ffmpeg program, writes the whole file at path and returns false when it
// could not (no ffmpeg, or ffmpeg failed: its message goes to the test log).
namespace testmedia {

struct ChapterMark
{
    QString title;
    double start = 0; // seconds
};

// A Matroska file of `seconds` with one video track (64x48, black, H.264 at
// 10 frames a second) and one silent audio track, whose chapters are `chapters`
// (in order; each ends where the next starts, the last at the end).
bool writeChapteredMatroska(const QString &path, double seconds, const QList<ChapterMark> &chapters);

// An H.264 video in Matroska, width x height (even), `seconds` long at 10
// frames a second, with no sound: the top half one colour, the bottom half
// another; with a subtitle track showing `subtitle` all along when it is not empty.
bool writeH264(const QString &path, int width, int height, double seconds, const QColor &top, const QColor &bottom,
               const QString &subtitle = {});

} // namespace testmedia
