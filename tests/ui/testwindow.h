#pragma once

#include "app/playerwindow.h"
#include "support/recordingengine.h"
#include "support/storedplaylist.h"
#include "support/userfolders.h"
#include "widgets/playlistview.h"

#include <QTest>

inline const QStringList threeFiles{QStringLiteral("/music/a.wav"), QStringLiteral("/music/b.wav"),
                                    QStringLiteral("/music/c.wav")};

// A started window on the recording engine, on a store of its own, active,
// its saved playlist restored and the second entry selected.
struct TestWindow
{
    explicit TestWindow(const QStringList &playlist = threeFiles)
    {
        started = storePlaylist(playlist) && w.start({});
        if (!playlist.isEmpty())
            list()->setCurrentIndex(w.playlist().index(1));
        w.activateWindow();
        active = QTest::qWaitForWindowActive(&w);
        engine.calls.clear();
    }

    PlaylistView *list() const { return w.controls().playlistView; }
    // A press of the real keyboard: through the window, to its focused widget.
    void press(QWidget *focus, int key, Qt::KeyboardModifiers modifiers)
    {
        if (focus)
            focus->setFocus();
        else if (QWidget *f = w.focusWidget())
            f->clearFocus();
        QTest::keyClick(w.windowHandle(), Qt::Key(key), modifiers);
    }
    // "fullScreen" for each full screen switch the engine was asked for, in
    // the order Alt+Enter makes it.
    QStringList fullScreenSwitches() const
    {
        QStringList out;
        for (qsizetype i = 1; i < engine.calls.size(); ++i) {
            if (engine.calls[i] == QLatin1StringView("setFullScreen true") &&
                engine.calls[i - 1] == QLatin1StringView("setDisplaySize 3"))
                out.append(QStringLiteral("fullScreen"));
        }
        return out;
    }

    UserFolders folders; // first: the window's store and lock live in it
    RecordingEngine engine;
    PlayerWindow w{engine};
    bool started = false;
    bool active = false;
};

