#include "slide_show/transitions/TransitionTiming.h"

#include <algorithm>

#include "slide_show/transitions/EffectMath.h"

namespace korvana {

TimerPlan PlanTimer(bool capsReadable, TimerCaps caps, int delay) {
  if (!capsReadable) caps = TimerCaps{};
  caps.wPeriodMin = std::max(1u, caps.wPeriodMin);
  caps.wPeriodMax = std::max(caps.wPeriodMin, caps.wPeriodMax);
  unsigned d = unsigned(std::max(0, delay));
  if (d > caps.wPeriodMax) d = caps.wPeriodMax;
  unsigned resolution = d / 10;
  if (resolution < caps.wPeriodMin) {
    resolution = caps.wPeriodMin;
    if (d < caps.wPeriodMin) d = caps.wPeriodMin;
  }
  return {int(std::min(d, 65535u)), resolution};
}

int ProgressStep(int step, bool exactTiming, uint32_t elapsedMs, int delay) {
  if (!exactTiming) return step;
  return transitions::MulDiv(step, int64_t(elapsedMs), std::max(1, delay));
}

int NextProgress(int progress, int step, bool reverse) {
  if (!reverse) return progress < 100 - step ? progress + step : 100;
  return step < progress ? progress - step : 0;
}

}  // namespace korvana
