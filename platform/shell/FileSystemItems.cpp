#include "platform/shell/FileSystemItems.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QHash>
#include <cerrno>
#include <cstring>
#include <mutex>

namespace korvana::shell {
namespace {

QDateTime LocalTime(std::int64_t sec, std::int64_t nsec) {
  return QDateTime::fromMSecsSinceEpoch(sec * 1000 + nsec / 1000000, Qt::LocalTime);
}

struct SizeEntry {
  std::int64_t mtimeNs = 0;
  std::int64_t bytes = 0;
};

std::mutex& SizeMutex() {
  static std::mutex m;
  return m;
}
QHash<QString, SizeEntry>& SizeCache() {
  static QHash<QString, SizeEntry> cache;
  return cache;
}

bool ValidName(const QString& name) {
  return !name.isEmpty() && name != u"." && name != u".." && !name.contains(u'/') && !name.contains(QChar(0));
}

}  // namespace

bool ListFolder(const QString& folder, std::vector<TDirEntry>* entries) {
  entries->clear();
  const QByteArray native = QFile::encodeName(folder);
  const int dfd = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd < 0) return false;
  DIR* dir = ::fdopendir(dfd);
  if (!dir) {
    ::close(dfd);
    return false;
  }
  while (dirent* e = ::readdir(dir)) {
    const char* n = e->d_name;
    if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0))) continue;
    TDirEntry entry;
    entry.name = QFile::decodeName(n);
    if (e->d_type == DT_DIR) {
      entry.directory = true;
    } else if (e->d_type == DT_LNK || e->d_type == DT_UNKNOWN) {
      struct stat st {};
      entry.directory = ::fstatat(dfd, n, &st, 0) == 0 && S_ISDIR(st.st_mode);
    }
    entries->push_back(std::move(entry));
  }
  ::closedir(dir);
  return true;
}

TFileDetails ReadFileDetails(const QString& path) {
  TFileDetails d;
  const QByteArray native = QFile::encodeName(path);
  struct statx sx {};
  int rc = ::statx(AT_FDCWD, native.constData(), 0, STATX_BASIC_STATS | STATX_BTIME, &sx);
  if (rc != 0) rc = ::statx(AT_FDCWD, native.constData(), AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_BTIME, &sx);
  if (rc != 0) return d;
  d.exists = true;
  d.directory = S_ISDIR(sx.stx_mode);
  d.readOnly = (sx.stx_mode & S_IWUSR) == 0;
  d.size = d.directory ? 0 : static_cast<std::int64_t>(sx.stx_size);
  d.modified = LocalTime(sx.stx_mtime.tv_sec, sx.stx_mtime.tv_nsec);
  d.accessed = LocalTime(sx.stx_atime.tv_sec, sx.stx_atime.tv_nsec);
  if (sx.stx_mask & STATX_BTIME)
    d.created = LocalTime(sx.stx_btime.tv_sec, sx.stx_btime.tv_nsec);
  else
    d.created = LocalTime(sx.stx_ctime.tv_sec, sx.stx_ctime.tv_nsec);
  d.uid = sx.stx_uid;
  return d;
}

std::int64_t FolderSize(const QString& folder, bool recount) {
  const QByteArray native = QFile::encodeName(folder);
  struct stat dst {};
  if (::stat(native.constData(), &dst) != 0 || !S_ISDIR(dst.st_mode)) return -1;
  const std::int64_t stamp = std::int64_t(dst.st_mtim.tv_sec) * 1000000000 + dst.st_mtim.tv_nsec;
  if (!recount) {
    std::lock_guard<std::mutex> lock(SizeMutex());
    auto it = SizeCache().constFind(folder);
    if (it != SizeCache().constEnd() && it->mtimeNs == stamp) return it->bytes;
  }
  const int dfd = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd < 0) return -1;
  DIR* dir = ::fdopendir(dfd);
  if (!dir) {
    ::close(dfd);
    return -1;
  }
  std::int64_t total = 0;
  while (dirent* e = ::readdir(dir)) {
    if (e->d_type == DT_DIR) continue;
    struct stat st {};
    if (::fstatat(dfd, e->d_name, &st, 0) == 0 && S_ISREG(st.st_mode)) total += st.st_size;
  }
  ::closedir(dir);
  std::lock_guard<std::mutex> lock(SizeMutex());
  SizeCache().insert(folder, {stamp, total});
  return total;
}

