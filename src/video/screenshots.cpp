/*
 * Saves the current video frame under a name that is still free and reports the outcome as a line
 * of text. take() prepares the folder and the path and hands the path to the engine, whose saved
 * or failed signal later leads to told(). A folder that cannot be made is told at once, and the
 * engine is then not asked.
 */
#include "video/screenshots.h"

#include "engine/mediaengine.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <cmath>

Screenshots::Screenshots(MediaEngine &engine, QObject *parent) : QObject(parent), m_engine(engine)
{
    connect(&engine, &MediaEngine::screenshotSaved, this, [this](const QString &path) {
        emit told(tr("Saved %1 in %2").arg(QFileInfo(path).fileName(), QDir::toNativeSeparators(folder())));
    });
    connect(&engine, &MediaEngine::screenshotFailed, this, [this](const QString &path, const QString &reason) {
        emit told(tr("%1 could not be saved: %2").arg(QFileInfo(path).fileName(), reason));
    });
}

QString Screenshots::folder()
{
    return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation) + QStringLiteral("/Ondavia");
}

QString Screenshots::freePath(const QString &folder, const QString &mediaPath, double position)
{
    // Negative positions count as 0 and fractions are dropped: 754.9 s becomes 754 and gives
    // "00-12-34". Hours are padded to two digits but not cut.
    const qint64 s = qint64(std::floor(std::max(position, 0.0)));
    const QString stamp = QStringLiteral("%1-%2-%3")
                              .arg(s / 3600, 2, 10, QLatin1Char('0'))
                              .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
                              .arg(s % 60, 2, 10, QLatin1Char('0'));
    // The last part of the name alone: an address's slashes make no folders.
    QString name = QFileInfo(mediaPath).fileName();
    // A path that ends in a slash has no last part, so a fixed name stands in for it.
    if (name.isEmpty())
        name = QStringLiteral("Ondavia");
    const QString base = QDir(folder).filePath(name + u' ' + stamp);
    QString path = base + QStringLiteral(".png");
    // The base stays without suffix so that the number can go before ".png"; counting starts at 2
    // because the plain name is the first.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = base + QStringLiteral(" (%1).png").arg(n);
    return path;
}

void Screenshots::take()
{
    if (!m_engine.playsVideo())
        return;
    const QString dir = folder();
    // mkpath also succeeds when the folder already exists, so this is run for each picture.
    if (!QDir().mkpath(dir)) {
        emit told(tr("The folder %1 could not be made.").arg(QDir::toNativeSeparators(dir)));
        return;
    }
    m_engine.saveScreenshot(freePath(dir, m_engine.fileName(), m_engine.position()));
}
