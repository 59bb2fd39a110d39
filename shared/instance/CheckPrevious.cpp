#include "shared/instance/CheckPrevious.h"

#include "shared/instance/RaiseSocket.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace korvana {
namespace {

constexpr off_t kRecordSize = 8;
constexpr off_t kMutexByte = 0;     // exclusive while a process tests and updates the record
constexpr off_t kPresenceByte = 1;  // shared while a process holds the record open
constexpr off_t kRegisteredByte = 2;  // shared while a process is registered

[[noreturn]] void ThrowErrno(const char* what) {
  throw std::system_error(errno, std::system_category(), what);
}

bool Lock(int fd, short type, off_t byte, bool wait) {
  struct flock fl {};
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = byte;
  fl.l_len = 1;
  for (;;) {
    if (::fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &fl) == 0) return true;
    if (errno != EINTR) return false;
  }
}

// The test-and-update lock is held for a few instructions only. Should its holder be stopped (a
// debugger, SIGSTOP), a start goes on without it after a while rather than hang, as the record was
// designed to work without any lock.
bool LockMutex(int fd) {
  constexpr int kTries = 200;  // 10 ms apart: 2 seconds
  for (int i = 0; i < kTries; ++i) {
    if (Lock(fd, F_WRLCK, kMutexByte, false)) return true;
    if (errno != EAGAIN && errno != EACCES) return false;
    ::usleep(10000);
  }
  return true;  // proceed unlocked
}

// Whether another open file description holds a lock on byte (ours never conflict with us).
bool HeldByOthers(int fd, off_t byte) {
  struct flock fl {};
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = byte;
  fl.l_len = 1;
  if (::fcntl(fd, F_OFD_GETLK, &fl) != 0) return true;  // unknown: assume someone is there
  return fl.l_type != F_UNLCK;
}

std::string ShmName(const QString& name) { return InstanceRecordShmName(name).toStdString(); }

}  // namespace

QByteArray RaiseSocketAddress(const QString& name, InstanceWindowHandle handle) {
  const QByteArray key =
      QCryptographicHash::hash(InstanceRecordShmName(name).toUtf8(), QCryptographicHash::Sha1).toHex();
  return "korvana-raise-" + key + "-" + QByteArray::number(handle);
}

InstanceWindowHandle ApplicationWindowHandle() { return static_cast<InstanceWindowHandle>(::getpid()); }

QString InstanceSessionScope() {
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (runtime.isEmpty() || !QDir::isAbsolutePath(runtime)) return QString::number(::getuid());
  // The folder itself, whatever path leads to it, is the session.
  QString folder = QFileInfo(runtime).canonicalFilePath();
  if (folder.isEmpty()) folder = QDir::cleanPath(runtime);
  const QByteArray hash = QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
  return QString::number(::getuid()) + QLatin1Char('-') + QString::fromLatin1(hash);
}

QString InstanceRecordShmName(const QString& name) {
  QString safe = name;
  safe.replace(QLatin1Char('\\'), QLatin1Char('_'));
  safe.replace(QLatin1Char('/'), QLatin1Char('_'));
  safe.replace(QChar(0), QLatin1Char('_'));
  QString full = QStringLiteral("/korvana-") + InstanceSessionScope() + QLatin1Char('-') + safe;
  // NAME_MAX is 255 bytes; keep well below it and stay unique by a hash of the whole name.
  if (full.toUtf8().size() > 200) {
    const QByteArray hash = QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha256).toHex().left(32);
    QString head = full;
    while (head.toUtf8().size() > 160) head.chop(1);
    full = head + QLatin1Char('-') + QString::fromLatin1(hash);
  }
  return full;
}

