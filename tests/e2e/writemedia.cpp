// Writes the media files the end-to-end scripts play, with the same writers
// the in-process tests use.
// Usage: writemedia video PATH SECONDS   (80x60 YUV4MPEG2 at 10 frames a second)
//        writemedia tracks PATH SECONDS  (Matroska: audio eng and deu, subtitles fra)
#include "mediafiles.h"

#include <QColor>
#include <QString>

#include <cstdio>
#include <cstring>

int main(int argc, char **argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s video|tracks PATH SECONDS\n", argv[0]);
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[2]);
    const double seconds = QString::fromLatin1(argv[3]).toDouble();
    bool written = false;
    if (std::strcmp(argv[1], "video") == 0)
        written = testmedia::writeY4m(path, 80, 60, int(seconds * 10), 10, Qt::red, Qt::blue);
    else if (std::strcmp(argv[1], "tracks") == 0)
        written = testmedia::writeMatroska(path, seconds, {QStringLiteral("eng"), QStringLiteral("deu")},
                                           QStringLiteral("fra"), QStringLiteral("Bonjour"));
    if (!written)
        std::fprintf(stderr, "%s: could not write %s\n", argv[0], argv[2]);
    return written ? 0 : 1;
}
