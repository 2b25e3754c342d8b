/*
 * Holds one play mode and keeps the three menu items and the saved setting in step with it. A
 * click runs toggle(), which picks the new mode, passes it to setMode() and then saves it.
 * restore() goes through setMode() too, but writes nothing.
 */
#include "playback/playmodes.h"

#include "storage/settingskeys.h"
#include "storage/settingsstore.h"

#include <QAction>

namespace {

// restore() compares the saved word with these same results, so writing and reading agree.
QLatin1StringView savedName(PlayModes::Mode mode)
{
    switch (mode) {
    case PlayModes::Mode::RepeatCurrentFile:
        return settingskeys::repCurFile;
    case PlayModes::Mode::RepeatPlaylist:
        return settingskeys::repPlayList;
    case PlayModes::Mode::Shuffle:
        return settingskeys::shuffle;
    case PlayModes::Mode::ListOrder:
        break;
    }
    return settingskeys::notChecked;
}

} // namespace

PlayModes::PlayModes(QAction *repeatFileAction, QAction *repeatPlaylistAction, QAction *shuffleAction, SettingsStore &store,
                     QObject *parent)
    : QObject(parent), m_repCurFile(repeatFileAction), m_repPlayList(repeatPlaylistAction), m_shuffle(shuffleAction),
      m_store(store)
{
    // A click has inverted the item's check mark already; the marks show the mode again.
    for (Mode m : {Mode::RepeatCurrentFile, Mode::RepeatPlaylist, Mode::Shuffle})
        connect(action(m), &QAction::triggered, this, [this, m] { toggle(m); });
    showMode();
}

QAction *PlayModes::action(Mode mode) const
{
    switch (mode) {
    case Mode::RepeatCurrentFile:
        return m_repCurFile;
    case Mode::RepeatPlaylist:
        return m_repPlayList;
    case Mode::Shuffle:
        return m_shuffle;
    case Mode::ListOrder:
        break;
    }
    // List order has no item. showMode() uses the result unchecked, so it must ask only for the
    // other three.
    return nullptr;
}

void PlayModes::restore()
{
    const QString saved = m_store.read(settingskeys::playMode, settingskeys::playMode);
    for (Mode m : {Mode::RepeatCurrentFile, Mode::Shuffle, Mode::RepeatPlaylist}) {
        if (saved == savedName(m)) {
            setMode(m);
            return;
        }
    }
}

void PlayModes::toggle(Mode mode)
{
    if (mode == Mode::ListOrder)
        return;
    // With Shuffle on, toggling Shuffle gives ListOrder, while toggling RepeatPlaylist switches
    // straight to RepeatPlaylist.
    setMode(m_mode == mode ? Mode::ListOrder : mode);
    m_store.write(settingskeys::playMode, settingskeys::playMode, savedName(m_mode));
    m_store.saveSoon(); // on disk at once: a crash keeps it
}

void PlayModes::setMode(Mode mode)
{
    const bool changed = mode != m_mode;
    m_mode = mode;
    showMode(); // also after a click on the item of the mode already on
    if (changed)
        emit modeChanged(mode);
}

void PlayModes::showMode()
{
    // setChecked() does not emit triggered, so setting the marks here does not lead back into
    // toggle().
    for (Mode m : {Mode::RepeatCurrentFile, Mode::RepeatPlaylist, Mode::Shuffle})
        action(m)->setChecked(m == m_mode);
}