bool SendRaiseRequest(const QString& name, InstanceWindowHandle handle) {
  if (handle == 0) return false;
  const QByteArray address = RaiseSocketAddress(name, handle);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_un addr {};
  addr.sun_family = AF_UNIX;
  const size_t length = std::min(static_cast<size_t>(address.size()), sizeof addr.sun_path - 1);
  std::memcpy(addr.sun_path + 1, address.constData(), length);  // sun_path[0] == 0: abstract namespace
  const socklen_t addrLength = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + length);
  bool ok = false;
  int rc;
  do rc = ::connect(fd, reinterpret_cast<const sockaddr*>(&addr), addrLength);
  while (rc != 0 && errno == EINTR);
  if (rc == 0) {
    static const char kMessage[] = "raise\n";
    ok = ::send(fd, kMessage, sizeof kMessage - 1, MSG_NOSIGNAL) == static_cast<ssize_t>(sizeof kMessage - 1);
  }
  ::close(fd);
  return ok;
}

struct InstanceRecordSession::State {
  QString name;
  std::string shmName;
  int fd = -1;
  void* view = nullptr;
  InstanceWindowHandle ownHandle = 0;
  bool registered = true;  // true from the start; false once another instance was found
  bool checked = false;

  volatile std::uint32_t* handleField() const { return static_cast<volatile std::uint32_t*>(view); }
  volatile std::int32_t* countField() const {
    return reinterpret_cast<volatile std::int32_t*>(static_cast<char*>(view) + 4);
  }
};

InstanceRecordSession::InstanceRecordSession() : d_(std::make_unique<State>()) {}

InstanceRecordSession::~InstanceRecordSession() { Release(); }

bool InstanceRecordSession::registered() const { return d_->checked && d_->registered && d_->view; }
bool InstanceRecordSession::isOpen() const { return d_->fd >= 0; }
QString InstanceRecordSession::name() const { return d_->name; }

bool InstanceRecordSession::Check(InstanceWindowHandle handle, const QString& name, std::int32_t limit,
                                  bool sendRaise) {
  State& s = *d_;
  if (s.checked) throw std::logic_error("InstanceRecordSession::Check called twice");
  s.ownHandle = handle;
  s.name = name;
  s.shmName = ShmName(name);

  // Open the record and take the test-and-update lock. The last holder of a record unlinks it while
  // holding that lock, so after locking make sure the name still leads to the object we hold.
  for (int attempt = 0;; ++attempt) {
    const int fd = ::shm_open(s.shmName.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) ThrowErrno("cannot create the single-instance record");
    if (!LockMutex(fd)) {
      const int e = errno;
      ::close(fd);
      errno = e;
      ThrowErrno("cannot lock the single-instance record");
    }
    struct stat held {}, named {};
    const int again = ::shm_open(s.shmName.c_str(), O_RDWR | O_CLOEXEC, 0600);
    const bool same = again >= 0 && ::fstat(fd, &held) == 0 && ::fstat(again, &named) == 0 &&
                      held.st_dev == named.st_dev && held.st_ino == named.st_ino;
    if (again >= 0) ::close(again);
    if (same) {
      s.fd = fd;
      break;
    }
    ::close(fd);  // releases our locks on the removed object
    if (attempt > 100) {
      errno = EAGAIN;
      ThrowErrno("the single-instance record keeps changing");
    }
  }

  auto fail = [&](const char* what) {
    const int e = errno;
    if (s.view) ::munmap(s.view, kRecordSize);
    s.view = nullptr;
    ::close(s.fd);
    s.fd = -1;
    errno = e;
    ThrowErrno(what);
  };

  // Nobody else holds the record open: whatever it holds is left from ended (or crashed) processes,
  // so it counts as a fresh block.
  const bool existed = HeldByOthers(s.fd, kPresenceByte);
  if (!existed && ::ftruncate(s.fd, 0) != 0) fail("cannot reset the single-instance record");
  if (::ftruncate(s.fd, kRecordSize) != 0) fail("cannot size the single-instance record");
  if (!Lock(s.fd, F_RDLCK, kPresenceByte, false)) fail("cannot hold the single-instance record");
  s.view = ::mmap(nullptr, kRecordSize, PROT_READ | PROT_WRITE, MAP_SHARED, s.fd, 0);
  if (s.view == MAP_FAILED) {
    s.view = nullptr;
    fail("cannot map the single-instance record");
  }
  s.checked = true;

  // A count with no live registered process behind it is left by a crash: drop it.
  if (existed && *s.countField() != 0 && !HeldByOthers(s.fd, kRegisteredByte)) {
    *s.countField() = 0;
    *s.handleField() = 0;
  }

  // The handle is the registered process's id. When that process is gone, a hold on the registered
  // byte can only be one it passed on to a child at its death, so the registration is stale too.
  if (existed && *s.countField() >= limit && *s.handleField() != 0 &&
      ::kill(static_cast<pid_t>(*s.handleField()), 0) != 0 && errno == ESRCH) {
    *s.countField() = 0;
    *s.handleField() = 0;
  }

  if (existed && *s.countField() >= limit) {
    s.registered = false;
    const InstanceWindowHandle other = *s.handleField();
    Lock(s.fd, F_UNLCK, kMutexByte, false);
    if (other != 0 && sendRaise) SendRaiseRequest(name, other);
    return true;
  }
  *s.handleField() = handle;
  *s.countField() = *s.countField() + 1;
  if (!Lock(s.fd, F_RDLCK, kRegisteredByte, false)) {
    *s.countField() = *s.countField() - 1;
    fail("cannot register in the single-instance record");
  }
  Lock(s.fd, F_UNLCK, kMutexByte, false);
  return false;
}

