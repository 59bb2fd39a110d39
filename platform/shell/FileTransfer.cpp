#include "platform/shell/FileTransfer.h"

#include <stdio.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstring>

#include "platform/shell/FileSystemItems.h"
#include "platform/text/AtomicFile.h"

namespace korvana::shell {
namespace {

QString ErrnoText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

bool RenameReplace(const QString& from, const QString& to, int* error) {
  if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0) return true;
  *error = errno;
  return false;
}

// Copies source to a temporary file beside target, then renames it into place.
bool CopyIntoPlace(const QString& source, const QString& target, bool replace, QString* reason) {
  const QFileInfo t(target);
  const QString temp = t.dir().filePath(AtomicTempPrefix(t.fileName()) +
                                        QString::number(QRandomGenerator::global()->generate(), 36));
  if (!QFile::copy(source, temp)) {
    QFile::remove(temp);
    *reason = QStringLiteral("cannot write in %1").arg(t.absolutePath());
    return false;
  }
  if (replace) {
    int error = 0;
    if (RenameReplace(temp, target, &error)) return true;
    *reason = ErrnoText(error);
  } else {
    const TRenameOutcome placed = MoveNoReplace(temp, target);
    if (placed.ok()) return true;
    *reason = placed.result == TRenameResult::TargetExists ? QStringLiteral("the target exists") : placed.error;
  }
  QFile::remove(temp);
  return false;
}

bool SameFileSystem(const QString& source, const QString& folder) {
  struct stat a {}, b {};
  return ::stat(QFile::encodeName(source).constData(), &a) == 0 &&
         ::stat(QFile::encodeName(folder).constData(), &b) == 0 && a.st_dev == b.st_dev;
}

bool TransferOne(const QString& source, const QString& target, TTransferMode mode, bool replace, QString* reason) {
  if (mode == TTransferMode::Copy) return CopyIntoPlace(source, target, replace, reason);
  if (SameFileSystem(source, QFileInfo(target).absolutePath())) {
    if (replace) {
      int error = 0;
      if (RenameReplace(source, target, &error)) return true;
      *reason = ErrnoText(error);
      return false;
    }
    const TRenameOutcome moved = MoveNoReplace(source, target);
    if (moved.ok()) return true;
    *reason = moved.result == TRenameResult::TargetExists ? QStringLiteral("the target exists") : moved.error;
    return false;
  }
  // Another file system: copy, then remove the source; a source that cannot go leaves the copy.
  if (!CopyIntoPlace(source, target, replace, reason)) return false;
  if (!QFile::remove(source)) {
    *reason = QStringLiteral("copied, but the source cannot be removed");
    return false;
  }
  return true;
}

}  // namespace

QString TransferTarget(const QString& source, const QString& folder) {
  return QDir(folder).filePath(QFileInfo(source).fileName());
}

TTransferOutcome TransferFiles(const QStringList& sources, const QString& folder, TTransferMode mode,
                               const TTransferHooks& hooks) {
  TTransferOutcome out;
  const bool folderOk = QFileInfo(folder).isDir();
  for (int i = 0; i < sources.size(); ++i) {
    const QString& source = sources.at(i);
    if (hooks.onProgress && !hooks.onProgress(i, int(sources.size()), source)) {
      out.cancelled = true;
      break;
    }
    if (!folderOk) {
      out.failed.push_back({source, QStringLiteral("the folder %1 does not exist").arg(folder)});
      continue;
    }
    const QFileInfo s(source);
    if (!s.isFile()) {
      out.failed.push_back({source, QStringLiteral("the file does not exist")});
      continue;
    }
    const QString target = TransferTarget(source, folder);
    const QFileInfo t(target);
    if (t.exists() && t.canonicalFilePath() == s.canonicalFilePath()) {
      out.failed.push_back({source, QStringLiteral("the target is the file itself")});
      continue;
    }
    bool replace = false;
    if (t.exists() || t.isSymLink()) {
      const TConflictAnswer answer = hooks.onConflict ? hooks.onConflict(source, target) : TConflictAnswer::Skip;
      if (answer == TConflictAnswer::Cancel) {
        out.cancelled = true;
        break;
      }
      if (answer == TConflictAnswer::Skip) {
        out.skipped << source;
        continue;
      }
      if (!t.isFile()) {
        out.failed.push_back({source, QStringLiteral("the target is not a file")});
        continue;
      }
      replace = true;
    }
    QString reason;
    if (TransferOne(source, target, mode, replace, &reason)) {
      out.done << source;
      out.targets << target;
    } else {
      out.failed.push_back({source, reason});
    }
  }
  return out;
}

}  // namespace korvana::shell
