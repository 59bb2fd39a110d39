// IsProcessRunningName over the machine's real process list, beside the floor it cannot beat: one
// pass over the /proc folder that reads nothing per process.
#include <benchmark/benchmark.h>
#include <dirent.h>

#include <QFileInfo>

#include "platform/sys/ProcessList.h"

namespace {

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
  const QString name = QStringLiteral("Dellomar.exe-not-running");
  for (auto _ : state) benchmark::DoNotOptimize(korvana::IsProcessRunningName(name));
  state.counters["processes"] = double(korvana::RunningProcessNames().size());
}
BENCHMARK(BM_IsProcessRunning_Absent);

void BM_RunningProcessNames(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(korvana::RunningProcessNames());
}
BENCHMARK(BM_RunningProcessNames);

// Reference: listing /proc alone.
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

BENCHMARK_MAIN();
