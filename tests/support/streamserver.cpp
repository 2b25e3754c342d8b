/*
 * Runs the Python server as a child process and learns its port from the first line it prints.
 * Check error() before using url(), whose port is 0 after a failed start.
 */
#include "streamserver.h"

StreamServer::StreamServer()
{
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QStringLiteral("python3"), {QStringLiteral(ONDAVIA_STREAM_SERVER), m_dir.path()});
    // The port comes once the media are made.
    if (!m_process.waitForStarted() || !m_process.waitForReadyRead(30000)) {
        m_error = QStringLiteral("the stream server did not start: %1").arg(m_process.errorString());
        return;
    }
    m_port = m_process.readLine().trimmed().toInt();
    // toInt() gives 0 for text that is no number.
    if (m_port <= 0)
        m_error = QStringLiteral("the stream server named no port");
}

StreamServer::~StreamServer()
{
    // The process must be gone before m_dir is destroyed and deletes the folder it serves.
    m_process.kill();
    m_process.waitForFinished();
}

QString StreamServer::url(const QString &path) const
{
    return QStringLiteral("http://127.0.0.1:%1/%2").arg(m_port).arg(path);
}
