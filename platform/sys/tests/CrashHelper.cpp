// Installs the crash reporter under the name given, then fails as asked:
//   crash_helper NAME segv|abort|fpe|bus|ill|terminate|overflow|report|path
// and, without installing anything, lists the running processes:
//   crash_helper - names
#include <sys/resource.h>

#include <QCoreApplication>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "platform/sys/CrashReport.h"
#include "platform/sys/ProcessList.h"

namespace {

volatile int g_depth = 0;

int Recurse(int n) {
  volatile char pad[1024];
  pad[0] = char(n);
  g_depth = g_depth + 1;
  if (n >= 0) return Recurse(n + 1) + pad[0];  // n never turns negative: runs until the stack is gone
  return pad[0];
}

}  // namespace

int main(int argc, char** argv) {
  // No core files from the crashes on purpose.
  rlimit none{0, 0};
  setrlimit(RLIMIT_CORE, &none);
  if (argc < 3) return 2;
  QCoreApplication app(argc, argv);
  if (!std::strcmp(argv[2], "names")) {
    for (const QString& n : korvana::RunningProcessNames()) std::printf("%s\n", n.toUtf8().constData());
    return 0;
  }
  korvana::InstallCrashReporter(QString::fromUtf8(argv[1]));
  const char* mode = argv[2];
  if (!std::strcmp(mode, "segv")) std::raise(SIGSEGV);
  if (!std::strcmp(mode, "abort")) std::abort();
  if (!std::strcmp(mode, "fpe")) std::raise(SIGFPE);
  if (!std::strcmp(mode, "bus")) std::raise(SIGBUS);
  if (!std::strcmp(mode, "ill")) std::raise(SIGILL);
  if (!std::strcmp(mode, "terminate")) throw std::runtime_error("helper failed: out of cheese");
  if (!std::strcmp(mode, "overflow")) return Recurse(argc);
  if (!std::strcmp(mode, "report")) {
    korvana::ReportException(QStringLiteral("caught: disk full"));
    korvana::ReportException(QStringLiteral("second\nline"));
  }
  std::printf("%s\n", korvana::CrashReportPath().toLocal8Bit().constData());
  return 0;
}
