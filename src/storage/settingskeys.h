#pragma once

#include <QLatin1StringView>

// Every section, key, value and default of the settings store.
namespace settingskeys {

// The keys of this section are not named here: SettingsStore numbers them "0", "1" and so on, one
// per playlist entry.
inline constexpr QLatin1StringView playListFiles{"PlayListFiles"};

inline constexpr QLatin1StringView size{"Size"};
inline constexpr QLatin1StringView width{"W"};
inline constexpr QLatin1StringView height{"H"};
inline constexpr QLatin1StringView compactWidth{"Wcompact"};
inline constexpr QLatin1StringView compactHeight{"Hcompact"};
inline constexpr QLatin1StringView top{"Top"};
inline constexpr QLatin1StringView left{"Left"};
// In twips, 1440 to the inch: 7785 is 519 pixels at 96 dpi. Whole numbers this small pass
// unchanged through the float in readNumber() and writeNumber().
inline constexpr double defaultWidth = 7785;
inline constexpr double defaultHeight = 5355;
inline constexpr double defaultCompactWidth = 5700;
inline constexpr double defaultCompactHeight = 4200;
inline constexpr double defaultTop = 3090;
inline constexpr double defaultLeft = 4980;

inline constexpr QLatin1StringView view{"View"};
inline constexpr QLatin1StringView compact{"Compact"};
inline constexpr QLatin1StringView compactOn{"1"};
inline constexpr QLatin1StringView compactOff{"0"};

inline constexpr QLatin1StringView sound{"Sound"};
inline constexpr QLatin1StringView mute{"Mute"};
inline constexpr QLatin1StringView muteOn{"On"};
inline constexpr QLatin1StringView muteOff{"Off"};
// The volume in per cent, "0" to "100"; anything else reads as the default.
inline constexpr QLatin1StringView volume{"Volume"};
inline constexpr int defaultVolume = 100;

inline constexpr QLatin1StringView playMode{"PlayMode"};
inline constexpr QLatin1StringView repCurFile{"RepCurFile"};
inline constexpr QLatin1StringView repPlayList{"RepPlayList"};
inline constexpr QLatin1StringView shuffle{"Shuffle"};
inline constexpr QLatin1StringView notChecked{"Not Checked"};

// How video is decoded: on the graphics hardware where it can be ("On", the
// default) or in software ("Off"); anything else reads as the default.
inline constexpr QLatin1StringView video{"Video"};
inline constexpr QLatin1StringView hardwareDecoding{"HardwareDecoding"};
inline constexpr QLatin1StringView hardwareDecodingOn{"On"};
inline constexpr QLatin1StringView hardwareDecodingOff{"Off"};

inline constexpr QLatin1StringView winPos{"WinPos"};
inline constexpr QLatin1StringView onTop{"OnTop"};
inline constexpr QLatin1StringView notOnTop{"NotOnTop"};

// Whether a new file keeps the speed set for the one before: "1" keeps it.
inline constexpr QLatin1StringView playback{"Playback"};
inline constexpr QLatin1StringView keepSpeed{"KeepSpeed"};
inline constexpr QLatin1StringView keepSpeedOn{"1"};
inline constexpr QLatin1StringView keepSpeedOff{"0"};

} // namespace settingskeys
