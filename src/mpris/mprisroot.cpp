/*
 * Serves the root MPRIS interface from fixed answers and from the callbacks copied out of the
 * controls. Raising, quitting and full screen are handed on to those callbacks, and an empty one
 * turns the request into nothing.
 */
#include "mpris/mprisroot.h"

#include "common/desktopentry.h"
#include "common/playingcaption.h"

#include "mpris/mpriscontrols.h"

MprisRoot::MprisRoot(const MprisControls &controls, QObject *object)
    : QDBusAbstractAdaptor(object), m_raise(controls.raise), m_quit(controls.quit),
      m_isFullScreen(controls.isFullScreen), m_setFullScreen(controls.setFullScreen)
{
}

bool MprisRoot::fullscreen() const
{
    return m_isFullScreen && m_isFullScreen();
}

void MprisRoot::setFullscreen(bool on)
{
    // Asking for the state already in force calls nothing. Without m_isFullScreen the state reads
    // as false, so only a request for true gets through.
    if (m_setFullScreen && on != fullscreen())
        m_setFullScreen(on);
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
