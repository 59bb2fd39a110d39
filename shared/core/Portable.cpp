#include "shared/core/Portable.h"

#include <QFile>
#include <QFileInfo>

#include "platform/text/TextCodec.h"

namespace korvana {

QString PortableMarkerPath(const QString& exeFolder) {
  QString folder = exeFolder;
  if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  return folder + QLatin1String(kPortableMarkerName);
}

bool PortableMarkerExists(const QString& exeFolder) {
  return QFileInfo(PortableMarkerPath(exeFolder)).isFile();
}

QByteArray PortableMarkerBytes() {
  return EncodeText(QLatin1String(kPortableMarkerLine) + QLatin1String("\r\n"), TextEncoding::SystemCodePage);
}

bool EnsurePortableMarker(const QString& exeFolder, QString* error) {
  const QString path = PortableMarkerPath(exeFolder);
  if (QFileInfo::exists(path)) return true;
  return WriteFileAtomic(path, PortableMarkerBytes(), error);
}

bool RemovePortableMarker(const QString& exeFolder) {
  const QString path = PortableMarkerPath(exeFolder);
  QFile::remove(path);
  return !QFileInfo::exists(path) && !QFileInfo(path).isSymLink();
}

}  // namespace korvana
