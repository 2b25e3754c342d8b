#pragma once

#include "mpris/mpriscontrols.h"

#include <QDBusAbstractAdaptor>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QVariantMap>

class MediaEngine;
class PlaybackState;
class PlayModes;
class Transport;
class VolumeControl;

// org.mpris.MediaPlayer2.Player: the transport runs the window's own menu
// items, so the bus does exactly what the buttons do; the loop status and
// shuffle are the play-mode check marks, switched as the menu switches them;
// the volume is the window's own, saved as the wheel and keys save it; the
// rate is the engine's speed, as the speed keys set it.
class MprisPlayer final : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ playbackStatus)
    Q_PROPERTY(QString LoopStatus READ loopStatus WRITE setLoopStatus)
    Q_PROPERTY(bool Shuffle READ shuffle WRITE setShuffle)
    Q_PROPERTY(QVariantMap Metadata READ metadata)
    Q_PROPERTY(double Rate READ rate WRITE setRate)
    Q_PROPERTY(double MinimumRate READ minimumRate)
    Q_PROPERTY(double MaximumRate READ maximumRate)
    Q_PROPERTY(double Volume READ volume WRITE setVolume)
    Q_PROPERTY(qlonglong Position READ position)
    Q_PROPERTY(bool CanGoNext READ canGoNext)
    Q_PROPERTY(bool CanGoPrevious READ canGoPrevious)
    Q_PROPERTY(bool CanPlay READ canPlay)
    Q_PROPERTY(bool CanPause READ canControl)
    Q_PROPERTY(bool CanSeek READ canSeek)
    Q_PROPERTY(bool CanControl READ canControl)

public:
    MprisPlayer(MediaEngine &engine, PlayModes &modes, const Transport &transport, VolumeControl &volume,
                const PlaybackState &state, const MprisControls &controls, QObject *object);

    QString playbackStatus() const;
    QString loopStatus() const;
    void setLoopStatus(const QString &status);
    bool shuffle() const;
    void setShuffle(bool on);
    QVariantMap metadata() const;
    double rate() const;
    // Held to MinimumRate-MaximumRate; 0, below it or not a finite number changes nothing.
    void setRate(double rate);
    double minimumRate() const;
    double maximumRate() const;
    double volume() const;
    // Any value: below 0 is 0, above 1 (the most the player gives) is 1, not a number changes nothing.
    void setVolume(double volume);
    qlonglong position() const;
    bool canSeek() const;
    bool canPlay() const;
    bool canGoNext() const;
    bool canGoPrevious() const;
    bool canControl() const { return true; }

public slots:
    void Play();
    void Pause();
    void PlayPause();
    void Stop();
    void Next();
    void Previous();
    void Seek(qlonglong offset);
    void SetPosition(const QDBusObjectPath &trackId, qlonglong position);
    // Opens a file:// URI, a local absolute path or an http(s) address as
    // files handed over from another start are opened (the window's
    // openFiles); what it cannot open is refused with a D-Bus error.
    void OpenUri(const QString &uri, const QDBusMessage &message);

signals:
    void Seeked(qlonglong position);

private:
    QDBusObjectPath trackId() const;
    qlonglong length() const;
    void seekTo(qlonglong position);

    MediaEngine &m_engine;
    PlayModes &m_modes;
    const Transport &m_transport;
    VolumeControl &m_volume;
    const PlaybackState &m_state;
    MprisControls m_controls;
};
