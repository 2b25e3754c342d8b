/*
 * Puts the root and player adaptors on the session bus and has changes in the engine, the
 * transport and the play modes announced there. The constructor builds the playback state and the
 * adaptors, then registers the object and a name. Only when both are had does it create the
 * notifier and connect the signals to it. After a failure m_notifier stays null and m_busName
 * empty, which the other methods check.
 */
#include "mpris/mprisservice.h"

#include "engine/mediaengine.h"
#include "mpris/mprisplayer.h"
#include "mpris/mprisroot.h"
#include "mpris/playbackstate.h"
#include "mpris/propertieschangednotifier.h"
#include "playback/playmodes.h"
#include "playback/transport.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcMpris, "ondavia.mpris", QtInfoMsg)

const QString objectPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString serviceName = QStringLiteral("org.mpris.MediaPlayer2.ondavia");

} // namespace

MprisService::MprisService(MediaEngine &engine, PlayModes &modes, const Transport &transport, VolumeControl &volume,
                           const MprisControls &controls, QObject *parent)
    : QObject(parent), m_state(new PlaybackState(engine, this))
{
    // Both get this object as parent: ExportAdaptors finds adaptors among the registered object's
    // children, and the parent deletes them.
    auto *root = new MprisRoot(controls, this);
    auto *player = new MprisPlayer(engine, modes, transport, volume, *m_state, controls, this);
    if (!registerOnBus())
        return;
    m_notifier = new PropertiesChangedNotifier(QDBusConnection::sessionBus(), objectPath, {root, player}, this);
    watchChanges(engine, transport, modes);
}

MprisService::~MprisService()
{
    // Without a name registerOnBus() has left nothing on the bus, so there is nothing to take
    // back.
    if (m_busName.isEmpty())
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.unregisterObject(objectPath);
    bus.unregisterService(m_busName);
}

bool MprisService::registerOnBus()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        qCDebug(lcMpris) << "no session bus, media controls are off:" << bus.lastError().message();
        return false;
    }
    // The object goes up before the name, so a client that sees the name appear already finds the
    // object behind it.
    if (!bus.registerObject(objectPath, this, QDBusConnection::ExportAdaptors)) {
        qCDebug(lcMpris) << "the media controls' object path is taken";
        return false;
    }
    // The plain name is tried first. If another instance holds it, process 4242 asks for
    // org.mpris.MediaPlayer2.ondavia.instance4242.
    for (const QString &name :
         {serviceName, serviceName + QStringLiteral(".instance%1").arg(QCoreApplication::applicationPid())}) {
        if (bus.registerService(name)) {
            m_busName = name;
            return true;
        }
    }
    qCDebug(lcMpris) << "no media controls' bus name could be had:" << bus.lastError().message();
    bus.unregisterObject(objectPath);
    return false;
}

// Needs m_notifier set, so the constructor calls it last.
void MprisService::watchChanges(MediaEngine &engine, const Transport &transport, const PlayModes &modes)
{
    connect(m_state, &PlaybackState::changed, m_notifier, &PropertiesChangedNotifier::schedule);
    connect(&transport, &Transport::abilitiesChanged, m_notifier, &PropertiesChangedNotifier::schedule);
    connect(&engine, &MediaEngine::volumeChanged, m_notifier, &PropertiesChangedNotifier::schedule);
    connect(&engine, &MediaEngine::tagsChanged, m_notifier, &PropertiesChangedNotifier::schedule);
    connect(&engine, &MediaEngine::speedChanged, m_notifier, &PropertiesChangedNotifier::schedule);
    connect(&modes, &PlayModes::modeChanged, m_notifier, &PropertiesChangedNotifier::schedule);
    // The length becomes known a moment after a file opens.
    connect(&engine, &MediaEngine::timeChanged, this, [this](double, double duration) {
        // With a length of 180 reported at each time update, the first one schedules and the rest
        // are dropped.
        if (duration != m_duration) {
            m_duration = duration;
            m_notifier->schedule();
        }
    });
}

void MprisService::fullScreenChanged()
{
    if (m_notifier)
        m_notifier->schedule();
}
