#include "platform/sys/CrashReport.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <exception>

#include "platform/sys/LogFile.h"
#include "platform/sys/SpecialFolders.h"

namespace korvana {
namespace {

// Written at installation, read by the handlers; fixed buffers because a signal handler may not
// allocate.
char g_path[4096];
char g_program[256];
std::atomic<bool> g_installed{false};
std::atomic<bool> g_reportWritten{false};  // the terminate handler wrote the report already
alignas(16) char g_altStack[128 * 1024];

QMutex& ReportMutex() {
  static QMutex m;
  return m;
}
QString& PathText() {
  static QString p;
  return p;
}
QString& ProgramText() {
  static QString p;
  return p;
}

constexpr int kSignals[] = {SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL};

const char* SignalName(int sig) {
  switch (sig) {
    case SIGSEGV: return "SIGSEGV";
    case SIGABRT: return "SIGABRT";
    case SIGFPE: return "SIGFPE";
    case SIGBUS: return "SIGBUS";
    case SIGILL: return "SIGILL";
    default: return "signal";
  }
}

// --- async-signal-safe output -------------------------------------------------------------------

void Put(int fd, const char* s) {
  size_t len = std::strlen(s);
  while (len > 0) {
    const ssize_t n = ::write(fd, s, len);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    s += n;
    len -= size_t(n);
  }
}

// Decimal text of v, zero-padded to width digits.
void PutNumber(int fd, long long v, int width = 0) {
  char buf[32];
  int i = sizeof buf - 1;
  buf[i] = '\0';
  const bool neg = v < 0;
  unsigned long long u = neg ? 0ull - (unsigned long long)v : (unsigned long long)v;
  do {
    buf[--i] = char('0' + u % 10);
    u /= 10;
    --width;
  } while (u != 0 && i > 1);
  while (width-- > 0 && i > 1) buf[--i] = '0';
  if (neg && i > 0) buf[--i] = '-';
  Put(fd, buf + i);
}

// UTC time as "YYYY-MM-DDTHH:MM:SSZ", computed without the C library's time conversions.
void PutUtcTime(int fd, time_t t) {
  long long secs = (long long)t;
  long long days = secs / 86400;
  long long rem = secs % 86400;
  if (rem < 0) {
    rem += 86400;
    --days;
  }
  // Civil date from days since 1970-01-01 (proleptic Gregorian).
  long long z = days + 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const long long doe = z - era * 146097;
  const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  long long y = yoe + era * 400;
  const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long long mp = (5 * doy + 2) / 153;
  const long long d = doy - (153 * mp + 2) / 5 + 1;
  const long long m = mp < 10 ? mp + 3 : mp - 9;
  if (m <= 2) ++y;
  PutNumber(fd, y, 4);
  Put(fd, "-");
  PutNumber(fd, m, 2);
  Put(fd, "-");
  PutNumber(fd, d, 2);
  Put(fd, "T");
  PutNumber(fd, rem / 3600, 2);
  Put(fd, ":");
  PutNumber(fd, rem / 60 % 60, 2);
  Put(fd, ":");
  PutNumber(fd, rem % 60, 2);
  Put(fd, "Z");
}

int OpenReport() { return ::open(g_path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644); }

void PutHeader(int fd, const char* what) {
  Put(fd, "=== ");
  Put(fd, g_program);
  Put(fd, " ");
  Put(fd, what);
  Put(fd, " ===\nTime: ");
  PutUtcTime(fd, time(nullptr));
  Put(fd, "\nProcess: ");
  PutNumber(fd, (long long)getpid());
  Put(fd, "\n");
}

void PutBacktrace(int fd) {
  void* frames[64];
  const int n = backtrace(frames, 64);
  Put(fd, "Backtrace:\n");
  backtrace_symbols_fd(frames, n, fd);
  Put(fd, "\n");
}

void OnFatalSignal(int sig) {
  static volatile sig_atomic_t entered = 0;
  if (!entered) {
    entered = 1;
    if (!g_reportWritten.load()) {
      const int fd = OpenReport();
      if (fd >= 0) {
        PutHeader(fd, "crash report");
        Put(fd, "Signal: ");
        PutNumber(fd, sig);
        Put(fd, " (");
        Put(fd, SignalName(sig));
        Put(fd, ")\n");
        PutBacktrace(fd);
        ::close(fd);
      }
    }
  }
  // Default action again, with the signal unblocked, so the process ends by this signal.
  struct sigaction dfl;
  std::memset(&dfl, 0, sizeof dfl);
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  sigaction(sig, &dfl, nullptr);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(sig);
}

void OnTerminate() {
  QString text = QStringLiteral("unknown exception");
  if (std::exception_ptr e = std::current_exception()) {
    try {
      std::rethrow_exception(e);
    } catch (const std::exception& ex) {
      text = QString::fromUtf8(ex.what());
    } catch (...) {
    }
  } else {
    text = QStringLiteral("std::terminate called without an exception");
  }
  if (!g_reportWritten.exchange(true)) {
    // The failing thread may hold the lock itself (an exception out of ReportException): wait a
    // little for it, then write regardless.
    const bool locked = ReportMutex().tryLock(1000);
    const int fd = OpenReport();
    if (fd >= 0) {
      PutHeader(fd, "crash report");
      const QByteArray line = ("Unhandled exception: " + detail::EscapeLogField(text) + '\n').toUtf8();
      Put(fd, line.constData());
      PutBacktrace(fd);
      ::close(fd);
    }
    if (locked) ReportMutex().unlock();
  }
  std::abort();
}

void CopyTo(char* dst, size_t size, const QByteArray& src) {
  const size_t n = std::min(size - 1, size_t(src.size()));
  std::memcpy(dst, src.constData(), n);
  dst[n] = '\0';
}

}  // namespace

void InstallCrashReporter(const QString& programName) {
  QString program = programName;
  program.replace('/', '_');
  if (program.isEmpty()) program = QStringLiteral("program");
  const QString local = LocalAppDataFolder() + QStringLiteral("/Korvana Viewer");
  const QString folder = QFileInfo(local).isDir() ? local : QDir::tempPath();
  const QString path = folder + '/' + program + QStringLiteral(".crash.txt");
  {
    QMutexLocker lock(&ReportMutex());
    PathText() = path;
    ProgramText() = program;
    CopyTo(g_path, sizeof g_path, path.toLocal8Bit());
    CopyTo(g_program, sizeof g_program, program.toUtf8());
  }
  if (g_installed.exchange(true)) return;

  // backtrace() loads its unwinder on first use, which allocates: do it now, not in the handler.
  void* warm[4];
  backtrace(warm, 4);

  stack_t ss;
  std::memset(&ss, 0, sizeof ss);
  ss.ss_sp = g_altStack;
  ss.ss_size = sizeof g_altStack;
  sigaltstack(&ss, nullptr);

  for (int sig : kSignals) {
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_handler = OnFatalSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_ONSTACK;
    sigaction(sig, &sa, nullptr);
  }
  std::set_terminate(OnTerminate);
}

QString CrashReportPath() {
  QMutexLocker lock(&ReportMutex());
  return PathText();
}

void ReportException(const QString& text) {
  if (!g_installed.load()) return;
  QMutexLocker lock(&ReportMutex());
  const QString block = QStringLiteral("=== ") + ProgramText() + QStringLiteral(" exception report ===\nTime: ") +
                        QDateTime::currentDateTimeUtc().toString(Qt::ISODate) + QStringLiteral("\nProcess: ") +
                        QString::number(getpid()) + QStringLiteral("\nException: ") + detail::EscapeLogField(text) + '\n';
  detail::AppendLogLine(PathText(), block);
}

}  // namespace korvana
