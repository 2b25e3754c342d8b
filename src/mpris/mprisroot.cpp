#include "mpris/mprisroot.h"

#include <QWidget>

MprisRoot::MprisRoot(QWidget &window, QObject *object) : QDBusAbstractAdaptor(object), m_window(window) {}

QString MprisRoot::identity() const
{
    return QStringLiteral("Ondavia");
}

QString MprisRoot::desktopEntry() const
{
    return QStringLiteral("io.github.ondavia.Ondavia");
}

QStringList MprisRoot::supportedUriSchemes() const
{
    // What the engine plays: local files and plain network addresses.
    return {QStringLiteral("file"), QStringLiteral("http"), QStringLiteral("https")};
}

QStringList MprisRoot::supportedMimeTypes() const
{
    // The media types the desktop entry opens.
    return {
        QStringLiteral("audio/aac"), QStringLiteral("audio/ac3"),
        QStringLiteral("audio/flac"), QStringLiteral("audio/midi"), QStringLiteral("audio/mp4"),
        QStringLiteral("audio/mpeg"), QStringLiteral("audio/ogg"),
        QStringLiteral("audio/webm"), QStringLiteral("audio/x-aiff"),
        QStringLiteral("audio/x-ape"), QStringLiteral("audio/x-matroska"),
        QStringLiteral("audio/x-ms-wma"), QStringLiteral("audio/x-opus+ogg"),
        QStringLiteral("audio/x-speex"), QStringLiteral("audio/x-vorbis+ogg"),
        QStringLiteral("audio/x-wav"), QStringLiteral("audio/x-wavpack"),
        QStringLiteral("application/vnd.ms-asf"), QStringLiteral("video/3gpp"),
        QStringLiteral("video/mp2t"), QStringLiteral("video/mp4"),
        QStringLiteral("video/mpeg"), QStringLiteral("video/ogg"),
        QStringLiteral("video/quicktime"), QStringLiteral("video/webm"),
        QStringLiteral("video/x-flv"), QStringLiteral("video/x-matroska"),
        QStringLiteral("video/x-ms-wmv"), QStringLiteral("video/x-msvideo"),
        QStringLiteral("video/x-ogm+ogg"), QStringLiteral("video/x-theora+ogg"),
    };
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
