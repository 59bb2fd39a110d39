#include "shared/core/SettingsSave.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace korvana {

bool MayReplaceFile(const QString& path) {
  const QFileInfo info(path);
  if (!info.exists()) return true;
  return info.permissions().testFlag(QFileDevice::WriteOwner);
}

QString SaveFailedText(const QString& path) {
  return QStringLiteral("\n\rSorry, failed to save settings to ") + QDir::toNativeSeparators(path);
}

bool FirstSaveFailure(const QString& path) {
  static QSet<QString> reported;
  const QString key = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
  if (reported.contains(key)) return false;
  reported.insert(key);
  return true;
}

}  // namespace korvana
