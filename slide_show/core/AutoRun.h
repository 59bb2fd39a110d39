#pragma once
// Running the player at logon: the value "Carovex" under the current user's
// "Software\Microsoft\Windows\CurrentVersion\Run" (the double-quoted path of Carovex.exe), and for
// the desktop an XDG autostart entry "$XDG_CONFIG_HOME/autostart/korvana-carovex.desktop" that
// starts the same executable. Headless (Qt Core).
#include <QString>

namespace korvana::carovex {

inline constexpr const char* kRunKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
inline constexpr const char* kAutoRunValue = "Carovex";
inline constexpr const char* kAutostartEntryName = "korvana-carovex.desktop";

// "\"" + exeFolder + "/Carovex.exe\"".
QString AutoRunValueText(const QString& exeFolder);
// $XDG_CONFIG_HOME/autostart/korvana-carovex.desktop.
QString AutostartEntryPath();
// The entry's text: Exec holds the executable quoted by the desktop-entry rules.
QString AutostartEntryText(const QString& exePath);

bool AutorunEntryExists();
// Writes the value (creating the key) and the autostart entry. False when either failed.
bool WriteAutorunEntry(const QString& exeFolder);
// Deletes the value and the autostart entry.
bool DeleteAutorunEntry();

// The check box's rule: checked writes the entry when there is none, or when the stored value names
// another path (a moved installation would otherwise start an old copy or nothing); unchecked
// deletes an existing entry. True when something was written or deleted.
bool ApplyAutoRun(bool checked, const QString& exeFolder);

}  // namespace korvana::carovex
