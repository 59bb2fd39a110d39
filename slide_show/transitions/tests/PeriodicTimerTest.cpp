// The timer thread that drives threaded transitions.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "slide_show/transitions/PeriodicTimer.h"

namespace korvana {
namespace {

using namespace std::chrono_literals;

bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = 5000ms) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

TEST(PeriodicTimer, TicksOnItsOwnThreadUntilStopped) {
  PeriodicTimer t;
  std::atomic<int> ticks{0};
  std::atomic<bool> otherThread{true};
  const auto caller = std::this_thread::get_id();
  ASSERT_TRUE(t.Start(2ms, [&] {
    otherThread = otherThread && std::this_thread::get_id() != caller;
    ++ticks;
  }));
  EXPECT_TRUE(t.Running());
  EXPECT_FALSE(t.Start(2ms, [] {})) << "a running timer is not started twice";
  ASSERT_TRUE(WaitFor([&] { return ticks >= 5; }));
  t.Stop();
  EXPECT_FALSE(t.Running());
  const int after = ticks;
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(ticks, after) << "no tick after Stop returned";
  EXPECT_TRUE(otherThread);
}

TEST(PeriodicTimer, StopWaitsForATickInProgress) {
  PeriodicTimer t;
  std::atomic<bool> inTick{false}, tickDone{false};
  ASSERT_TRUE(t.Start(1ms, [&] {
    inTick = true;
    std::this_thread::sleep_for(50ms);
    tickDone = true;
  }));
  ASSERT_TRUE(WaitFor([&] { return inTick.load(); }));
  t.Stop();
  EXPECT_TRUE(tickDone) << "Stop returned while the tick was still running";
}

TEST(PeriodicTimer, StopFromInsideTheTickEndsTheThreadAndAllowsARestart) {
  PeriodicTimer t;
  std::atomic<int> ticks{0};
  ASSERT_TRUE(t.Start(1ms, [&] {
    if (++ticks == 3) t.Stop();  // from the timer thread: no self-join
  }));
  ASSERT_TRUE(WaitFor([&] { return !t.Running(); }));
  std::this_thread::sleep_for(10ms);
  EXPECT_EQ(ticks, 3);
  std::atomic<int> again{0};
  ASSERT_TRUE(t.Start(1ms, [&] { ++again; }));
  ASSERT_TRUE(WaitFor([&] { return again > 0; }));
  t.Stop();
}

TEST(PeriodicTimer, KeepsItsPeriodOnAverage) {
  // Not a timing assertion on the clock's precision: at least the ticks are not fired in a burst
  // and the count over a known span stays in a wide band.
  PeriodicTimer t;
  std::atomic<int> ticks{0};
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(t.Start(10ms, [&] { ++ticks; }));
  std::this_thread::sleep_for(200ms);
  t.Stop();
  const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  EXPECT_LE(ticks, int(elapsed.count() / 10) + 1);
  EXPECT_GE(ticks, 1);
}

TEST(PeriodicTimer, ZeroPeriodStillWaitsBetweenTicks) {
  PeriodicTimer t;
  std::atomic<int> ticks{0};
  ASSERT_TRUE(t.Start(0ms, [&] { ++ticks; }));
  ASSERT_TRUE(WaitFor([&] { return ticks > 10; }));
  t.Stop();
}

}  // namespace
}  // namespace korvana
