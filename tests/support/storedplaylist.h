#pragma once

#include "storage/settingsstore.h"

#include <QStringList>

// Saves paths as the playlist in the settings store, as a window closing on
// them leaves it; false when the store could not be written.
inline bool storePlaylist(const QStringList &paths)
{
    SettingsStore store;
    store.writePlaylist(paths);
    return store.sync();
}
