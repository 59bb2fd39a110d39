#include "slide_show/core/AutoRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/registry/Registry.h"
#include "platform/text/AtomicFile.h"

namespace korvana::carovex {

namespace {

QString ExePath(const QString& exeFolder) { return exeFolder + QStringLiteral("/Carovex.exe"); }

QString ConfigHome() {
  const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
  return xdg.isEmpty() ? QDir::homePath() + QStringLiteral("/.config") : xdg;
}

std::optional<QString> StoredValue() {
  TRegistry reg(RootKey::HKEY_CURRENT_USER);
  if (!reg.openKeyReadOnly(QString::fromLatin1(kRunKey))) return std::nullopt;
  QString text;
  if (reg.readString(QString::fromLatin1(kAutoRunValue), &text) != RegStatus::Ok) return std::nullopt;
  return text;
}

}  // namespace

QString AutoRunValueText(const QString& exeFolder) { return u'"' + ExePath(exeFolder) + u'"'; }

QString AutostartEntryPath() {
  return ConfigHome() + QStringLiteral("/autostart/") + QString::fromLatin1(kAutostartEntryName);
}

QString AutostartEntryText(const QString& exePath) {
  // Exec quoting: inside double quotes, " ` $ \ get a backslash, % is doubled; then the string
  // escapes of the file format double every backslash again.
  QString quoted;
  for (QChar c : exePath) {
    if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') quoted += u'\\';
    if (c == u'%') quoted += u'%';
    quoted += c;
  }
  quoted.replace(QStringLiteral("\\"), QStringLiteral("\\\\"));
  return QStringLiteral("[Desktop Entry]\nType=Application\nName=Korvana Carovex\nExec=\"%1\"\n"
                        "X-GNOME-Autostart-enabled=true\n").arg(quoted);
}

bool AutorunEntryExists() { return StoredValue().has_value(); }

bool WriteAutorunEntry(const QString& exeFolder) {
  TRegistry reg(RootKey::HKEY_CURRENT_USER);
  bool ok = reg.openKey(QString::fromLatin1(kRunKey), true) &&
            reg.writeString(QString::fromLatin1(kAutoRunValue), AutoRunValueText(exeFolder));
  const QString exe = ExePath(exeFolder);
  // A path with a line break cannot stand in a desktop entry.
  if (exe.contains(u'\n') || exe.contains(u'\r')) return false;
  ok = WriteFileAtomic(AutostartEntryPath(), AutostartEntryText(exe).toUtf8()) && ok;
  return ok;
}

bool DeleteAutorunEntry() {
  TRegistry reg(RootKey::HKEY_CURRENT_USER);
  bool ok = true;
  if (reg.openKey(QString::fromLatin1(kRunKey), false)) ok = reg.deleteValue(QString::fromLatin1(kAutoRunValue));
  if (QFileInfo::exists(AutostartEntryPath())) ok = QFile::remove(AutostartEntryPath()) && ok;
  return ok;
}

bool ApplyAutoRun(bool checked, const QString& exeFolder) {
  const std::optional<QString> stored = StoredValue();
  if (checked) {
    if (stored && *stored == AutoRunValueText(exeFolder) && QFileInfo::exists(AutostartEntryPath())) return false;
    return WriteAutorunEntry(exeFolder);
  }
  if (!stored && !QFileInfo::exists(AutostartEntryPath())) return false;
  return DeleteAutorunEntry();
}

}  // namespace korvana::carovex
