/*
 * Writes the window's title, either the plain application title or a caption built around a path
 * or command line, keeping no state of its own.
 */
#include "window/windowcaption.h"

#include "common/playingcaption.h"

#include <QWidget>

WindowCaption::WindowCaption(QWidget &window, QObject *parent) : QObject(parent), m_window(window)
{
    showIdle();
}

void WindowCaption::showIdle() { m_window.setWindowTitle(appTitle); }

void WindowCaption::showPlaying(const QString &path) { m_window.setWindowTitle(playingCaption(path)); }

void WindowCaption::showOpenedFile(const QString &path)
{
    qsizetype first = 0;
    qsizetype last = path.size();
    // Only the space character is cut, so tabs stay; a path of spaces alone ends with first ==
    // last and gives an empty one.
    while (first < last && path[first] == u' ')
        ++first;
    while (last > first && path[last - 1] == u' ')
        --last;
    showPlaying(path.sliced(first, last - first));
}

void WindowCaption::showCommandLine(const QString &commandLine)
{
    m_window.setWindowTitle(captionNaming(commandLine));
}
