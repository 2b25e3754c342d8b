/*
 * Makes test videos by running the ffmpeg program on generated sources: plain colours, silence and
 * small text files. Both writers put such a text file beside the target path, build an argument
 * list, hand it to runFfmpeg() and then delete the helper. Inputs are addressed by their order on
 * the command line, so the -map and filter numbers must follow any change to the -i options.
 */
#include "ffmpegmedia.h"

#include <QFile>
#include <QProcess>
#include <QTime>
#include <QStringList>
#include <QtDebug>

namespace testmedia {
namespace {

constexpr int kFfmpegTimeoutMs = 60000;

bool runFfmpeg(const QStringList &arguments)
{
    QProcess ffmpeg;
    // ffmpeg reports errors on stderr; merging the channels lets readAll() below put its message
    // in the warning.
    ffmpeg.setProcessChannelMode(QProcess::MergedChannels);
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 QStringList{QStringLiteral("-nostdin"), QStringLiteral("-loglevel"), QStringLiteral("error"),
                             QStringLiteral("-y")} +
                     arguments);
    // A program that cannot be started fails here too: waitForFinished() returns false and
    // errorString() holds the reason.
    if (!ffmpeg.waitForFinished(kFfmpegTimeoutMs) || ffmpeg.exitStatus() != QProcess::NormalExit ||
        ffmpeg.exitCode() != 0) {
        qWarning().noquote() << "ffmpeg failed:" << ffmpeg.errorString() << ffmpeg.readAll();
        return false;
    }
    return true;
}

// Fixed notation with three decimals: 2.5 becomes 2.500, and a large value does not turn into
// exponent form.
QString number(double value)
{
    return QString::number(value, 'f', 3);
}

// FFmpeg's metadata file: one chapter a mark, in milliseconds.
QByteArray chapterMetadata(double seconds, const QList<ChapterMark> &chapters)
{
    QByteArray text = ";FFMETADATA1\n";
    for (qsizetype i = 0; i < chapters.size(); ++i) {
        // Marks at 0 and 1.5 in a 4 second file give the ranges 0 to 1500 and 1500 to 4000.
        const double end = i + 1 < chapters.size() ? chapters.at(i + 1).start : seconds;
        text += "[CHAPTER]\nTIMEBASE=1/1000\nSTART=" + QByteArray::number(qint64(chapters.at(i).start * 1000)) +
            "\nEND=" + QByteArray::number(qint64(end * 1000)) + "\ntitle=" + chapters.at(i).title.toUtf8() + "\n";
    }
    return text;
}

} // namespace

bool writeChapteredMatroska(const QString &path, double seconds, const QList<ChapterMark> &chapters)
{
    const QString metadataPath = path + QStringLiteral(".chapters.txt");
    QFile metadata(metadataPath);
    if (!metadata.open(QIODevice::WriteOnly) || metadata.write(chapterMetadata(seconds, chapters)) < 0)
        return false;
    // Flushes the buffered text, which ffmpeg must find complete on disk.
    metadata.close();
    // Input 0 is the picture, 1 the silence, 2 the metadata. The silence has no end of its own, so
    // -t bounds the output.
    const bool written = runFfmpeg({
        QStringLiteral("-f"),
        QStringLiteral("lavfi"),
        QStringLiteral("-i"),
        QStringLiteral("color=c=black:s=64x48:r=10:d=") + number(seconds),
        QStringLiteral("-f"),
        QStringLiteral("lavfi"),
        QStringLiteral("-i"),
        QStringLiteral("anullsrc=r=8000:cl=mono"),
        QStringLiteral("-i"),
        metadataPath,
        QStringLiteral("-map"),
        QStringLiteral("0:v"),
        QStringLiteral("-map"),
        QStringLiteral("1:a"),
        QStringLiteral("-map_metadata"),
        QStringLiteral("2"),
        QStringLiteral("-map_chapters"),
        QStringLiteral("2"),
        QStringLiteral("-t"),
        number(seconds),
        QStringLiteral("-c:v"),
        QStringLiteral("libx264"),
        QStringLiteral("-preset"),
        QStringLiteral("ultrafast"),
        QStringLiteral("-c:a"),
        QStringLiteral("pcm_s16le"),
        path,
    });
    QFile::remove(metadataPath);
    return written;
}

bool writeH264(const QString &path, int width, int height, double seconds, const QColor &top, const QColor &bottom,
               const QString &subtitle)
{
    // Each colour fills half the height, as vstack puts one above the other: 64x48 is made of two
    // 64x24 pictures.
    const QString size = QStringLiteral("%1x%2").arg(width).arg(height / 2);
    const auto half = [&](const QColor &colour) {
        return QStringLiteral("color=c=%1:s=%2:r=10:d=%3").arg(colour.name(), size, number(seconds));
    };
    QStringList arguments{
        QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"), half(top),
        QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"), half(bottom),
    };
    const QString srt = path + QStringLiteral(".srt");
    if (!subtitle.isEmpty()) {
        // Leaving this block closes the file, so the cue is on disk before ffmpeg starts.
        QFile file(srt);
        // One cue spans the whole video; for 2.5 seconds it ends at 00:00:02,500.
        const QByteArray cue = "1\n00:00:00,000 --> " +
            QTime(0, 0).addMSecs(int(seconds * 1000)).toString(QStringLiteral("HH:mm:ss,zzz")).toLatin1() + '\n' +
            subtitle.toUtf8() + "\n\n";
        if (!file.open(QIODevice::WriteOnly) || file.write(cue) != cue.size())
            return false;
        arguments += {QStringLiteral("-i"), srt};
    }
    arguments += {QStringLiteral("-filter_complex"),
                  QStringLiteral("[0:v][1:v]vstack,format=yuv420p"),
                  QStringLiteral("-c:v"),
                  QStringLiteral("libx264"),
                  QStringLiteral("-preset"),
                  QStringLiteral("ultrafast")};
    // An explicit -map turns off automatic stream selection, but the unlabelled filter output
    // still joins the file, so only the subtitles need naming.
    if (!subtitle.isEmpty())
        arguments += {QStringLiteral("-map"), QStringLiteral("2:s"), QStringLiteral("-c:s"), QStringLiteral("srt")};
    const bool written = runFfmpeg(arguments + QStringList{path});
    QFile::remove(srt);
    return written;
}

} // namespace testmedia
