#include "platform/sys/Trash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace korvana {

bool MoveToTrash(const QString& path, QString* error) {
  const QFileInfo info(path);
  if (path.isEmpty() || (!info.exists() && !info.isSymLink())) {
    if (error) *error = QStringLiteral("No such file or folder: ") + path;
    return false;
  }
  // QFile::moveToTrash makes the home trash with a plain mkdir inside the data folder; when that
  // folder is missing it trashes into "files" and "info" of the current folder instead. Make sure
  // the home trash exists first, and refuse a data folder that is not an absolute path.
  const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  const QString trash = dataHome + QStringLiteral("/Trash");
  const bool existed = QFileInfo(trash).isDir();
  if (dataHome.isEmpty() || !QDir::isAbsolutePath(dataHome) || !QDir().mkpath(trash + QStringLiteral("/files")) ||
      !QDir().mkpath(trash + QStringLiteral("/info"))) {
    if (error) *error = QStringLiteral("No trash folder can be made in ") + dataHome;
    return false;
  }
  // The trash is private to its user.
  if (!existed) QFile::setPermissions(trash, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  QFile file(path);
  if (!file.moveToTrash()) {
    if (error) *error = QStringLiteral("Cannot move to the trash: ") + path + " (" + file.errorString() + ")";
    return false;
  }
  return true;
}

}  // namespace korvana