void InstanceRecordSession::Release() {
  State& s = *d_;
  if (s.fd < 0) return;
  LockMutex(s.fd);
  if (s.view) {
    if (s.checked && s.registered) {
      *s.countField() = *s.countField() - 1;
      if (*s.handleField() == s.ownHandle) *s.handleField() = 0;
      Lock(s.fd, F_UNLCK, kRegisteredByte, false);
    }
    ::munmap(s.view, kRecordSize);
    s.view = nullptr;
  }
  // The last holder removes the object, as the block vanishes with its last handle. Starters that
  // opened it meanwhile wait on the lock and then find the name gone or new.
  if (!HeldByOthers(s.fd, kPresenceByte)) ::shm_unlink(s.shmName.c_str());
  ::close(s.fd);  // releases every lock of this session
  s.fd = -1;
  s.registered = false;
}

namespace {

InstanceRecordSession* gProcessSession = nullptr;
std::atomic<bool> gExitHookInstalled{false};

void ReleaseAtExit() { ReleaseInstanceRecord(); }

}  // namespace

bool CheckPreviousInstance(InstanceWindowHandle handle, const QString& name, std::int32_t limit) {
  if (!gExitHookInstalled.exchange(true)) std::atexit(ReleaseAtExit);
  if (gProcessSession) {
    // A second call in one process: the record is held already; report what the first call found.
    return !gProcessSession->registered();
  }
  gProcessSession = new InstanceRecordSession;
  return gProcessSession->Check(handle, name, limit);
}

void ReleaseInstanceRecord() {
  if (gProcessSession) gProcessSession->Release();
}

bool ThisProcessRegistered() { return gProcessSession && gProcessSession->registered(); }

QString ThisProcessInstanceName() { return gProcessSession ? gProcessSession->name() : QString(); }

bool ReadInstanceRecord(const QString& name, SingleInstanceRecord* record, bool* live) {
  const int fd = ::shm_open(ShmName(name).c_str(), O_RDONLY | O_CLOEXEC, 0);
  if (fd < 0) return false;
  bool ok = false;
  unsigned char bytes[kRecordSize] = {};
  const ssize_t n = ::pread(fd, bytes, sizeof bytes, 0);
  if (n >= 0) {
    ok = true;
    std::uint32_t handle = 0;
    std::int32_t count = 0;
    if (n == kRecordSize) {
      std::memcpy(&handle, bytes, 4);
      std::memcpy(&count, bytes + 4, 4);
    }
    if (record) *record = {handle, count};
    if (live) *live = HeldByOthers(fd, kPresenceByte);
  }
  ::close(fd);
  return ok;
}

}  // namespace korvana
