#include "platform/sys/Trash.h"

#include <QFile>
#include <QFileInfo>

namespace korvana {

bool MoveToTrash(const QString& path, QString* error) {
  const QFileInfo info(path);
  if (path.isEmpty() || (!info.exists() && !info.isSymLink())) {
    if (error) *error = QStringLiteral("No such file or folder: ") + path;
    return false;
  }
  QFile file(path);
  if (!file.moveToTrash()) {
    if (error) *error = QStringLiteral("Cannot move to the trash: ") + path + " (" + file.errorString() + ")";
    return false;
  }
  return true;
}

}  // namespace korvana
