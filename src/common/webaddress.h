#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

// Web addresses (http and https), the one kind of address Ondavia opens
// besides local files: recognised in a path, taken from what a user types
// or a browser drops, and titled for the list.
namespace webaddress {

// Whether a path is a web address (its scheme in any letter case).
inline bool isWebAddress(const QString &path)
{
    return path.startsWith(QLatin1StringView("http://"), Qt::CaseInsensitive) ||
        path.startsWith(QLatin1StringView("https://"), Qt::CaseInsensitive);
}

// The address text names, spaces around it left out: an http or https URL
// with a host, as given; "" for anything else.
inline QString fromText(const QString &text)
{
    const QString trimmed = text.trimmed();
    const QUrl url(trimmed, QUrl::StrictMode);
    if (!url.isValid() || !isWebAddress(trimmed) || url.host().isEmpty())
        return {};
    return trimmed;
}

// The web addresses of text, one a line (a browser's dragged link, a
// text/uri-list), lines that are none left out.
inline QStringList allFromText(const QString &text)
{
    QStringList addresses;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const QString address = fromText(line);
        if (!address.isEmpty())
            addresses.append(address);
    }
    return addresses;
}

// How an address is listed until its stream names itself: the last part of
// its path, decoded, or its host when the path has none.
inline QString title(const QString &address)
{
    const QUrl url(address);
    const QStringList parts = url.path(QUrl::FullyDecoded).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return parts.isEmpty() ? url.host() : parts.last();
}

} // namespace webaddress
