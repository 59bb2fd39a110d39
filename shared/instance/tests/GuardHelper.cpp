// A stand-in program for the guard tests: takes the guard the way the programs do, then waits for
// commands on standard input.
//
//   instance_guard_helper NAME [LIMIT] [--no-listen] [ignored arguments...]
//
// Output lines (flushed at once): "found" (then exit code 0), or "registered <handle>" and, once
// listening, "listening"; "raised" for every raise request. Commands: "exit" ends normally (the
// record is released at exit), "crash" ends by SIGKILL.
#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <cstdio>
#include <cstring>
#include <string>

#include "shared/instance/SingleInstanceGuard.h"

namespace {

void Say(const std::string& line) {
  std::fputs((line + "\n").c_str(), stdout);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const QString name = QString::fromUtf8(argv[1]);
  const int limit = argc > 2 && argv[2][0] != '-' ? std::atoi(argv[2]) : 1;
  bool listen = true;
  for (int i = 2; i < argc; ++i)
    if (std::strcmp(argv[i], "--no-listen") == 0) listen = false;

  if (korvana::SingleInstanceGuard::Check(name, limit)) {
    Say("found");
    return 0;
  }
  Say("registered " + std::to_string(korvana::ApplicationWindowHandle()));

  QCoreApplication app(argc, argv);
  if (listen) {
    korvana::SingleInstanceGuard::SetRaiseHandler([] { Say("raised"); });
    if (korvana::SingleInstanceGuard::Listening()) Say("listening");
  }
  QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
  std::string pending;
  QObject::connect(&input, &QSocketNotifier::activated, [&] {
    char buffer[256];
    const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (n <= 0) {
      QCoreApplication::quit();  // the test went away
      return;
    }
    pending.append(buffer, static_cast<size_t>(n));
    std::string::size_type end;
    while ((end = pending.find('\n')) != std::string::npos) {
      const std::string command = pending.substr(0, end);
      pending.erase(0, end + 1);
      if (command == "exit") QCoreApplication::quit();
      if (command == "crash") ::kill(::getpid(), SIGKILL);
    }
  });
  return app.exec();
}
