#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// tests/support/streamserver.py run on a folder of its own, for the tests of
// streams: the media it makes (radio.mp3, tone.wav, hls/index.m3u8) and its
// radio, stalling and redirecting answers, at http://127.0.0.1:port/.
class StreamServer final
{
public:
    // Starts the server and waits (up to 30 s) until it listens.
    StreamServer();
    ~StreamServer();

    // "" when it listens; otherwise why it does not.
    QString error() const { return m_error; }
    QString url(const QString &path) const;
    // The folder it serves, where a test may put more files.
    QString folder() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    QString m_error;
    int m_port = 0;
};
