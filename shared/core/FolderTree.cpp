#include "shared/core/FolderTree.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace korvana {
namespace {

struct Failure {
  std::string what;
  int error = 0;
};

// Opens the folder name below dirFd without following a link. A folder of our own that we may not
// read or write is first given the owner's rights back, so that it can be emptied.
int OpenChildFolder(int dirFd, const char* name, mode_t mode) {
  if ((mode & S_IRWXU) != S_IRWXU) ::fchmodat(dirFd, name, mode | S_IRWXU, 0);
  return ::openat(dirFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// Removes everything inside the folder open as dirFd (which this call closes). Entries are reached
// only through their parent's descriptor with O_NOFOLLOW, so a link never leads the walk out of the
// tree, even when an entry is swapped for a link meanwhile. The first failure is kept in failure.
bool EmptyFolder(int dirFd, const std::string& shownPath, Failure* failure) {
  DIR* dir = ::fdopendir(dirFd);
  if (!dir) {
    *failure = {shownPath, errno};
    ::close(dirFd);
    return false;
  }
  std::vector<std::string> names;
  while (dirent* entry = ::readdir(dir)) {
    if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
    names.emplace_back(entry->d_name);
  }
  bool ok = true;
  auto note = [&](const std::string& path, int error) {
    if (ok) *failure = {path, error};
    ok = false;
  };
  const int fd = ::dirfd(dir);
  for (const std::string& name : names) {
    const std::string childPath = shownPath + "/" + name;
    struct stat st {};
    if (::fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno != ENOENT) note(childPath, errno);
      continue;
    }
    if (!S_ISDIR(st.st_mode)) {
      if (::unlinkat(fd, name.c_str(), 0) != 0 && errno != ENOENT) note(childPath, errno);
      continue;
    }
    const int childFd = OpenChildFolder(fd, name.c_str(), st.st_mode);
    if (childFd < 0) {
      note(childPath, errno);
      continue;
    }
    Failure inner;
    if (!EmptyFolder(childFd, childPath, &inner)) {
      note(inner.what, inner.error);
      continue;
    }
    if (::unlinkat(fd, name.c_str(), AT_REMOVEDIR) != 0 && errno != ENOENT) note(childPath, errno);
  }
  ::closedir(dir);
  return ok;
}

}  // namespace

bool DeleteFolderTree(const QString& folder, QString* error) {
  auto fail = [error](const QString& text) {
    if (error) *error = text;
    return false;
  };
  if (folder.isEmpty()) return fail(QStringLiteral("no folder given"));
  QString clean = QDir::cleanPath(QDir::isAbsolutePath(folder) ? folder : QDir::current().absoluteFilePath(folder));
  if (clean == QLatin1String("/")) return fail(QStringLiteral("refusing to delete the root folder"));
  const std::string path = QFile::encodeName(clean).toStdString();
  const std::string::size_type slash = path.rfind('/');
  const std::string parent = slash == 0 ? "/" : path.substr(0, slash);
  const std::string leaf = path.substr(slash + 1);

  const int parentFd = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (parentFd < 0) return fail(QStringLiteral("%1: %2").arg(QFile::decodeName(parent.c_str()), QString::fromLocal8Bit(std::strerror(errno))));
  struct stat st {};
  if (::fstatat(parentFd, leaf.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
    const int e = errno;
    ::close(parentFd);
    return fail(QStringLiteral("%1: %2").arg(clean, QString::fromLocal8Bit(std::strerror(e))));
  }
  Failure failure;
  bool ok = true;
  if (S_ISDIR(st.st_mode)) {
    const int fd = OpenChildFolder(parentFd, leaf.c_str(), st.st_mode);
    if (fd < 0) {
      failure = {path, errno};
      ok = false;
    } else {
      ok = EmptyFolder(fd, path, &failure);
      if (ok && ::unlinkat(parentFd, leaf.c_str(), AT_REMOVEDIR) != 0) {
        failure = {path, errno};
        ok = false;
      }
    }
  } else if (::unlinkat(parentFd, leaf.c_str(), 0) != 0) {
    failure = {path, errno};
    ok = false;
  }
  ::close(parentFd);
  if (!ok)
    return fail(QStringLiteral("%1: %2").arg(QFile::decodeName(failure.what.c_str()),
                                            QString::fromLocal8Bit(std::strerror(failure.error))));
  return true;
}

}  // namespace korvana
