#pragma once

#include <QString>

// The display title of a path: the text after its last "\" or "/", with the
// first character in upper case and the rest in lower case ("MY SONG.MP3" gives
// "My song.mp3"). A path ending in a separator has an empty title.
QString FileTitle(const QString &path);

// The separators between an entry's number and its title.
inline constexpr QLatin1StringView entrySeparator{". "};
inline constexpr QLatin1StringView droppedEntrySeparator{"."};

// How a path names a playlist file: an .odv one by its last three
// characters ("odv", whose case the test says), another player's by its
// extension in any case (.m3u, .m3u8, .pls, .xspf; see playlistformat.h);
// a web address names none (it is played, never read as a list).
enum class PlaylistTest { CaseSensitive, CaseInsensitive };
bool isPlaylistPath(const QString &path, PlaylistTest test);
