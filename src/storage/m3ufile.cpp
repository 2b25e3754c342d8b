#include "storage/m3ufile.h"

#include "storage/entrycollector.h"
#include "storage/textlines.h"

#include <QCoreApplication>

namespace m3ufile {

namespace {

constexpr QByteArrayView extinf{"#EXTINF:"};

// The tags of an HLS streaming list (its segments, or its variant streams):
// such a list describes one stream, not files to list one by one.
bool isStreamingTag(QByteArrayView line)
{
    for (QByteArrayView tag : {QByteArrayView("#EXT-X-TARGETDURATION"), QByteArrayView("#EXT-X-STREAM-INF"),
                               QByteArrayView("#EXT-X-MEDIA-SEQUENCE")}) {
        if (line.startsWith(tag))
            return true;
    }
    return false;
}

// The title of an #EXTINF line: the text after the first comma that is not
// inside the quotes of an attribute (tvg-name="a, b"); commas in the title
// itself are kept. Null when the line is damaged.
QString extinfTitle(QByteArrayView line)
{
    bool quoted = false;
    for (qsizetype i = extinf.size(); i < line.size(); ++i) {
        if (line[i] == '"')
            quoted = !quoted;
        else if (line[i] == ',' && !quoted) {
            const QByteArrayView title = line.sliced(i + 1).trimmed();
            if (!title.isValidUtf8())
                return {};
            return title.isEmpty() ? QStringLiteral("") : QString::fromUtf8(title);
        }
    }
    return {};
}

// The line of an entry's path. Readers trim each line, so a full path
// ending in a blank is written as its file:// URL instead: "file://" and the
// path percent-encoded, so that a path starting with "//" stays a path
// (QUrl::fromLocalFile would make its first part a host).
QByteArray pathLine(QByteArrayView path)
{
    const auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    if (path.startsWith('/') && blank(path.back()))
        return "file://" + path.toByteArray().toPercentEncoding("/");
    return path.toByteArray();
}

} // namespace

PlaylistRead parse(QByteArrayView data, const QString &folder)
{
    if (data.startsWith(textlines::bom))
        data = data.sliced(textlines::bom.size());
    EntryCollector entries(folder);
    QString title; // of the next location, from the #EXTINF line before it
    bool streaming = false;
    textlines::forEachLine(data, [&](qsizetype from, qsizetype to) {
        const QByteArrayView line = data.sliced(from, to - from).trimmed();
        if (line.isEmpty())
            return true;
        if (isStreamingTag(line)) {
            streaming = true;
            return false;
        }
        if (line.startsWith('#')) {
            if (line.size() >= extinf.size() && line.first(extinf.size()).compare(extinf, Qt::CaseInsensitive) == 0) {
                title = extinfTitle(line);
                if (title.isNull())
                    entries.addDamaged();
            }
            return true;
        }
        entries.addLine(line, title);
        title.clear();
        return true;
    });
    if (streaming)
        return {{},
                QCoreApplication::translate("PlaylistFile",
                                            "It is the streaming list of one stream (HLS), not a playlist of files.")};
    return entries.take();
}

bool format(const PathList &paths, const QStringList &titles, const textfilesave::Sink &sink)
{
    constexpr qsizetype piece = 1 << 20;
    QByteArray buf;
    buf.reserve(piece + 64 * 1024);
    buf += "#EXTM3U\n";
    for (qsizetype i = 0; i < paths.size(); ++i) {
        if (i < titles.size() && !titles[i].isEmpty()) {
            // A title is one line; the reader takes it from the first comma on.
            QString title = titles[i];
            title.replace(u'\r', u' ').replace(u'\n', u' ');
            buf += "#EXTINF:-1,";
            buf += title.toUtf8();
            buf += '\n';
        }
        buf += pathLine(paths.utf8At(i));
        buf += '\n';
        if (buf.size() >= piece) {
            if (!sink(QByteArrayView(buf)))
                return false;
            buf.clear();
        }
    }
    return buf.isEmpty() || sink(QByteArrayView(buf));
}

} // namespace m3ufile
