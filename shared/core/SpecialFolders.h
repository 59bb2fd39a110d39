#pragma once
// The user's application-data folders and the suite's settings folders inside them.
//
// The roaming folder is $XDG_CONFIG_HOME (default ~/.config), the local one $XDG_DATA_HOME (default
// ~/.local/share). Relative XDG values are ignored, as the XDG rules ask. Paths never end with "/"
// (except the root itself).
#include <QString>

namespace korvana {

inline constexpr int CSIDL_APPDATA = 26;        // roaming application data
inline constexpr int CSIDL_LOCAL_APPDATA = 28;  // local application data
inline constexpr int CSIDL_FLAG_CREATE = 0x8000;

// The folder for csidl (CSIDL_FLAG_CREATE may be or-ed in, as create does). An unknown csidl or a
// folder that cannot be determined gives the empty text. With create the folder (and its parents) is
// made when missing; a failure to make it still returns the path.
QString GetSpecialFolderPath(int csidl, bool create);

QString GetAppDataPath(bool create);       // GetSpecialFolderPath(CSIDL_APPDATA, create)
QString GetLocalAppDataPath(bool create);  // GetSpecialFolderPath(CSIDL_LOCAL_APPDATA, create)

// "Korvana Viewer" inside the roaming / local folder; neither call creates anything.
QString SettingsFolder();
QString LocalSettingsFolder();

inline constexpr const char* kSettingsFolderName = "Korvana Viewer";

}  // namespace korvana
