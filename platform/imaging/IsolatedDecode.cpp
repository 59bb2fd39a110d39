// Starting the decoding helper under limits, handing it the file, reading its reply, and turning
// whatever can go wrong with it into an error text. Any thread may run a helper at any time; between
// fork and exec the child calls only async-signal-safe functions, on data prepared before the fork.
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMutex>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "platform/imaging/DecodeHelper.h"

extern char** environ;

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define KORVANA_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define KORVANA_SANITIZED 1
#endif

namespace korvana::imaging::detail {

#ifdef KORVANA_SANITIZED
const bool kAddressLimitApplies = false;
#else
const bool kAddressLimitApplies = true;
#endif

namespace {

// The helper's path: the override and the looked-up default (function statics: tests may set the
// override during static initialisation).
struct HelperPathState {
  QMutex mutex;
  QString override;
  QString fallback;
};
HelperPathState& PathState() {
  static HelperPathState state;
  return state;
}

QString ExecutableFolder() {
  if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
  return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
}

bool WriteFully(int fd, const uchar* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= size_t(n);
  }
  return true;
}

struct Fd {
  int fd = -1;
  Fd() = default;
  explicit Fd(int f) : fd(f) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() { reset(); }
  void reset() {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
};

// The child side of the fork: limits, descriptors, then the program. Never returns.
[[noreturn]] void StartChild(int inputFd, int replyFd, int nullFd, const char* path, char* const* argv,
                             char* const* envp, const rlimit* memory, const rlimit& cpu) {
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);  // the requesting thread waits for the helper; if it dies, so does this
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  struct sigaction dfl;
  std::memset(&dfl, 0, sizeof dfl);
  dfl.sa_handler = SIG_DFL;
  ::sigaction(SIGPIPE, &dfl, nullptr);
  const rlimit noCore{0, 0};
  ::setrlimit(RLIMIT_CORE, &noCore);
  if (memory && ::setrlimit(RLIMIT_AS, memory) != 0) ::_exit(126);
  if (::setrlimit(RLIMIT_CPU, &cpu) != 0) ::_exit(126);
  // Move the three descriptors above the targets first, so that none is overwritten by another.
  const int in = ::fcntl(inputFd, F_DUPFD_CLOEXEC, 10);
  const int out = ::fcntl(replyFd, F_DUPFD_CLOEXEC, 10);
  const int nul = ::fcntl(nullFd, F_DUPFD_CLOEXEC, 10);
  // The libraries' chatter about damaged files (and their assertion texts) is of no use to anyone.
  if (in < 0 || out < 0 || nul < 0 || ::dup2(in, 0) < 0 || ::dup2(nul, 1) < 0 || ::dup2(nul, 2) < 0 || ::dup2(out, 3) < 0)
    ::_exit(127);
#ifdef SYS_close_range
  ::syscall(SYS_close_range, 4u, ~0u, 0u);
#endif
  ::execve(path, argv, envp);
  ::_exit(127);
}

QString SignalText(int sig) {
  const char* name = ::sigdescr_np(sig);
  return name ? QStringLiteral("signal %1, %2").arg(sig).arg(QString::fromLatin1(name)) : QStringLiteral("signal %1").arg(sig);
}

// Waits for the child until the deadline, then kills it; returns its wait status.
int Reap(pid_t pid, std::chrono::steady_clock::time_point deadline, bool* killed) {
  int status = 0;
  for (int pauseUs = 200;;) {
    const pid_t r = ::waitpid(pid, &status, WNOHANG);
    if (r == pid) return status;
    if (r < 0 && errno != EINTR) return status;
    if (std::chrono::steady_clock::now() >= deadline) break;
    const timespec pause{0, long(pauseUs) * 1000};
    ::nanosleep(&pause, nullptr);
    pauseUs = qMin(pauseUs * 2, 20'000);
  }
  ::kill(pid, SIGKILL);
  *killed = true;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

bool ReadIsolated(const char* formatArgument, const char* formatName, const Input& in, const ReadRequest& req,
                  ReadOutput& out) {
  const QStringList arguments = {QString::fromLatin1(formatArgument),
                                 req.paramsOnly ? QStringLiteral("params")
                                 : CmsEnabled() ? QStringLiteral("decode-cms")
                                                : QStringLiteral("decode"),
                                 QString::number(req.options.frameIndex), QString::number(req.maxPixels)};
  ReplyReader reader(req.maxPixels, !req.paramsOnly);
  QString error;
  if (!RunDecodeHelper(DecodeHelperPath(), arguments, in.data, in.size,
                       LimitsFor(req.maxPixels, qint64(in.size), req.paramsOnly), reader, &error)) {
    out.error = QStringLiteral("%1 file cannot be %2: %3")
                    .arg(QString::fromLatin1(formatName), req.paramsOnly ? QStringLiteral("read") : QStringLiteral("decoded"), error);
    return false;
  }
  out = reader.take();
  return out.error.isEmpty();
}

}  // namespace

QString DecodeHelperPath() {
  HelperPathState& state = PathState();
  QMutexLocker lock(&state.mutex);
  if (!state.override.isEmpty()) return state.override;
  if (state.fallback.isEmpty()) {
    const QString folder = ExecutableFolder();
    if (folder.isEmpty()) return {};
    state.fallback = folder + QLatin1Char('/') + QString::fromLatin1(kDecodeHelperName);
  }
  return state.fallback;
}

void SetDecodeHelperPath(const QString& path) {
  HelperPathState& state = PathState();
  QMutexLocker lock(&state.mutex);
  state.override = path;
}

bool RunDecodeHelper(const QString& program, const QStringList& arguments, const uchar* input, size_t inputSize,
                     const HelperLimits& limits, ReplyReader& reader, QString* error) {
  const QByteArray path = QFile::encodeName(program);
  if (program.isEmpty() || ::access(path.constData(), X_OK) != 0) {
    *error = QStringLiteral("the decoding helper is missing (no program %1)")
                 .arg(program.isEmpty() ? QString::fromLatin1(kDecodeHelperName) : program);
    return false;
  }

  // The input travels in an in-memory file, so that the helper can read it at its own pace while
  // this side only reads the reply: no pipe in both directions, no deadlock.
  Fd inputFd(::memfd_create("korvana-decode-input", MFD_CLOEXEC));
  if (inputFd.fd < 0 || !WriteFully(inputFd.fd, input, inputSize) || ::lseek(inputFd.fd, 0, SEEK_SET) != 0) {
    *error = QStringLiteral("the file cannot be handed to the decoding helper (%1)").arg(QString::fromLocal8Bit(std::strerror(errno)));
    return false;
  }
  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
    *error = QStringLiteral("no pipe for the decoding helper (%1)").arg(QString::fromLocal8Bit(std::strerror(errno)));
    return false;
  }
  Fd replyRead(pipeFds[0]), replyWrite(pipeFds[1]);
  Fd nullFd(::open("/dev/null", O_RDWR | O_CLOEXEC));
  if (nullFd.fd < 0) {
    *error = QStringLiteral("/dev/null cannot be opened");
    return false;
  }

  // Everything the child needs is built here: it must not allocate after the fork.
  std::vector<std::string> argStrings{path.toStdString()};
  for (const QString& a : arguments) argStrings.push_back(a.toStdString());
  std::vector<char*> argv;
  for (std::string& s : argStrings) argv.push_back(s.data());
  argv.push_back(nullptr);
  std::vector<std::string> envStrings;
  for (char** e = environ; e && *e; ++e)
    if (std::strncmp(*e, "MALLOC_ARENA_MAX=", 17) != 0) envStrings.emplace_back(*e);
  // Few malloc arenas: each reserves 64 MB of address space, which would eat into the limit.
  envStrings.emplace_back("MALLOC_ARENA_MAX=2");
#ifdef KORVANA_SANITIZED
  {
    const qint64 mb = limits.memoryBytes >> 20;
    std::string options = "ASAN_OPTIONS=";
    for (std::string& s : envStrings)
      if (s.rfind("ASAN_OPTIONS=", 0) == 0) {
        options = s + ":";
        s.clear();
      }
    options += "detect_leaks=0:allocator_may_return_null=1:max_allocation_size_mb=" + std::to_string(mb) +
               ":hard_rss_limit_mb=" + std::to_string(mb);
    envStrings.push_back(options);
  }
#endif
  std::vector<char*> envp;
  for (std::string& s : envStrings)
    if (!s.empty()) envp.push_back(s.data());
  envp.push_back(nullptr);
  const rlimit memory{rlim_t(limits.memoryBytes), rlim_t(limits.memoryBytes)};
  const rlimit cpu{rlim_t(qMax(1, limits.cpuSeconds)), rlim_t(qMax(1, limits.cpuSeconds) + 2)};
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(qMax(1, limits.wallMilliseconds));

  const pid_t pid = ::fork();
  if (pid == 0)
    StartChild(inputFd.fd, replyWrite.fd, nullFd.fd, argv[0], argv.data(), envp.data(),
               kAddressLimitApplies ? &memory : nullptr, cpu);
  const int forkErrno = errno;
  inputFd.reset();
  replyWrite.reset();
  nullFd.reset();
  if (pid < 0) {
    *error = QStringLiteral("the decoding helper cannot be started (%1)").arg(QString::fromLocal8Bit(std::strerror(forkErrno)));
    return false;
  }

  bool timedOut = false;
  std::vector<char> buffer(256 * 1024);
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) { timedOut = true; break; }
    pollfd p{replyRead.fd, POLLIN, 0};
    const int r = ::poll(&p, 1, int(qMin<qint64>(left.count(), 60'000)));
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) break;
    if (r == 0) continue;  // the loop head decides whether the time is up
    const ssize_t n = ::read(replyRead.fd, buffer.data(), buffer.size());
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) break;  // end of the reply (or a read error, which leaves it incomplete)
    if (!reader.feed(buffer.data(), size_t(n))) break;
  }
  replyRead.reset();
  bool killed = false;
  if (timedOut || reader.malformed()) {
    ::kill(pid, SIGKILL);
    killed = true;
  }
  const int status = Reap(pid, killed ? std::chrono::steady_clock::now() : deadline, &killed);

