/*
 * Splits loading subtitles into a request and a later answer: load() passes the chosen path to the
 * engine without waiting for a result, and a failure returns through the engine's signal to
 * tellFailed().
 */
#include "app/subtitleloader.h"

#include "common/playingcaption.h"
#include "engine/mediaengine.h"
#include "playlisteditor/filedialogs.h"

#include <QMessageBox>

SubtitleLoader::SubtitleLoader(MediaEngine &engine, QWidget &window, QObject *parent)
    : QObject(parent), m_engine(engine), m_window(window)
{
    // Queued: the engine may report from inside the call that asked.
    connect(&engine, &MediaEngine::subtitlesFailed, this, &SubtitleLoader::tellFailed, Qt::QueuedConnection);
}

void SubtitleLoader::load()
{
    const QString path = ShowOpen(&m_window, subtitleDialogFilter(), tr("Load subtitles"));
    // An empty path ends the request here, so the engine is not asked and no failure is told.
    if (!path.isEmpty())
        m_engine.addSubtitles(path);
}

// The message box blocks in an event loop of its own; the queued connection keeps that from
// happening inside the engine's call.
void SubtitleLoader::tellFailed(const QString &path, const QString &reason)
{
    // Both values go in with one arg() call, so a file named "a%2.srt" keeps its "%2"; chained
    // calls would put the reason there too.
    QMessageBox::warning(&m_window, appTitle, tr("The subtitles \"%1\" could not be loaded.\n%2").arg(path, reason));
}
