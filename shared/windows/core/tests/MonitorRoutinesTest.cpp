// The monitor arithmetic: AbsDifference, the monitor a window lies on and MoveWindowToMonitor's
// bounds on a desktop of two monitors of different size.
#include <gtest/gtest.h>

#include "shared/windows/core/MonitorRoutines.h"

using namespace korvana;

namespace {

// Monitor 0: 1920 x 1080 at the origin; monitor 1: 1280 x 1024 to its right, 100 pixels lower.
const QList<QRect> kDesk = {QRect(0, 0, 1920, 1080), QRect(1920, 100, 1280, 1024)};

}  // namespace

TEST(MonitorRoutines, AbsDifference) {
  struct Case { int a, b, expected; };
  for (const Case& c : {Case{5, 3, 2}, Case{3, 5, 2}, Case{-4, 6, 10}, Case{7, 7, 0}, Case{-3, -9, 6}})
    EXPECT_EQ(AbsDifference(c.a, c.b), c.expected) << c.a << " " << c.b;
}

TEST(MonitorRoutines, NearestMonitor) {
  struct Case { QRect window; int expected; };
  const Case cases[] = {
      {QRect(100, 100, 400, 300), 0},
      {QRect(2000, 200, 400, 300), 1},
      {QRect(1800, 200, 400, 300), 1},    // more of it on monitor 1
      {QRect(1700, 200, 400, 300), 0},    // more of it on monitor 0
      {QRect(5000, 300, 100, 100), 1},    // off every monitor: the nearest
      {QRect(-900, -900, 100, 100), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(NearestMonitor(kDesk, c.window), c.expected) << c.window.x();
  EXPECT_EQ(NearestMonitor({}, QRect(0, 0, 10, 10)), -1);
}

TEST(MonitorRoutines, MoveWindowToMonitorBounds) {
  struct Case {
    const char* what;
    QRect window;
    MonitorMove move;
    QRect expected;
  };
  const Case cases[] = {
      {"whole monitor 1", QRect(10, 20, 300, 200), {1, false, true, false}, kDesk[1]},
      {"whole wins over clip", QRect(10, 20, 300, 200), {0, true, true, true}, kDesk[0]},
      {"index beyond the count: primary", QRect(2000, 200, 300, 200), {7, false, true, false}, kDesk[0]},
      {"centre on monitor 1", QRect(10, 20, 300, 200), {1, true, false, false}, QRect(1920 + 490, 100 + 412, 300, 200)},
      {"centre truncates the half", QRect(0, 0, 301, 201), {0, true, false, false}, QRect(809, 439, 301, 201)},
      {"same monitor keeps its place", QRect(10, 20, 300, 200), {0, false, false, false}, QRect(10, 20, 300, 200)},
      {"other monitor keeps the distances", QRect(10, 20, 300, 200), {1, false, false, false},
       QRect(1930, 120, 300, 200)},
      {"back to monitor 0 keeps the distances", QRect(1950, 150, 300, 200), {0, false, false, false},
       QRect(30, 50, 300, 200)},
      {"clip cuts a larger window", QRect(0, 0, 1900, 1070), {1, false, false, true}, QRect(1920, 100, 1280, 1024)},
      {"clip moves the bottom right inside", QRect(1000, 900, 300, 200), {1, false, false, true},
       QRect(1920 + 980, 1124 - 200, 300, 200)},
      {"clip moves the top left inside", QRect(-50, -40, 300, 200), {0, false, false, true}, QRect(0, 0, 300, 200)},
      {"without clip the window may stick out", QRect(1000, 900, 300, 200), {1, false, false, false},
       QRect(2920, 1000, 300, 200)},
  };
  for (const Case& c : cases) {
    const auto bounds = MoveWindowToMonitorBounds(kDesk, 0, c.window, c.move);
    ASSERT_TRUE(bounds.has_value()) << c.what;
    EXPECT_EQ(*bounds, c.expected) << c.what;
  }
  // The primary monitor need not be the first one.
  EXPECT_EQ(*MoveWindowToMonitorBounds(kDesk, 1, QRect(0, 0, 10, 10), {2, false, true, false}), kDesk[1]);
  EXPECT_FALSE(MoveWindowToMonitorBounds({}, 0, QRect(0, 0, 10, 10), {}).has_value());
  EXPECT_FALSE(MoveWindowToMonitorBounds(kDesk, 0, QRect(), {}).has_value());
}