  if (reader.malformed()) {
    *error = QStringLiteral("the decoding helper sent a malformed reply (%1)").arg(reader.fault());
    return false;
  }
  if (timedOut || (killed && !reader.complete())) {
    *error = QStringLiteral("the decoding helper gave no result within %1 s").arg(limits.wallMilliseconds / 1000.0);
    return false;
  }
  if (WIFSIGNALED(status)) {
    const int sig = WTERMSIG(status);
    *error = sig == SIGXCPU ? QStringLiteral("the decoding helper exceeded its CPU time limit")
             : killed       ? QStringLiteral("the decoding helper did not end after its reply")
                            : QStringLiteral("the decoding helper crashed (%1)").arg(SignalText(sig));
    return false;
  }
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (!reader.complete()) {
    *error = code == 127   ? QStringLiteral("the decoding helper %1 cannot be run").arg(program)
             : code == 126 ? QStringLiteral("the decoding helper's limits cannot be set")
                           : QStringLiteral("the decoding helper ended without a result (exit code %1)").arg(code);
    return false;
  }
  // A complete failure reply stands whatever the exit code; a picture counts only from a clean exit.
  if (reader.succeeded() && code != 0) {
    *error = QStringLiteral("the decoding helper ended with exit code %1").arg(code);
    return false;
  }
  return true;
}

