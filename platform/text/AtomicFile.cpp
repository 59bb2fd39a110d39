#include "platform/text/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <functional>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace korvana {
namespace {

const QString kTempInfix = QStringLiteral(".korvana-tmp-");
const QString kLockSuffix = QStringLiteral(".korvana-lock");
constexpr int kTempSuffixLength = 6;
constexpr int kLockWaitMs = 5000;

QString ErrnoText(int err) { return QString::fromLocal8Bit(std::strerror(err)); }

// Closes a descriptor once, on every path out.
struct Fd {
  int fd = -1;
  explicit Fd(int f = -1) : fd(f) {}
  ~Fd() { reset(); }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  void reset(int f = -1) {
    if (fd >= 0) ::close(fd);
    fd = f;
  }
};

// The file a write replaces: path itself, or the final target of the links it names.
QString FinalTarget(const QString& path) {
  QString current = QFileInfo(path).absoluteFilePath();
  for (int hops = 0; hops < 32; ++hops) {
    const QFileInfo info(current);
    if (!info.isSymLink()) break;
    const QString next = info.symLinkTarget();
    if (next.isEmpty()) break;
    current = next;
  }
  return current;
}

QString RandomSuffix() {
  static const char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  QString out;
  for (int i = 0; i < kTempSuffixLength; ++i)
    out += QLatin1Char(kChars[QRandomGenerator::system()->bounded(int(sizeof kChars) - 1)]);
  return out;
}

bool WriteAll(int fd, const QByteArray& bytes, int* err) {
  const char* p = bytes.constData();
  qint64 left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, size_t(left));
    if (n < 0) {
      if (errno == EINTR) continue;
      *err = errno;
      return false;
    }
    p += n;
    left -= n;
  }
  return true;
}

// rename with RENAME_NOREPLACE; link and unlink where the file system refuses the flag.
bool RenameNoReplace(const QByteArray& from, const QByteArray& to, int* err) {
#ifdef SYS_renameat2
  constexpr unsigned kNoReplace = 1;  // RENAME_NOREPLACE
  if (::syscall(SYS_renameat2, AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), kNoReplace) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) {
    *err = errno;
    return false;
  }
#endif
  if (::link(from.constData(), to.constData()) != 0) {
    *err = errno;
    return false;
  }
  ::unlink(from.constData());
  return true;
}

bool IsTempSuffix(QStringView suffix) {
  if (suffix.size() != kTempSuffixLength) return false;
  for (const QChar c : suffix)
    if (!(c.isLetterOrNumber() && c.unicode() < 0x80)) return false;
  return true;
}

}  // namespace

QString AtomicTempPrefix(const QString& fileName) { return QLatin1Char('.') + fileName + kTempInfix; }

QString LockFileName(const QString& fileName) { return QLatin1Char('.') + fileName + kLockSuffix; }

bool IsSuiteScratchName(const QString& fileName) {
  if (!fileName.startsWith(QLatin1Char('.'))) return false;
  if (fileName.size() > kLockSuffix.size() + 1 && fileName.endsWith(kLockSuffix)) return true;
  const qsizetype infix = fileName.lastIndexOf(kTempInfix);
  return infix > 0 && IsTempSuffix(QStringView(fileName).mid(infix + kTempInfix.size()));
}

