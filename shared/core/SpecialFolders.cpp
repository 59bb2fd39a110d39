#include "shared/core/SpecialFolders.h"

#include <QDir>

#include "platform/sys/SpecialFolders.h"

namespace korvana {

QString GetSpecialFolderPath(int csidl, bool create) {
  if (csidl & CSIDL_FLAG_CREATE) create = true;
  QString path;
  switch (csidl & ~CSIDL_FLAG_CREATE) {
    case CSIDL_APPDATA: path = RoamingAppDataFolder(); break;
    case CSIDL_LOCAL_APPDATA: path = LocalAppDataFolder(); break;
    default: return {};
  }
  if (path.isEmpty()) return {};
  path = QDir::cleanPath(path);
  if (create) QDir().mkpath(path);
  return path;
}

QString GetAppDataPath(bool create) { return GetSpecialFolderPath(CSIDL_APPDATA, create); }

QString GetLocalAppDataPath(bool create) { return GetSpecialFolderPath(CSIDL_LOCAL_APPDATA, create); }

static QString InFolder(const QString& base) {
  if (base.isEmpty()) return {};
  return (base.endsWith(QLatin1Char('/')) ? base : base + QLatin1Char('/')) + QLatin1String(kSettingsFolderName);
}

QString SettingsFolder() { return InFolder(GetAppDataPath(false)); }

QString LocalSettingsFolder() { return InFolder(GetLocalAppDataPath(false)); }

}  // namespace korvana
