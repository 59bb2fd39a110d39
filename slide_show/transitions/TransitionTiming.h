#pragma once
// Timing rules of the transition control, kept apart from the widget: how the timer's limits and
// the Delay give the timer period and resolution, how large a progress step is, and where it lands.
//
// Thread: pure functions.
#include <cstdint>

namespace korvana {

// Limits of the timer in milliseconds, as the platform reports them.
struct TimerCaps {
  unsigned wPeriodMin = 1;
  unsigned wPeriodMax = 1000000;
};

struct TimerPlan {
  int delay;            // period of the timer, milliseconds, at least 1
  unsigned resolution;  // a tenth of the delay, at least the minimum period
};

// Limits that cannot be read count as 1 to 1,000,000 ms, and a minimum of 0 counts as 1, so the
// period is never 0 and a transition always ends. A delay above the maximum is lowered to it; a
// delay below the minimum is raised to it.
TimerPlan PlanTimer(bool capsReadable, TimerCaps caps, int delay);

// The progress step: Step, or with exact timing Step scaled by the time really elapsed over Delay
// (rounded to nearest, so it can be 0 when frames come faster than a step's worth of time). A Delay
// of 0 counts as 1 ms: the scaling never divides by zero.
int ProgressStep(int step, bool exactTiming, uint32_t elapsedMs, int delay);

// Progress after one step, forward up to 100 or (reverse) down to 0.
int NextProgress(int progress, int step, bool reverse);

}  // namespace korvana
