#include "platform/shell/ShellDelete.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/sys/Trash.h"

namespace korvana::shell {

QString DeleteQuestion(const std::vector<TNamespace>& items, bool permanent) {
  std::vector<const TNamespace*> files;
  bool folder = false;
  for (const TNamespace& item : items) {
    if (!item.FileSystem()) continue;
    files.push_back(&item);
    folder = folder || item.FileSystemFolder();
  }
  if (files.empty() || (!permanent && !folder)) return QString();
  if (files.size() == 1) {
    const TNamespace& one = *files.front();
    const QString name = one.NameInFolder();
    if (permanent)
      return one.FileSystemFolder()
                 ? QStringLiteral("Are you sure you want to permanently delete the folder \"%1\" and everything in it?").arg(name)
                 : QStringLiteral("Are you sure you want to permanently delete \"%1\"?").arg(name);
    return QStringLiteral("Are you sure you want to move the folder \"%1\" and everything in it to the Recycle Bin?").arg(name);
  }
  const QString count = QString::number(files.size());
  return permanent ? QStringLiteral("Are you sure you want to permanently delete these %1 items?").arg(count)
                   : QStringLiteral("Are you sure you want to move these %1 items to the Recycle Bin?").arg(count);
}

TDeleteOutcome DeleteItems(const QStringList& paths, bool permanent) {
  TDeleteOutcome out;
  for (const QString& path : paths) {
    const QFileInfo info(path);
    QString error;
    bool ok;
    if (!permanent) {
      ok = MoveToTrash(path, &error);
    } else if (info.isDir() && !info.isSymLink()) {
      ok = QDir(path).removeRecursively();
    } else {
      QFile file(path);
      ok = file.remove();
      if (!ok) error = file.errorString();
    }
    if (ok) {
      out.deleted << path;
      continue;
    }
    out.failed << path;
    if (out.error.isEmpty())
      out.error = (permanent ? QStringLiteral("Cannot delete \"%1\".") : QStringLiteral("Cannot move \"%1\" to the Recycle Bin."))
                      .arg(info.fileName()) +
                  (error.isEmpty() ? QString() : QStringLiteral("\n") + error);
  }
  return out;
}

}  // namespace korvana::shell
