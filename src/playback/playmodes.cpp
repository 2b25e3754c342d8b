#include "playback/playmodes.h"

#include "storage/settingskeys.h"
#include "storage/settingsstore.h"

#include <QAction>

namespace {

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
    // A click has inverted the item's check mark already; settle the others and save.
    for (Mode m : {Mode::RepeatCurrentFile, Mode::RepeatPlaylist, Mode::Shuffle})
        connect(action(m), &QAction::triggered, this, [this, m] { settle(m); });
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
    return nullptr;
}

PlayModes::Mode PlayModes::mode() const
{
    if (m_repCurFile->isChecked())
        return Mode::RepeatCurrentFile;
    if (m_shuffle->isChecked())
        return Mode::Shuffle;
    if (m_repPlayList->isChecked())
        return Mode::RepeatPlaylist;
    return Mode::ListOrder;
}

void PlayModes::restore()
{
    const QString saved = m_store.read(settingskeys::playMode, settingskeys::playMode);
    for (Mode m : {Mode::RepeatCurrentFile, Mode::Shuffle, Mode::RepeatPlaylist}) {
        if (saved == savedName(m)) {
            action(m)->setChecked(true);
            return;
        }
    }
}

void PlayModes::toggle(Mode mode)
{
    QAction *clicked = action(mode);
    if (!clicked)
        return;
    clicked->setChecked(!clicked->isChecked());
    settle(mode);
}

void PlayModes::settle(Mode mode)
{
    QAction *clicked = action(mode);
    if (clicked->isChecked()) {
        for (Mode other : {Mode::RepeatCurrentFile, Mode::RepeatPlaylist, Mode::Shuffle}) {
            if (other != mode)
                action(other)->setChecked(false);
        }
    }
    m_store.write(settingskeys::playMode, settingskeys::playMode,
                  clicked->isChecked() ? savedName(mode) : settingskeys::notChecked);
}
