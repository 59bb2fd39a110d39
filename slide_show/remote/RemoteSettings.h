#pragma once
// Where the player keeps its remote-control pairing password and port: "CarovexRemote.ini" in the
// settings folder, section "Remote", keys "Password" and "Port"; the file is readable by its owner
// only and is written through a temporary file and a rename. Headless (Qt Core).
#include <QString>

namespace korvana::carovex::remote {

inline constexpr const char* kRemoteSettingsFile = "CarovexRemote.ini";

struct RemoteSettings {
  QString password;  // empty until the first activation
  int port = 0;      // the listening port
};

// SettingsFolder()/"CarovexRemote.ini".
QString RemoteSettingsPath();

// Reads the file; a missing or damaged file, an invalid password or a port outside 1..65535 give
// the defaults for those values (no password, kDefaultPort).
RemoteSettings LoadRemoteSettings(const QString& file);
// Writes the file (mode 0600). False with the reason.
bool SaveRemoteSettings(const QString& file, const RemoteSettings& settings, QString* error = nullptr);
// The settings with a password: a fresh one is made and saved when the file holds none.
RemoteSettings EnsurePairingPassword(const QString& file, QString* error = nullptr);

}  // namespace korvana::carovex::remote
