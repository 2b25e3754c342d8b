/*
 * Turns the engine's playback state and its having video into at most one recorded inhibition on
 * the session bus. Both engine signals lead to update(), which compares what is wanted with m_held
 * and then asks or releases. Asking is asynchronous: inhibit() sends the call, and inhibited()
 * stores the handle needed for the release and runs update() again. In between, m_pending keeps
 * update() from sending a second request.
 */
#include "screensaver/screensaverinhibitor.h"

#include "engine/mediaengine.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace {

const QString screenSaverService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString screenSaverPath = QStringLiteral("/org/freedesktop/ScreenSaver");
const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString portalInhibit = QStringLiteral("org.freedesktop.portal.Inhibit");
const QString portalRequest = QStringLiteral("org.freedesktop.portal.Request");
// Unsigned because QDBusMessage marshals by C++ type: an int would go out as "i" where the portal
// expects "u".
constexpr uint portalIdleFlag = 8;
constexpr int callTimeoutMs = 5000;

QDBusMessage inhibitCall(bool portal)
{
    // In the user's language: the desktop may show it (a list of what keeps the screen on).
    const QString reason = QCoreApplication::translate("ScreenSaverInhibitor", "Playing a video");
    if (portal) {
        QDBusMessage call = QDBusMessage::createMethodCall(portalService, portalPath, portalInhibit,
                                                           QStringLiteral("Inhibit"));
        call << QString() << portalIdleFlag << QVariantMap{{QStringLiteral("reason"), reason}};
        return call;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(screenSaverService, screenSaverPath, screenSaverService,
                                                       QStringLiteral("Inhibit"));
    call << QStringLiteral("Ondavia") << reason;
    return call;
}

} // namespace

ScreenSaverInhibitor::ScreenSaverInhibitor(MediaEngine &engine, QObject *parent) : QObject(parent), m_engine(engine)
{
    // With no signal connected, update() never runs and m_held stays None, so the destructor's
    // release() sends nothing.
    if (!QDBusConnection::sessionBus().isConnected())
        return;
    connect(&engine, &MediaEngine::playbackStateChanged, this, &ScreenSaverInhibitor::update);
    connect(&engine, &MediaEngine::playsVideoChanged, this, &ScreenSaverInhibitor::update);
    // A video may already be playing, and no signal would tell of that.
    update();
}

ScreenSaverInhibitor::~ScreenSaverInhibitor()
{
    release();
}

bool ScreenSaverInhibitor::wanted() const
{
    return m_engine.playbackState() == MediaEngine::PlaybackState::Playing && m_engine.playsVideo();
}

void ScreenSaverInhibitor::update()
{
    // An answer still to come is followed by another look.
    if (m_pending)
        return;
    // While an inhibition is held and still wanted neither branch runs, so repeated signals send
    // nothing.
    if (wanted() && m_held == Via::None)
        inhibit(Via::ScreenSaver);
    else if (!wanted())
        release();
}

void ScreenSaverInhibitor::inhibit(Via via)
{
    // Stays set until inhibited() runs; an unanswered call ends as an error after callTimeoutMs,
    // so updates are not blocked for good.
    m_pending = true;
    const QDBusPendingCall call =
        QDBusConnection::sessionBus().asyncCall(inhibitCall(via == Via::Portal), callTimeoutMs);
    auto *watcher = new QDBusPendingCallWatcher(call, this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, via](QDBusPendingCallWatcher *finished) { inhibited(via, finished); });
}

void ScreenSaverInhibitor::inhibited(Via via, QDBusPendingCallWatcher *call)
{
    // Deleted later because the watcher is still emitting finished.
    call->deleteLater();
    // Cleared before update() below, which would otherwise return at once.
    m_pending = false;
    if (call->isError()) {
        // No screensaver service (or one without Inhibit): the portal, once.
        // Neither: the next change of playback asks again.
        if (via == Via::ScreenSaver && wanted())
            inhibit(Via::Portal);
        return;
    }
    if (via == Via::ScreenSaver)
        m_cookie = QDBusPendingReply<uint>(*call).value();
    else
        m_request = QDBusPendingReply<QDBusObjectPath>(*call).value().path();
    // Set before update(): if the video was paused during the call, wanted() is now false and
    // release() gives back the handle just stored.
    m_held = via;
    update(); // playback may have moved on while the call was on its way
}

void ScreenSaverInhibitor::release()
{
    QDBusMessage call;
    if (m_held == Via::ScreenSaver) {
        call = QDBusMessage::createMethodCall(screenSaverService, screenSaverPath, screenSaverService,
                                              QStringLiteral("UnInhibit"));
        call << m_cookie;
    } else if (m_held == Via::Portal) {
        // Close goes to the request object's own path, not to portalPath.
        call = QDBusMessage::createMethodCall(portalService, m_request, portalRequest,
                                              QStringLiteral("Close"));
    } else {
        return;
    }
    m_held = Via::None;
    // Sent without waiting for the answer, also from the destructor.
    QDBusConnection::sessionBus().send(call);
}