void ClearFolderSizeCache() {
  std::lock_guard<std::mutex> lock(SizeMutex());
  SizeCache().clear();
}

QString OwnerName(unsigned uid) {
  static std::mutex m;
  static QHash<unsigned, QString> names;
  std::lock_guard<std::mutex> lock(m);
  auto it = names.constFind(uid);
  if (it != names.constEnd()) return *it;
  passwd pw{};
  passwd* found = nullptr;
  char buffer[4096];
  QString name;
  if (::getpwuid_r(uid, &pw, buffer, sizeof buffer, &found) == 0 && found) name = QString::fromLocal8Bit(pw.pw_name);
  names.insert(uid, name);
  return name;
}

TRenameOutcome RenameNoReplace(const QString& path, const QString& newName) {
  const qsizetype slash = path.lastIndexOf(u'/');
  const QString folder = slash >= 0 ? path.left(slash + 1) : QString();
  const QString oldName = slash >= 0 ? path.mid(slash + 1) : path;
  TRenameOutcome out;
  if (!ValidName(newName)) {
    out.result = TRenameResult::InvalidName;
    out.error = QStringLiteral("The name is not valid.");
    return out;
  }
  if (newName == oldName) {
    struct stat st {};
    out.newPath = path;
    const bool exists = ::lstat(QFile::encodeName(path).constData(), &st) == 0;
    out.result = exists ? TRenameResult::Unchanged : TRenameResult::SourceMissing;
    if (!exists) out.error = QString::fromLocal8Bit(std::strerror(errno));
    return out;
  }
  return MoveNoReplace(path, folder + newName);
}

TRenameOutcome MoveNoReplace(const QString& fromPath, const QString& toPath) {
  TRenameOutcome out;
  out.newPath = toPath;
  const QByteArray from = QFile::encodeName(fromPath);
  const QByteArray to = QFile::encodeName(toPath);
  struct stat st {};
  if (::lstat(from.constData(), &st) != 0) {
    out.result = TRenameResult::SourceMissing;
    out.error = QString::fromLocal8Bit(std::strerror(errno));
    return out;
  }
  if (fromPath == toPath) {
    out.result = TRenameResult::Unchanged;
    return out;
  }
  int rc = ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE);
  if (rc != 0 && (errno == EINVAL || errno == ENOSYS || errno == ENOTSUP)) {
    // The file system cannot refuse a replacement itself.
    rc = S_ISDIR(st.st_mode) ? -1 : ::link(from.constData(), to.constData());
    if (rc == 0) {
      ::unlink(from.constData());
    } else if (S_ISDIR(st.st_mode) || errno == EPERM || errno == ENOTSUP || errno == EXDEV) {
      // Folders, and file systems without hard links: a checked rename.
      struct stat target {};
      if (::lstat(to.constData(), &target) == 0) {
        errno = EEXIST;
        rc = -1;
      } else {
        // An item appearing between the check and the rename is the only window left; a rename
        // onto a non-empty folder fails by itself.
        rc = ::rename(from.constData(), to.constData());
      }
    }
  }
  if (rc == 0) {
    out.result = TRenameResult::Renamed;
    return out;
  }
  const int err = errno;
  out.result = (err == EEXIST || err == ENOTEMPTY) ? TRenameResult::TargetExists : TRenameResult::Failed;
  out.error = QString::fromLocal8Bit(std::strerror(err));
  return out;
}

QString RenameFailureText(const QString& path, const QString& newName, const TRenameOutcome& outcome) {
  const QString oldName = path.mid(path.lastIndexOf(u'/') + 1);
  switch (outcome.result) {
    case TRenameResult::TargetExists:
      return QStringLiteral("Cannot rename \"%1\": an item named \"%2\" already exists.").arg(oldName, newName);
    case TRenameResult::InvalidName:
      return QStringLiteral("Cannot rename \"%1\": \"%2\" is not a valid name.").arg(oldName, newName);
    case TRenameResult::SourceMissing:
      return QStringLiteral("Cannot rename \"%1\": it no longer exists.").arg(oldName);
    default:
      return QStringLiteral("Cannot rename \"%1\" to \"%2\": %3").arg(oldName, newName, outcome.error);
  }
}

}  // namespace korvana::shell
