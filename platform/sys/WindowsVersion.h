#pragma once
// The Windows-version classifier. The programs decide a few things by the Windows version they run
// on (whether a tool is started elevated, the registry root of file associations, the video path).
// On Linux the version is a setting: KORVANA_WINDOWS_VERSION holds one of "7", "8.1", "10", "11",
// "2016", "2019", "2022" (the last three Windows Server); unset, empty or unknown means "10".
#include <QString>
#include <QStringView>
#include <optional>

namespace korvana {

enum class WindowsVersion { Windows7, Windows81, Windows10, Windows11, Server2016, Server2019, Server2022 };

// Reads KORVANA_WINDOWS_VERSION at every call (tests change it).
WindowsVersion CurrentWindowsVersion();

// The version a text names (surrounding blanks ignored), or nothing when it names none.
std::optional<WindowsVersion> ParseWindowsVersion(QStringView text);

// "7", "8.1", "10", "11", "2016", "2019", "2022".
QString WindowsVersionText(WindowsVersion version);

bool IsWindowsServer(WindowsVersion version);

// Windows 10, Windows 11, Windows Server 2016, 2019 and 2022: the versions on which the Viewer
// starts Associate with "runas" and associations go under the local machine's classes.
bool IsWindows10OrLater(WindowsVersion version);
inline bool IsWindows10OrLater() { return IsWindows10OrLater(CurrentWindowsVersion()); }

}  // namespace korvana
