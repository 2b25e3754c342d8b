#include "storage/entrycollector.h"

#include "storage/playlistfile.h"
#include "storage/playlistformat.h"

#include <QDir>
#include <QUrl>

#include <algorithm>

namespace {

bool hasControlCharacter(QStringView text)
{
    for (QChar c : text) {
        if ((c.unicode() < 0x20 && c != u'\t') || c.unicode() == 0x7F)
            return true;
    }
    return false;
}

bool hasControlByte(QByteArrayView text)
{
    for (char c : text) {
        if ((uchar(c) < 0x20 && c != '\t') || c == 0x7F)
            return true;
    }
    return false;
}

bool startsWithFileScheme(QStringView text)
{
    return text.startsWith(u"file:", Qt::CaseInsensitive);
}

// "C:\…" or "C:/…".
bool isDrivePath(QStringView text)
{
    return text.size() >= 3 && text[0].isLetter() && text[0].unicode() < 0x80 && text[1] == u':' &&
           (text[2] == u'\\' || text[2] == u'/');
}

// What no folder is put in front of: a path from the root, a Windows path
// ("C:\…", or "\…" from the drive's root or a server), an address.
bool isFull(QStringView text)
{
    return text.startsWith(u'\\') || !playlistfile::isRelative(text.toUtf8());
}

bool isAddress(QStringView text)
{
    return isFull(text) && !text.startsWith(u'/') && !text.startsWith(u'\\') && !isDrivePath(text);
}

} // namespace

void EntryCollector::addLine(QByteArrayView line, const QString &title)
{
    line = line.trimmed();
    if (line.isEmpty())
        return;
    if (line.size() > playlistfile::maxLineLength)
        return addDamaged();
    if (!line.isValidUtf8()) {
        ++m_read.leftOut;
        return;
    }
    if (hasControlByte(line))
        return addDamaged();
    // Most lines are full paths: taken as their bytes. A playlist's name
    // ends in ASCII, so its last bytes are its last characters.
    if (line.startsWith('/')) {
        if (playlistFormatOf(QString::fromLatin1(line.last(std::min<qsizetype>(line.size(), 5)))) != PlaylistFormat::None)
            ++m_read.nested;
        else
            addEntry(line, title);
        return;
    }
    const QString text = QString::fromUtf8(line);
    if (startsWithFileScheme(text))
        return addFileUrl(text, title);
    if (isAddress(text))
        return addEntry(text, title);
    // A relative path written on Windows names the same files here.
    addLocal(isFull(text) ? text : QString(text).replace(u'\\', u'/'), title);
}

void EntryCollector::addUri(QStringView uri, const QString &title)
{
    uri = uri.trimmed();
    if (uri.isEmpty() || uri.size() > playlistfile::maxLineLength || hasControlCharacter(uri))
        return addDamaged();
    if (startsWithFileScheme(uri))
        return addFileUrl(uri, title);
    if (isAddress(uri))
        return addEntry(uri.toString(), title);
    // A Windows path written where a URI belongs is taken as written.
    if (isDrivePath(uri) || uri.startsWith(u'\\'))
        return addLocal(uri.toString(), title);
    addPercentEncoded(uri, title);
}

void EntryCollector::addFileUrl(QStringView url, const QString &title)
{
    const QUrl parsed(url.toString());
    const QString host = parsed.host();
    // Another machine's file is no file here.
    if (!parsed.isValid() || !(host.isEmpty() || host.compare(u"localhost", Qt::CaseInsensitive) == 0))
        return addDamaged();
    const QString path = parsed.path(QUrl::FullyEncoded);
    if (!path.startsWith(u'/'))
        return addDamaged();
    addPercentEncoded(path, title);
}

void EntryCollector::addPercentEncoded(QStringView text, const QString &title)
{
    const QByteArray bytes = QByteArray::fromPercentEncoding(text.toUtf8());
    if (!bytes.isValidUtf8()) {
        ++m_read.leftOut;
        return;
    }
    const QString path = QString::fromUtf8(bytes);
    if (path.isEmpty() || hasControlCharacter(path))
        return addDamaged();
    addLocal(path, title);
}

void EntryCollector::addLocal(const QString &path, const QString &title)
{
    const QString full = isFull(path) ? path : QDir::cleanPath(m_folder + u'/' + path);
    if (playlistFormatOf(full) != PlaylistFormat::None) {
        ++m_read.nested;
        return;
    }
    addEntry(full, title);
}

void EntryCollector::addEntry(QByteArrayView utf8, const QString &title)
{
    // Titles are kept only once one is given: a list without any costs nothing.
    if (!title.isEmpty() && !m_titled) {
        m_read.titles.resize(m_read.paths.size());
        m_titled = true;
    }
    if (m_titled)
        m_read.titles.append(title);
    m_read.paths.appendUtf8(utf8);
}
