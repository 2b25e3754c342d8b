/*
 * Runs a dbus-daemon for the lifetime of the object, reads its address from standard output and
 * puts it in the environment; destruction restores the old value and ends the daemon.
 */
#include "privatebus.h"

PrivateBus::PrivateBus()
    : m_oldAddress(qgetenv("DBUS_SESSION_BUS_ADDRESS")),
      m_hadAddress(qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"))
{
    m_daemon.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_daemon.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
                    QStringLiteral("--print-address=1")});
    if (!m_daemon.waitForStarted(5000))
        return;
    // The address may arrive in pieces, so this waits for a whole line.
    while (!m_daemon.canReadLine() && m_daemon.waitForReadyRead(5000)) {
    }
    m_address = QString::fromLocal8Bit(m_daemon.readLine()).trimmed();
    if (!m_address.isEmpty())
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_address.toLocal8Bit());
}

PrivateBus::~PrivateBus()
{
    // An unset variable is unset again, not left empty.
    if (m_hadAddress)
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_oldAddress);
    else
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    m_daemon.terminate();
    m_daemon.waitForFinished(5000);
}