bool ReadJxrIsolated(const Input& in, const ReadRequest& req, ReadOutput& out) {
  if (!JxrContainerLooksSane(in.data, in.size)) {
    out.error = QStringLiteral("damaged JPEG XR container");
    return false;
  }
  return ReadIsolated("jxr", "JPEG XR", in, req, out);
}

bool ReadHeifIsolated(const Input& in, const ReadRequest& req, ReadOutput& out) {
  if (!HeifContainerLooksSane(in.data, in.size)) {
    out.error = QStringLiteral("not a readable HEIF file");
    return false;
  }
  return ReadIsolated("heif", "HEIF", in, req, out);
}

bool ReadMagickIsolated(const Input& in, const ReadRequest& req, ReadOutput& out) {
  const QList<const char*> coders = MagickCodersFor(req.format, in.nameHint);
  if (coders.isEmpty()) {
    out.error = QStringLiteral("no reader for this format");
    return false;
  }
  QString firstError;
  for (const char* coder : coders) {
    const QByteArray name = QByteArray(coder).toUpper();
    ReadOutput attempt;
    if (!MagickHeaderLooksSane(coder, in.data, in.size)) {
      attempt.error = QStringLiteral("not a readable %1 file").arg(QString::fromLatin1(name));
    } else if (ReadIsolated(coder, name.constData(), in, req, attempt)) {
      out = std::move(attempt);
      return true;
    }
    if (firstError.isEmpty()) firstError = attempt.error;
  }
  out.error = firstError;
  return false;
}

}  // namespace korvana::imaging::detail
