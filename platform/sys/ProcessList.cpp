#include "platform/sys/ProcessList.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include <QByteArray>
#include <QtGlobal>

namespace korvana {
namespace {

bool IsPidName(const char* s) {
  if (*s == '\0') return false;
  for (; *s; ++s)
    if (*s < '0' || *s > '9') return false;
  return true;
}

std::string_view BaseName(std::string_view path) {
  const size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// File name of the process's executable; empty when it cannot be learnt.
std::string ProcessName(int procFd, const char* pid) {
  char linkPath[64];
  std::snprintf(linkPath, sizeof linkPath, "%s/exe", pid);
  char target[4096];
  const ssize_t n = readlinkat(procFd, linkPath, target, sizeof target);
  if (n > 0 && size_t(n) < sizeof target) {
    std::string_view t(target, size_t(n));
    constexpr std::string_view kDeleted = " (deleted)";
    if (t.size() > kDeleted.size() && t.substr(t.size() - kDeleted.size()) == kDeleted)
      t.remove_suffix(kDeleted.size());
    return std::string(BaseName(t));
  }
  // No right to read the link: argv[0] of the command line.
  char cmdPath[64];
  std::snprintf(cmdPath, sizeof cmdPath, "%s/cmdline", pid);
  const int fd = openat(procFd, cmdPath, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  char buf[4096];
  const ssize_t m = read(fd, buf, sizeof buf - 1);
  close(fd);
  if (m <= 0) return {};
  buf[m] = '\0';
  return std::string(BaseName(std::string_view(buf, std::strlen(buf))));
}

// The test hook KORVANA_PROCESS_SESSION: when set, only processes that carry the same value in their
// environment are seen, so tests running side by side never see each other's programs. A process
// whose environment cannot be read (another user's) is seen, as without the hook.
bool InSession(int procFd, const char* pid, const QByteArray& entry) {
  // /proc/self/environ shows the environment the process started with, not the hook set later.
  if (std::atoi(pid) == getpid()) return true;
  char envPath[64];
  std::snprintf(envPath, sizeof envPath, "%s/environ", pid);
  const int fd = openat(procFd, envPath, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return true;
  std::string env;
  char buf[8192];
  ssize_t n;
  while ((n = read(fd, buf, sizeof buf)) > 0 && env.size() < (std::size_t(1) << 20)) env.append(buf, size_t(n));
  close(fd);
  if (n < 0) return true;
  // Entries are NUL-terminated "NAME=value".
  for (std::size_t start = 0; start < env.size();) {
    const std::size_t end = env.find('\0', start);
    const std::string_view item(env.data() + start, (end == std::string::npos ? env.size() : end) - start);
    if (item == std::string_view(entry.constData(), size_t(entry.size()))) return true;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return false;
}

template <typename F>
void ForEachProcess(F&& f) {
  DIR* dir = opendir("/proc");
  if (!dir) return;
  const QByteArray session = qgetenv("KORVANA_PROCESS_SESSION");
  const QByteArray entry = "KORVANA_PROCESS_SESSION=" + session;
  while (dirent* e = readdir(dir)) {
    if (!IsPidName(e->d_name)) continue;
    std::string name = ProcessName(dirfd(dir), e->d_name);
    if (name.empty()) continue;
    if (!session.isEmpty() && !InSession(dirfd(dir), e->d_name, entry)) continue;
    if (!f(name)) break;
  }
  closedir(dir);
}

}  // namespace

QStringList RunningProcessNames() {
  QStringList names;
  ForEachProcess([&](const std::string& name) {
    names.append(QString::fromUtf8(name.data(), qsizetype(name.size())));
    return true;
  });
  return names;
}

bool IsProcessRunningName(const QString& name) {
  if (name.isEmpty()) return false;
  const QByteArray wanted = name.toUtf8();
  const std::string_view w(wanted.constData(), size_t(wanted.size()));
  bool found = false;
  ForEachProcess([&](const std::string& n) {
    found = n == w;
    return !found;
  });
  return found;
}

}  // namespace korvana
