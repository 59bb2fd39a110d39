#include "shared/core/ProcessList.h"

#include <dirent.h>
#include <unistd.h>

#include <QFile>
#include <cctype>
#include <string>

namespace korvana {

QStringList RunningExecutableNames() {
  QStringList names;
  DIR* proc = ::opendir("/proc");
  if (!proc) return names;
  while (dirent* entry = ::readdir(proc)) {
    const char* name = entry->d_name;
    if (!*name || !std::isdigit(static_cast<unsigned char>(*name))) continue;
    bool numeric = true;
    for (const char* c = name; *c; ++c) numeric = numeric && std::isdigit(static_cast<unsigned char>(*c));
    if (!numeric) continue;
    const std::string linkPath = std::string("/proc/") + name + "/exe";
    char target[4096];
    const ssize_t length = ::readlink(linkPath.c_str(), target, sizeof target - 1);
    if (length <= 0) continue;  // kernel threads, other users' processes, processes gone meanwhile
    QByteArray path(target, static_cast<int>(length));
    static const QByteArray kDeleted(" (deleted)");
    if (path.endsWith(kDeleted)) path.chop(kDeleted.size());
    const int slash = path.lastIndexOf('/');
    names.append(QFile::decodeName(path.mid(slash + 1)));
  }
  ::closedir(proc);
  return names;
}

bool IsProcessRunning(const QString& exeName) {
  if (exeName.isEmpty()) return false;
  const QStringList names = RunningExecutableNames();
  for (const QString& name : names)
    if (name == exeName) return true;
  return false;
}

}  // namespace korvana
