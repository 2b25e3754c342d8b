#pragma once

#include <QObject>

class MediaEngine;
class QWidget;

// "Load subtitles…" of the video area's menu: a file dialog asks for a
// subtitle file, which the engine adds to the loaded file and shows. A file
// the engine cannot add is told in a message box naming it and the reason.
class SubtitleLoader final : public QObject
{
    Q_OBJECT

public:
    SubtitleLoader(MediaEngine &engine, QWidget &window, QObject *parent = nullptr);

    void load();

private:
    void tellFailed(const QString &path, const QString &reason);

    MediaEngine &m_engine;
    QWidget &m_window;
};
