/*
 * Links the engine's signals to the resume store and to a single timed offer. A file that leaves,
 * or the timer while one plays, sends its position to keep(), which stores or forgets it. A newly
 * loaded file goes to offerFor(), which starts an offer when the store has a place for it.
 */
#include "playback/resumekeeper.h"

#include "engine/mediaengine.h"
#include "storage/resumestore.h"

#include <algorithm>

ResumeKeeper::ResumeKeeper(MediaEngine &engine, ResumeStore &store, QObject *parent)
    : QObject(parent), m_engine(engine), m_store(store)
{
    m_keepTimer.setInterval(kKeepIntervalMs);
    connect(&m_keepTimer, &QTimer::timeout, this, &ResumeKeeper::keepPlaying);
    m_offerTimer.setSingleShot(true);
    m_offerTimer.setInterval(kOfferMs);
    connect(&m_offerTimer, &QTimer::timeout, this, &ResumeKeeper::endOffer);

    connect(&engine, &MediaEngine::fileLeaving, this, &ResumeKeeper::keep);
    connect(&engine, &MediaEngine::loadedChanged, this, [this] { offerFor(m_engine.fileName()); });
    connect(&engine, &MediaEngine::endOfStream, this, [this] { m_store.forget(m_engine.fileName()); });
    // A seek elsewhere answers the offer too.
    connect(&engine, &MediaEngine::seeked, this, &ResumeKeeper::endOffer);
    connect(&engine, &MediaEngine::playbackStateChanged, this, [this](MediaEngine::PlaybackState state) {
        if (state == MediaEngine::PlaybackState::Playing)
            m_keepTimer.start();
        else
            m_keepTimer.stop();
    });
}

bool ResumeKeeper::isWorthKeeping(double position, double duration)
{
    // The larger margin counts: 100 seconds gives 10, so a place must lie before 90; 6000 seconds
    // gives 300, so before 5700.
    const double endMargin = std::max(kEndSeconds, duration * kEndShare);
    return duration >= kMinDuration && position >= kMinSeconds && position < duration - endMargin;
}

void ResumeKeeper::keep(const QString &path, double position, double duration)
{
    if (isWorthKeeping(position, duration))
        m_store.keep(path, position);
    else if (!(m_offer && path == m_offeredPath))
        m_store.forget(path);
}

void ResumeKeeper::keepPlaying()
{
    if (!m_engine.fileName().isEmpty())
        keep(m_engine.fileName(), m_engine.position(), m_engine.duration());
}

void ResumeKeeper::offerFor(const QString &path)
{
    const std::optional<double> place = path.isEmpty() ? std::nullopt : m_store.position(path);
    if (!place) {
        endOffer();
        return;
    }
    m_offer = place;
    m_offeredPath = path;
    // Starting a running timer restarts it, so an offer that replaces another gets its full time.
    m_offerTimer.start();
    emit offerChanged();
}

void ResumeKeeper::endOffer()
{
    m_offerTimer.stop();
    if (!m_offer)
        return;
    m_offer.reset();
    emit offerChanged();
}

bool ResumeKeeper::resume()
{
    // Copied first, because endOffer() clears m_offer. Ending the offer before the seek means the
    // seeked signal finds none left, and offerChanged goes out once.
    const std::optional<double> place = m_offer;
    if (!place)
        return false;
    endOffer();
    m_engine.setPosition(*place);
    return true;
}
