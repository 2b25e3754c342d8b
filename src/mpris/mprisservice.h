#pragma once

#include "mpris/mpriscontrols.h"

#include <QObject>
#include <QString>

class MediaEngine;
class PlaybackState;
class PlayModes;
class Transport;
class VolumeControl;
class PropertiesChangedNotifier;

// The player's media controls on the session bus (MPRIS), so the desktop's
// media keys, panel widgets and playerctl drive the window. It takes the name
// org.mpris.MediaPlayer2.ondavia, or one with an .instance<pid> suffix when
// that is taken. Without a session bus it stays quiet and the player works as
// ever.
//
// Construct it before anything that acts on the engine's endOfStream() (see
// PlaybackState).
class MprisService final : public QObject
{
    Q_OBJECT

public:
    MprisService(MediaEngine &engine, PlayModes &modes, const Transport &transport, VolumeControl &volume,
                 const MprisControls &controls, QObject *parent = nullptr);
    ~MprisService() override;

    // The bus name held, empty when there is no session bus.
    QString busName() const { return m_busName; }

    // The window's full screen changed: the root's Fullscreen is told.
    void fullScreenChanged();

private:
    bool registerOnBus();
    void watchChanges(MediaEngine &engine, const Transport &transport, const PlayModes &modes);

    PlaybackState *m_state;
    PropertiesChangedNotifier *m_notifier = nullptr;
    QString m_busName;
    double m_duration = 0; // the length last announced, so time updates stay quiet
};
