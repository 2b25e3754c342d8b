#pragma once

#include <QObject>

class QWidget;

// The window's caption, the one place that sets it: "Ondavia" while nothing
// plays, the playing caption of a path once it is opened. The subsystems
// that open files announce them with signals the window connects here.
class WindowCaption final : public QObject
{
    Q_OBJECT

public:
    explicit WindowCaption(QWidget &window, QObject *parent = nullptr);

    void showIdle();
    // The playing caption of path ("\"/music/a.wav\" - Ondavia").
    void showPlaying(const QString &path);
    // Open file's caption: the playing caption of the path without its
    // leading and trailing spaces.
    void showOpenedFile(const QString &path);
    // The start's caption: the command line as received, quotes included.
    void showCommandLine(const QString &commandLine);

private:
    QWidget &m_window;
};
