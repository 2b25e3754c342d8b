#include "mpris/mprisroot.h"

#include "common/desktopentry.h"
#include "common/playingcaption.h"

#include "engine/mediaengine.h"

#include <QAction>
#include <QWidget>

MprisRoot::MprisRoot(QWidget &window, MediaEngine &engine, QAction &fullScreenAction, QObject *object)
    : QDBusAbstractAdaptor(object), m_window(window), m_engine(engine), m_fullScreenAction(fullScreenAction)
{
}

bool MprisRoot::fullscreen() const { return m_engine.isFullScreen(); }

void MprisRoot::setFullscreen(bool on)
{
    if (on == m_engine.isFullScreen())
        return;
    if (on)
        m_fullScreenAction.trigger();
    else
        m_engine.setFullScreen(false);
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
    if (m_window.isMinimized())
        m_window.showNormal();
    m_window.show();
    m_window.raise();
    m_window.activateWindow();
}

void MprisRoot::Quit()
{
    // As File → Exit: the window's close saves the settings and ends the program.
    m_window.close();
}
