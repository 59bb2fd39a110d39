#include "viewer/compare/core/CompareFileOps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/shell/FileSystemItems.h"
#include "platform/text/AtomicFile.h"

namespace korvana::viewer {

namespace {

// A copy of source in folder under a temporary name the suite's readers ignore; "" on failure.
QString CopyToTemporary(const QString& source, const QString& folder, const QString& name, QString* error) {
  QTemporaryFile temp(QDir(folder).filePath(AtomicTempPrefix(name) + QStringLiteral("XXXXXX")));
  temp.setAutoRemove(false);
  if (!temp.open()) {
    *error = temp.errorString();
    return {};
  }
  const QString path = temp.fileName();
  temp.close();
  QFile::remove(path);
  QFile in(source);
  if (!QFile::copy(source, path)) {
    *error = in.exists() ? QStringLiteral("The file could not be copied.") : QStringLiteral("The file does not exist.");
    QFile::remove(path);
    return {};
  }
  return path;
}

// Puts temp at target: over an existing file only with replace.
FileOpResult PlaceTemporary(const QString& temp, const QString& target, bool replace, QString* error) {
  if (replace) {
    if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(target).constData()) == 0)
      return FileOpResult::Done;
    *error = QString::fromLocal8Bit(std::strerror(errno));
    QFile::remove(temp);
    return FileOpResult::Failed;
  }
  const shell::TRenameOutcome moved = shell::MoveNoReplace(temp, target);
  if (moved.ok()) return FileOpResult::Done;
  QFile::remove(temp);
  *error = moved.error;
  return moved.result == shell::TRenameResult::TargetExists ? FileOpResult::TargetExists : FileOpResult::Failed;
}

}  // namespace

FileOpOutcome CopyOrMoveIntoFolder(const QString& source, const QString& folder, bool move, bool replace) {
  FileOpOutcome out;
  const QFileInfo info(source);
  out.target = QDir(folder).filePath(info.fileName());
  if (!info.isFile()) {
    out.error = QStringLiteral("The file does not exist.");
    return out;
  }
  if (!QFileInfo(folder).isDir()) {
    out.error = QStringLiteral("The folder does not exist.");
    return out;
  }
  if (QFileInfo(out.target).absoluteFilePath() == info.absoluteFilePath()) {
    out.error = QStringLiteral("The file is already in that folder.");
    return out;
  }
  if (!replace && QFileInfo::exists(out.target)) {
    out.result = FileOpResult::TargetExists;
    return out;
  }
  if (move) {
    // Within one file system the move is one rename.
    if (replace) {
      if (std::rename(QFile::encodeName(source).constData(), QFile::encodeName(out.target).constData()) == 0) {
        out.result = FileOpResult::Done;
        return out;
      }
      if (errno != EXDEV) {
        out.error = QString::fromLocal8Bit(std::strerror(errno));
        return out;
      }
    } else {
      const shell::TRenameOutcome moved = shell::MoveNoReplace(source, out.target);
      if (moved.ok()) {
        out.result = FileOpResult::Done;
        return out;
      }
      if (moved.result == shell::TRenameResult::TargetExists) {
        out.result = FileOpResult::TargetExists;
        return out;
      }
    }
  }
  const QString temp = CopyToTemporary(source, folder, info.fileName(), &out.error);
  if (temp.isEmpty()) return out;
  out.result = PlaceTemporary(temp, out.target, replace, &out.error);
  if (out.result == FileOpResult::Done && move && !QFile::remove(source)) {
    out.result = FileOpResult::Failed;
    out.error = QStringLiteral("The copy was made but the original could not be removed.");
  }
  return out;
}

QString ReplaceQuestion(const QString& target) {
  return QStringLiteral("\"%1\" already exists.\n\rReplace it?").arg(target);
}

QString FileOpFailureText(const QString& source, bool move, const QString& error) {
  return QStringLiteral("Sorry, failed to %1 \"%2\".\n\r%3")
      .arg(move ? QStringLiteral("move") : QStringLiteral("copy"), source, error);
}

QString TrashFailureText(const QString& source, const QString& error) {
  return QStringLiteral("Sorry, failed to move \"%1\" to the Recycle Bin.\n\r%2").arg(source, error);
}

}  // namespace korvana::viewer
