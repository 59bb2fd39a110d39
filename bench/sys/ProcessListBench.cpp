// IsProcessRunningName over the machine's real process list, beside what a Linux user would run
// instead, `pidof NAME` (a whole process, started as a shell starts it), and beside the floor no
// lookup can beat: one pass over the /proc folder that reads nothing per process.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <QFileInfo>
#include <cstdio>
#include <string>

#include "bench/common/Goal.h"
#include "bench/common/RunTimer.h"
#include "platform/sys/ProcessList.h"

extern char** environ;

namespace {

constexpr const char* kAbsentName = "Dellomar.exe-not-running";

QString OwnName() {
  static const QString name = QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).fileName();
  return name;
}

void BM_IsProcessRunning_Present(benchmark::State& state) {
  const QString name = OwnName();
  for (auto _ : state) benchmark::DoNotOptimize(korvana::IsProcessRunningName(name));
}
BENCHMARK(BM_IsProcessRunning_Present);

// The usual case for the programs: the sibling is not running, so every process is looked at.
void BM_IsProcessRunning_Absent(benchmark::State& state) {
  const QString name = QString::fromLatin1(kAbsentName);
  korvana::bench::RunTimer timer(state, "absent");
  for (auto _ : state) benchmark::DoNotOptimize(korvana::IsProcessRunningName(name));
  state.counters["processes"] = double(korvana::RunningProcessNames().size());
}
BENCHMARK(BM_IsProcessRunning_Absent);

void BM_RunningProcessNames(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(korvana::RunningProcessNames());
}
BENCHMARK(BM_RunningProcessNames);

// Reference: `pidof NAME` for the same absent name, its output thrown away.
void BM_Reference_Pidof(benchmark::State& state) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  char program[] = "pidof";
  char name[64];
  std::snprintf(name, sizeof name, "%s", kAbsentName);
  char* args[] = {program, name, nullptr};
  korvana::bench::RunTimer timer(state, "pidof");
  for (auto _ : state) {
    pid_t pid = 0;
    if (posix_spawnp(&pid, program, &actions, nullptr, args, environ) != 0) {
      state.SkipWithError("pidof cannot be started");
      break;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    benchmark::DoNotOptimize(status);
  }
  posix_spawn_file_actions_destroy(&actions);
}
BENCHMARK(BM_Reference_Pidof);

// The floor: listing /proc alone.
void BM_Reference_ListProcFolder(benchmark::State& state) {
  for (auto _ : state) {
    int n = 0;
    if (DIR* d = opendir("/proc")) {
      while (dirent* e = readdir(d)) n += e->d_name[0] >= '0' && e->d_name[0] <= '9';
      closedir(d);
    }
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_Reference_ListProcFolder);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("\n");
  korvana::bench::PrintGoal("process_not_running", korvana::bench::MeanMs("absent"), korvana::bench::MeanMs("pidof"), 1.0, "ms");
  return 0;
}
