#pragma once

#include "engine/mpvengine.h"
#include "support/mediafiles.h"
#include "support/silentengine.h"
#include "support/testcolours.h"

#include <QColor>
#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using testcolours::isBlue;
using testcolours::isRed;

// What the engine tests share: a folder for the media they write and an
// engine with silent outputs.
class EngineTestBase : public QObject
{
    Q_OBJECT

protected:
    // Generous: ctest runs many players side by side.
    static constexpr int kTimeoutMs = 10000;

    static std::unique_ptr<MpvEngine> nullEngine()
    {
        return std::make_unique<MpvEngine>(silentEngineOptions());
    }

    // Pauses the engine, lets the pause take hold, and returns how far the
    // position moved in the next holdMs.
    static double driftWhilePaused(MediaEngine &engine, int holdMs)
    {
        engine.pause();
        QTest::qWait(200);
        const double pausedAt = engine.position();
        QTest::qWait(holdMs);
        return qAbs(engine.position() - pausedAt);
    }

    QString path(const QString &name) const { return m_dir.filePath(name); }

    QString wav(const QString &name, double seconds)
    {
        const QString file = path(name);
        if (!testmedia::writeWav(file, seconds, 8000))
            qFatal("cannot write %s", qPrintable(file));
        return file;
    }

    QTemporaryDir m_dir;
};
