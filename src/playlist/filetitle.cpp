#include "playlist/filetitle.h"

#include "storage/playlistformat.h"
#include "common/webaddress.h"

QString FileTitle(const QString &path)
{
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
    const QString name = path.mid(cut + 1);
    if (name.isEmpty())
        return {};
    // The first character is one code point, which may be a surrogate pair.
    const qsizetype first = name.front().isHighSurrogate() && name.size() > 1 ? 2 : 1;
    // Some characters upper-case to two (ß to SS): those stay, so the title is stable.
    const QString upper = name.first(first).toUpper();
    return (upper.size() == first ? upper : name.first(first)) + name.sliced(first).toLower();
}

bool isPlaylistPath(const QString &path, PlaylistTest test)
{
    if (webaddress::isWebAddress(path))
        return false; // a playlist on the web is media to play
    const Qt::CaseSensitivity odvCase = test == PlaylistTest::CaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    return playlistFormatOf(path, odvCase) != PlaylistFormat::None;
}
