#pragma once
// The one line per goal that every benchmark ends with, for scripts to read:
//   goal <name>: <ours> <unit> vs <reference> <unit> = <ratio>x (goal <= <limit>): met|missed
// ratio = ours / reference; the goal is met when the ratio is at most the limit. A reference that is
// not a positive number (the reference tool is missing, or failed) gives the ratio "inf" and "missed".
// Names are single words (letters, digits, '_', '-'), so that the line splits on blanks.
#include <cmath>
#include <cstdio>
#include <string_view>

namespace korvana::bench {

inline bool GoalMet(double ours, double reference, double limit) {
  if (!(reference > 0) || !std::isfinite(reference) || !std::isfinite(ours)) return false;
  return ours / reference <= limit;
}

inline void PrintGoal(std::string_view name, double ours, double reference, double limit, std::string_view unit) {
  const bool usable = reference > 0 && std::isfinite(reference) && std::isfinite(ours);
  char ratio[32];
  if (usable) std::snprintf(ratio, sizeof ratio, "%.2f", ours / reference);
  else std::snprintf(ratio, sizeof ratio, "inf");
  std::printf("goal %.*s: %.2f %.*s vs %.2f %.*s = %sx (goal <= %.2f): %s\n", int(name.size()), name.data(), ours,
              int(unit.size()), unit.data(), reference, int(unit.size()), unit.data(), ratio, limit,
              GoalMet(ours, reference, limit) ? "met" : "missed");
  std::fflush(stdout);
}

}  // namespace korvana::bench
