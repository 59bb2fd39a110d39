#include "platform/sys/SpecialFolders.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include "platform/text/TextCodec.h"

namespace korvana {
namespace {

QString StripSlash(QString p) {
  while (p.size() > 1 && p.endsWith('/')) p.chop(1);
  return p;
}

// An XDG variable counts only when it is an absolute path.
QString XdgVariable(const char* name) {
  const QString v = qEnvironmentVariable(name);
  if (v.isEmpty() || !v.startsWith('/')) return {};
  return StripSlash(v);
}

// XDG_<KEY>_DIR from user-dirs.dirs: lines KEY="$HOME/sub" or KEY="/abs/path".
QString UserDir(const char* key, const QString& fallbackName) {
  const QString home = HomeFolder();
  QByteArray bytes;
  if (ReadFileBytes(RoamingAppDataFolder() + "/user-dirs.dirs", &bytes, 1 << 20)) {
    const QString wanted = QString::fromLatin1(key);
    for (const QString& raw : SplitLines(DecodeText(bytes).text)) {
      const QString line = raw.trimmed();
      if (line.startsWith('#')) continue;
      const qsizetype eq = line.indexOf('=');
      if (eq <= 0 || line.left(eq).trimmed() != wanted) continue;
      QString value = line.mid(eq + 1).trimmed();
      if (value.size() < 2 || !value.startsWith('"') || !value.endsWith('"')) continue;
      value = value.mid(1, value.size() - 2);
      value.replace("\\\"", "\"");
      if (value.startsWith("$HOME/"))
        value = home + value.mid(5);
      else if (value == "$HOME")
        value = home;
      if (!value.startsWith('/')) continue;
      return StripSlash(value);
    }
  }
  return home + '/' + fallbackName;
}

}  // namespace

QString HomeFolder() { return StripSlash(QDir::homePath()); }

QString RoamingAppDataFolder() {
  const QString v = XdgVariable("XDG_CONFIG_HOME");
  return v.isEmpty() ? HomeFolder() + "/.config" : v;
}

QString LocalAppDataFolder() {
  const QString v = XdgVariable("XDG_DATA_HOME");
  return v.isEmpty() ? HomeFolder() + "/.local/share" : v;
}

QString DocumentsFolder() { return UserDir("XDG_DOCUMENTS_DIR", "Documents"); }
QString PicturesFolder() { return UserDir("XDG_PICTURES_DIR", "Pictures"); }
QString DesktopFolder() { return UserDir("XDG_DESKTOP_DIR", "Desktop"); }

namespace {

QString InFolder(const QString& base) {
  if (base.isEmpty()) return {};
  const QString clean = QDir::cleanPath(base);
  return (clean.endsWith('/') ? clean : clean + '/') + QLatin1String(kSettingsFolderName);
}

}  // namespace

QString SettingsFolder() { return InFolder(RoamingAppDataFolder()); }

QString LocalSettingsFolder() { return InFolder(LocalAppDataFolder()); }

}  // namespace korvana
