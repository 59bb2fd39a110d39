#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include "slide_show/core/ShowTimer.h"

using namespace korvana::carovex;

TEST(ShowTimer, FiresEveryIntervalWhileEnabled) {
  ShowTimer t;
  int fired = 0;
  t.OnTimer = [&] { ++fired; };
  t.SetInterval(30);
  t.SetEnabled(true);
  QElapsedTimer clock;
  clock.start();
  while (fired < 3 && clock.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  EXPECT_GE(fired, 3);
  t.SetEnabled(false);
  const int at = fired;
  clock.restart();
  while (clock.elapsed() < 150) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_EQ(fired, at);
}
