#include "mpris/mprisroot.h"

#include "common/desktopentry.h"
#include "common/playingcaption.h"

#include <utility>

MprisRoot::MprisRoot(std::function<void()> raise, std::function<void()> quit, QObject *object)
    : QDBusAbstractAdaptor(object), m_raise(std::move(raise)), m_quit(std::move(quit))
{
}

QString MprisRoot::identity() const
{
    return appTitle;
}

QString MprisRoot::desktopEntry() const
{
    return QString::fromLatin1(desktopentry::appId);
}

QStringList MprisRoot::supportedUriSchemes() const
{
    // What the engine plays: local files and plain network addresses.
    return {QStringLiteral("file"), QStringLiteral("http"), QStringLiteral("https")};
}

QStringList MprisRoot::supportedMimeTypes() const
{
    // The media types the desktop entry opens; its playlists are not media.
    QStringList types = QString::fromLatin1(desktopentry::mimeTypes).split(u';', Qt::SkipEmptyParts);
    types.removeAll(QStringLiteral("application/x-ondavia-playlist"));
    return types;
}

void MprisRoot::Raise()
{
    if (m_raise)
        m_raise();
}

void MprisRoot::Quit()
{
    if (m_quit)
        m_quit();
}
