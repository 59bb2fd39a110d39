// Timing rules of the control: timer period and resolution from the limits, the step, the landing.
#include <gtest/gtest.h>

#include "slide_show/transitions/TransitionTiming.h"

namespace korvana {
namespace {

TEST(PlanTimer, NeverAZeroPeriod) {
  struct Case {
    const char* name;
    bool readable;
    unsigned min, max;
    int delay;
    int periodMs;
    unsigned resolution;
  };
  const Case cases[] = {
      {"unreadable, delay 0", false, 0, 0, 0, 1, 1},
      {"unreadable, delay kept", false, 0, 0, 40, 40, 4},
      {"unreadable, limits ignored", false, 50, 60, 30, 30, 3},
      {"zero minimum counts as 1", true, 0, 1000, 0, 1, 1},
      {"zero maximum", true, 1, 0, 40, 1, 1},
      {"delay 0 becomes the minimum", true, 5, 1000, 0, 5, 5},
      {"delay below the minimum", true, 16, 1000, 10, 16, 16},
      {"delay above the maximum", true, 1, 20, 3000, 20, 2},
      {"resolution a tenth", true, 1, 1000, 40, 40, 4},
      {"resolution at least the minimum", true, 8, 1000, 40, 40, 8},
      {"negative delay", true, 1, 1000, -7, 1, 1},
      {"long delay", true, 1, 1000000, 65535, 65535, 6553},
  };
  for (const Case& c : cases) {
    const TimerPlan p = PlanTimer(c.readable, TimerCaps{c.min, c.max}, c.delay);
    EXPECT_EQ(p.delay, c.periodMs) << c.name;
    EXPECT_EQ(p.resolution, c.resolution) << c.name;
    EXPECT_GE(p.delay, 1) << c.name;
  }
}

TEST(ProgressStep, ScalesByElapsedTimeWithoutDividingByZero) {
  struct Case {
    int step;
    bool exact;
    uint32_t elapsed;
    int delay;
    int expected;
  };
  const Case cases[] = {
      {4, false, 1000, 40, 4},   // plain: Step
      {4, true, 40, 40, 4},      // on time
      {4, true, 80, 40, 8},      // a late frame makes a larger step
      {4, true, 4, 40, 0},       // 0.4 of a step rounds to 0: no frame, the next one catches up
      {4, true, 5, 40, 1},       // 0.5 rounds up
      {4, true, 7, 0, 28},       // Delay 0 counts as 1 ms
      {4, true, 0, 0, 0},
      {99, true, 4000000000u, 1, 2147483647},  // saturates instead of overflowing
  };
  for (const Case& c : cases)
    EXPECT_EQ(ProgressStep(c.step, c.exact, c.elapsed, c.delay), c.expected)
        << c.step << " " << c.exact << " " << c.elapsed << " " << c.delay;
}

TEST(NextProgress, LandsExactlyOnTheEnds) {
  struct Case {
    int progress, step;
    bool reverse;
    int expected;
  };
  const Case cases[] = {
      {0, 4, false, 4},    {96, 4, false, 100}, {95, 4, false, 99},  {97, 4, false, 100},
      {50, 0, false, 50},  {10, 2147483647, false, 100},             {100, 4, true, 96},
      {4, 4, true, 0},     {5, 4, true, 1},     {3, 4, true, 0},     {50, 0, true, 50},
      {90, 2147483647, true, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(NextProgress(c.progress, c.step, c.reverse), c.expected)
        << c.progress << " " << c.step << " " << c.reverse;
}

}  // namespace
}  // namespace korvana
