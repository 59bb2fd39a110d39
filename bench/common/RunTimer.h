#pragma once
// The mean wall time of one iteration of a benchmark's last run, kept by name for the goal lines
// that main prints after all benchmarks ran. For the benchmark thread (one run at a time).
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <limits>
#include <map>
#include <string>

namespace korvana::bench {

inline std::map<std::string, double>& MeanMsTable() {
  static std::map<std::string, double> table;
  return table;
}

// The figure of name in ms; infinite (so its goal is missed) when that benchmark did not run.
inline double MeanMs(const std::string& name) {
  const auto found = MeanMsTable().find(name);
  return found == MeanMsTable().end() ? std::numeric_limits<double>::infinity() : found->second;
}

// Times the loop of one run: made before the loop, it records the mean when it goes.
class RunTimer {
 public:
  RunTimer(benchmark::State& state, std::string name) : state_(state), name_(std::move(name)) { timer_.start(); }
  ~RunTimer() {
    if (state_.iterations() > 0) MeanMsTable()[name_] = timer_.nsecsElapsed() / 1e6 / double(state_.iterations());
  }
  RunTimer(const RunTimer&) = delete;
  RunTimer& operator=(const RunTimer&) = delete;

 private:
  benchmark::State& state_;
  std::string name_;
  QElapsedTimer timer_;
};

}  // namespace korvana::bench
