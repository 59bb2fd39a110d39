#pragma once
// Keeps the screen saver off while a show runs, through the freedesktop ScreenSaver D-Bus interface
// (org.freedesktop.ScreenSaver Inhibit / UnInhibit) on the session bus. Without a session bus or
// without that service the calls do nothing. GUI thread.
#include <QString>
#include <cstdint>

namespace korvana::carovex {

class ScreenSaverInhibitor {
 public:
  // connectionName: a QDBusConnection by name (tests); empty: the session bus.
  explicit ScreenSaverInhibitor(const QString& connectionName = {}) : connectionName_(connectionName) {}
  ~ScreenSaverInhibitor();  // releases a held inhibition
  ScreenSaverInhibitor(const ScreenSaverInhibitor&) = delete;
  ScreenSaverInhibitor& operator=(const ScreenSaverInhibitor&) = delete;

  // Inhibits (once) or releases; false when the session has no such service.
  bool SetInhibited(bool on);
  bool Inhibited() const { return cookie_ != 0; }

 private:
  QString connectionName_;
  std::uint32_t cookie_ = 0;
};

}  // namespace korvana::carovex
