#pragma once

#include <QString>
#include <QObject>

class MediaEngine;
class QDBusPendingCallWatcher;

// Keeps the screensaver and the screen's blanking off while a video plays
// (not while it is paused or stopped, nor for sound alone), through the
// session bus: org.freedesktop.ScreenSaver's Inhibit and UnInhibit, or, where
// that service is missing or refuses, the desktop portal's Inhibit, released
// by closing its request. Calls never wait on the GUI thread. Without a
// session bus, or with neither service, it does nothing and says nothing.
class ScreenSaverInhibitor final : public QObject
{
    Q_OBJECT

public:
    explicit ScreenSaverInhibitor(MediaEngine &engine, QObject *parent = nullptr);
    ~ScreenSaverInhibitor() override;

    // The desktop holds an inhibition of this player now.
    bool isInhibiting() const { return m_held != Via::None; }

private:
    enum class Via { None, ScreenSaver, Portal };

    bool wanted() const;
    void update();
    void inhibit(Via via);
    void inhibited(Via via, QDBusPendingCallWatcher *call);
    void release();

    MediaEngine &m_engine;
    Via m_held = Via::None;
    bool m_pending = false; // an Inhibit call awaits its answer
    uint m_cookie = 0;              // ScreenSaver's
    QString m_request;              // the portal's request object
};