namespace {

// The names in the folder open as dirFd that pass keep.
QList<QByteArray> NamesIn(int dirFd, const std::function<bool(const char*, size_t)>& keep) {
  QList<QByteArray> names;
  DIR* dir = ::fdopendir(::dup(dirFd));
  if (!dir) return names;
  while (const dirent* entry = ::readdir(dir)) {
    const size_t length = std::strlen(entry->d_name);
    if (keep(entry->d_name, length)) names << QByteArray(entry->d_name, qsizetype(length));
  }
  ::closedir(dir);
  return names;
}

// Deletes the plain file name of the folder dirFd when no one holds a lock on it. A writer holds
// its temporary file locked until the rename, so a file that can be locked is no one's.
bool RemoveIfUnheld(int dirFd, const QByteArray& name) {
  Fd fd(::openat(dirFd, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (fd.fd < 0) return false;
  if (::flock(fd.fd, LOCK_EX | LOCK_NB) != 0) return false;
  struct stat opened {}, named {};
  if (::fstat(fd.fd, &opened) != 0 || !S_ISREG(opened.st_mode)) return false;
  if (::fstatat(dirFd, name.constData(), &named, AT_SYMLINK_NOFOLLOW) != 0) return false;
  if (opened.st_dev != named.st_dev || opened.st_ino != named.st_ino) return false;  // renamed meanwhile
  return ::unlinkat(dirFd, name.constData(), 0) == 0;
}

}  // namespace

int RemoveStaleTemporaries(const QString& path) {
  const QFileInfo target(FinalTarget(path));
  const QByteArray prefix = QFile::encodeName(AtomicTempPrefix(target.fileName()));
  Fd dirFd(::open(QFile::encodeName(target.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dirFd.fd < 0) return 0;
  const QList<QByteArray> names = NamesIn(dirFd.fd, [&](const char* name, size_t length) {
    return length == size_t(prefix.size()) + kTempSuffixLength && std::memcmp(name, prefix.constData(), size_t(prefix.size())) == 0;
  });
  int removed = 0;
  for (const QByteArray& name : names) removed += RemoveIfUnheld(dirFd.fd, name) ? 1 : 0;
  return removed;
}

int RemoveUnheldScratchFiles(const QString& folder) {
  Fd dirFd(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dirFd.fd < 0) return 0;
  const QList<QByteArray> names = NamesIn(dirFd.fd, [](const char* name, size_t length) {
    return IsSuiteScratchName(QFile::decodeName(QByteArray(name, qsizetype(length))));
  });
  int removed = 0;
  for (const QByteArray& name : names) removed += RemoveIfUnheld(dirFd.fd, name) ? 1 : 0;
  return removed;
}

bool WriteFileAtomic(const QString& path, const QByteArray& bytes, QString* error, AtomicReplace mode) {
  auto fail = [&](const QString& why) {
    if (error) *error = why;
    return false;
  };
  // A write that may not replace anything treats a link at path, even a dangling one, as a file there.
  const QFileInfo target(mode == AtomicReplace::NeverReplace ? QFileInfo(path).absoluteFilePath() : FinalTarget(path));
  const QString folder = target.absolutePath();
  if (!QDir().mkpath(folder)) return fail(QStringLiteral("cannot create folder %1").arg(folder));
  const QByteArray targetName = QFile::encodeName(target.absoluteFilePath());

  struct stat existing {};
  const bool exists = ::lstat(targetName.constData(), &existing) == 0;
  if (exists && mode == AtomicReplace::NeverReplace) return fail(QStringLiteral("%1 already exists").arg(path));
  if (exists && !S_ISREG(existing.st_mode)) return fail(QStringLiteral("%1 is not a plain file").arg(path));
  if (exists && ::access(targetName.constData(), W_OK) != 0)
    return fail(QStringLiteral("Existing file %1 is not writable").arg(path));

  RemoveStaleTemporaries(target.absoluteFilePath());

  const QString prefix = folder + QLatin1Char('/') + AtomicTempPrefix(target.fileName());
  QByteArray tempName;
  Fd fd;
  for (int attempt = 0; attempt < 64 && fd.fd < 0; ++attempt) {
    tempName = QFile::encodeName(prefix + RandomSuffix());
    const int f = ::open(tempName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (f < 0) {
      if (errno == EEXIST || errno == EINTR) continue;
      return fail(ErrnoText(errno));
    }
    fd.reset(f);
    // Locked before anything is written; a cleaner that removed the file in the moment between its
    // creation and the lock leaves it without a name, and the write starts again under another.
    while (::flock(fd.fd, LOCK_EX) != 0 && errno == EINTR) {}
    struct stat st {};
    if (::fstat(fd.fd, &st) != 0 || st.st_nlink == 0) fd.reset();
  }
  if (fd.fd < 0) return fail(QStringLiteral("cannot create a temporary file in %1").arg(folder));

  auto discard = [&](int err) {
    ::unlink(tempName.constData());
    return fail(ErrnoText(err));
  };
  int err = 0;
  if (!WriteAll(fd.fd, bytes, &err)) return discard(err);
  if (exists && ::fchmod(fd.fd, existing.st_mode & 07777) != 0) return discard(errno);
  if (::fsync(fd.fd) != 0) return discard(errno);
  if (mode == AtomicReplace::NeverReplace) {
    if (!RenameNoReplace(tempName, targetName, &err)) {
      ::unlink(tempName.constData());
      return fail(err == EEXIST ? QStringLiteral("%1 already exists").arg(path) : ErrnoText(err));
    }
  } else if (::rename(tempName.constData(), targetName.constData()) != 0) {
    return discard(errno);
  }
  // The rename is durable only once the folder's entry is on disk. A folder that cannot be synced
  // (some file systems refuse) leaves the write done all the same.
  Fd dirFd(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dirFd.fd >= 0) ::fsync(dirFd.fd);
  return true;
}

TFileLock::TFileLock(const QString& path) {
  const QFileInfo info(QFileInfo(path).absoluteFilePath());
  QDir().mkpath(info.absolutePath());
  const QByteArray lockName = QFile::encodeName(info.absolutePath() + QLatin1Char('/') + LockFileName(info.fileName()));
  const int f = ::open(lockName.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (f < 0) return;
  // A save holds the lock for milliseconds; a holder that stays longer is stuck (a stopped process),
  // and waiting for it would freeze this program: after the wait it goes on unlocked.
  for (int waitedMs = 0;;) {
    if (::flock(f, LOCK_EX | LOCK_NB) == 0) {
      fd_ = f;
      return;
    }
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK || waitedMs >= kLockWaitMs) {
      ::close(f);
      return;
    }
    ::usleep(2000);
    waitedMs += 2;
  }
}

TFileLock::~TFileLock() {
  if (fd_ >= 0) ::close(fd_);  // closing the last descriptor releases the lock
}

}  // namespace korvana
