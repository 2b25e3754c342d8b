#pragma once

#include "app/playerwindow.h"
#include "playback/transport.h"
#include "programnames.h"
#include "support/recordingengine.h"
#include "support/userfolders.h"
#include "widgets/playlistview.h"

#include <QApplication>
#include <QRect>
#include <QItemSelectionModel>
#include <QSettings>
#include <QTest>

// The real store as the program sees it, for preparing and checking what it holds.
inline QSettings savedSettings()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Ondavia"),
                     QStringLiteral("Ondavia"));
}

// A started window on the recording engine, with the handles the tests use.
struct Player
{
    explicit Player(const QStringList &arguments = {})
    {
        started = w.start(arguments);
    }

    Transport &transport() { return *w.findChild<Transport *>(); }
    PlaylistView *list() const { return w.controls().playlistView; }
    void select(int row)
    {
        if (row < 0)
            list()->selectionModel()->clear();
        else
            list()->setCurrentIndex(w.playlist().index(row));
    }
    // The user double-clicks the entry with the mouse.
    void doubleClick(int row)
    {
        const QRect rect = list()->visualRect(w.playlist().index(row));
        QVERIFY(!rect.isEmpty());
        QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, rect.center());
    }

    RecordingEngine engine;
    PlayerWindow w{engine};
    bool started = false;
};

inline QStringList musicPaths(int count)
{
    QStringList paths;
    for (int i = 0; i < count; ++i)
        paths.append(QStringLiteral("/music/%1.wav").arg(QChar(u'a' + i)));
    return paths;
}

inline QString playingCaptionOf(const QString &path)
{
    return QLatin1Char('"') + path + QStringLiteral("\" - Ondavia");
}
