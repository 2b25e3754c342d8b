#pragma once

#include <QProcess>
#include <QString>

// A session bus of the test's own (dbus-daemon, as dbus-run-session starts
// it), made the process's session bus until it is destroyed. Create it before
// anything asks for the session bus.
class PrivateBus final
{
public:
    PrivateBus();
    ~PrivateBus();
    PrivateBus(const PrivateBus &) = delete;
    PrivateBus &operator=(const PrivateBus &) = delete;

    // Empty when the daemon could not be started.
    QString address() const { return m_address; }

private:
    QProcess m_daemon;
    QString m_address;
    QByteArray m_oldAddress;
    bool m_hadAddress;
};
