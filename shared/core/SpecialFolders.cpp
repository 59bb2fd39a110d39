#include "shared/core/SpecialFolders.h"

#include <QDir>
#include <QtGlobal>

namespace korvana {
namespace {

QString StripTrailingSlashes(QString path) {
  while (path.size() > 1 && path.endsWith(QLatin1Char('/'))) path.chop(1);
  return path;
}

// An XDG base folder: the variable when it holds an absolute path, else HOME + fallback.
QString XdgFolder(const char* variable, const char* homeRelative) {
  const QString value = qEnvironmentVariable(variable);
  if (!value.isEmpty() && QDir::isAbsolutePath(value)) return StripTrailingSlashes(QDir::cleanPath(value));
  QString home = qEnvironmentVariable("HOME");
  if (home.isEmpty() || !QDir::isAbsolutePath(home)) home = QDir::homePath();
  if (home.isEmpty()) return {};
  return StripTrailingSlashes(QDir::cleanPath(home + QLatin1Char('/') + QLatin1String(homeRelative)));
}

}  // namespace

QString GetSpecialFolderPath(int csidl, bool create) {
  if (csidl & CSIDL_FLAG_CREATE) create = true;
  QString path;
  switch (csidl & ~CSIDL_FLAG_CREATE) {
    case CSIDL_APPDATA: path = XdgFolder("XDG_CONFIG_HOME", ".config"); break;
    case CSIDL_LOCAL_APPDATA: path = XdgFolder("XDG_DATA_HOME", ".local/share"); break;
    default: return {};
  }
  if (create && !path.isEmpty()) QDir().mkpath(path);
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
