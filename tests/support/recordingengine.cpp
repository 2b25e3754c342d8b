#include "recordingengine.h"

namespace {
QString onOff(bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); }
} // namespace

RecordingEngine::RecordingEngine(QObject *parent)
    : MediaEngine(parent), m_widget(new QWidget)
{
    m_widget->setObjectName(QStringLiteral("MediaPlayer1"));
}

RecordingEngine::~RecordingEngine()
{
    // The window may have adopted the widget; it then deletes it itself.
    if (!m_widget.isNull() && !m_widget->parent())
        delete m_widget;
}

void RecordingEngine::openFile(const QString &path)
{
    record(QStringLiteral("openFile ") + path);
    if (failOpen || unopenable.contains(path)) {
        m_fileName.clear();
        emit openFailed(path, QStringLiteral("cannot open"));
        return;
    }
    m_fileName = path;
    m_position = 0;
    paused = false;
    emit loadedChanged();
}

MediaEngine::PlayResult RecordingEngine::play()
{
    record(QStringLiteral("play"));
    if (failPlay || m_fileName.isEmpty())
        return PlayResult::Failed;
    paused = false;
    return PlayResult::Ok;
}

void RecordingEngine::pause()
{
    record(QStringLiteral("pause"));
    paused = true;
}

void RecordingEngine::stop()
{
    record(QStringLiteral("stop"));
}

void RecordingEngine::unload()
{
    record(QStringLiteral("unload"));
    m_fileName.clear();
    emit loadedChanged();
}

void RecordingEngine::setPosition(double seconds)
{
    record(QStringLiteral("setPosition %1").arg(seconds));
    m_position = seconds;
}

void RecordingEngine::setMuted(bool muted)
{
    record(QStringLiteral("setMuted ") + onOff(muted));
    m_muted = muted;
}

void RecordingEngine::setDisplaySize(DisplaySize size)
{
    record(QStringLiteral("setDisplaySize %1").arg(int(size)));
    displaySize = size;
}

void RecordingEngine::setStartPosition(double seconds)
{
    record(QStringLiteral("setStartPosition %1").arg(seconds));
}

void RecordingEngine::setLoopFile(bool loop)
{
    record(QStringLiteral("setLoopFile ") + onOff(loop));
}

void RecordingEngine::setAutoRewind(bool rewind)
{
    record(QStringLiteral("setAutoRewind ") + onOff(rewind));
}

void RecordingEngine::setFullScreen(bool on)
{
    record(QStringLiteral("setFullScreen ") + onOff(on));
    fullScreen = on;
}

QStringList RecordingEngine::opened() const
{
    QStringList paths;
    for (const QString &call : calls) {
        if (call.startsWith(QLatin1StringView("openFile ")))
            paths.append(call.mid(9));
    }
    return paths;
}
