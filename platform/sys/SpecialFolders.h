#pragma once
// The user's special folders under the XDG conventions. Paths have no trailing "/" and nothing is
// created. An XDG variable that is unset, empty or not an absolute path is ignored, as the XDG base
// directory rules ask.
#include <QString>

namespace korvana {

QString HomeFolder();            // $HOME (else the account's home folder)
QString RoamingAppDataFolder();  // $XDG_CONFIG_HOME, else ~/.config
QString LocalAppDataFolder();    // $XDG_DATA_HOME, else ~/.local/share
QString DocumentsFolder();       // XDG_DOCUMENTS_DIR of user-dirs.dirs, else ~/Documents
QString PicturesFolder();        // XDG_PICTURES_DIR of user-dirs.dirs, else ~/Pictures
QString DesktopFolder();         // XDG_DESKTOP_DIR of user-dirs.dirs, else ~/Desktop

// The suite's settings folders: "Korvana Viewer" inside the roaming / local folder (the folder's
// path cleaned of "." and ".."); neither call creates anything.
inline constexpr const char* kSettingsFolderName = "Korvana Viewer";
QString SettingsFolder();
QString LocalSettingsFolder();

}  // namespace korvana
