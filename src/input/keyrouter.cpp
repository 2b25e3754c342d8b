/*
 * Sees the whole application's events and passes key presses to the volume keys, then the playback
 * keys; what neither takes goes to the menu keys, which cannot stop it.
 */
#include "input/keyrouter.h"

#include "input/playbackkeys.h"
#include "input/volumeinput.h"
#include "input/windowkeys.h"

#include <QCoreApplication>
#include <QKeyEvent>

KeyRouter::KeyRouter(VolumeInput &volume, PlaybackKeys &playback, WindowKeys &menus, QObject *parent)
    : QObject(parent), m_volume(volume), m_playback(playback), m_menus(menus)
{
    QCoreApplication::instance()->installEventFilter(this);
}

bool KeyRouter::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride)
        return false;
    // Qt sends ShortcutOverride ahead of the KeyPress, so only the menu keys see it.
    if (type == QEvent::KeyPress &&
        (m_volume.takeKey(watched, *static_cast<QKeyEvent *>(event)) || m_playback.take(watched, event)))
        return true;
    m_menus.observe(watched, event);
    return false;
}
