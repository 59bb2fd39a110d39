#include <gtest/gtest.h>

#include "shared/core/tests/QtPrint.h"

#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>

#include "shared/instance/CheckPrevious.h"
#include "shared/instance/InstanceRaise.h"
#include "shared/instance/SingleInstanceGuard.h"

namespace korvana {
namespace {

bool WaitFor(const std::function<bool()>& done, int timeoutMs = 5000) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < timeoutMs) QApplication::processEvents(QEventLoop::AllEvents, 50);
  return done();
}

TEST(InstanceRaise, BringsAMinimizedWindowBackAndKeepsMaximized) {
  struct Case {
    Qt::WindowStates before;
    Qt::WindowStates after;
  };
  const Case cases[] = {
      {Qt::WindowMinimized, Qt::WindowNoState},
      {Qt::WindowMinimized | Qt::WindowMaximized, Qt::WindowMaximized},
      {Qt::WindowNoState, Qt::WindowNoState},
  };
  for (const Case& c : cases) {
    QWidget w;
    w.show();
    w.setWindowState(c.before);
    BringWindowForward(&w);
    EXPECT_EQ(w.windowState() & ~Qt::WindowActive, c.after) << int(c.before);
    EXPECT_TRUE(w.isVisible());
  }
  QWidget hidden;
  BringWindowForward(&hidden);
  EXPECT_FALSE(hidden.isVisible());  // a hidden main window stays hidden
  BringWindowForward(nullptr);
}

TEST(InstanceRaise, RaiseRequestReachesTheRegisteredWindow) {
  const QString name = QStringLiteral("{6D3F-RAISE-TEST}+Viewer-%1").arg(::getpid());
  ASSERT_FALSE(CheckPreviousInstance(ApplicationWindowHandle(), name, 1));
  ASSERT_TRUE(ThisProcessRegistered());
  auto window = std::make_unique<QWidget>();
  window->show();
  window->setWindowState(Qt::WindowMinimized);
  SetRaiseTarget(window.get());
  ASSERT_TRUE(SingleInstanceGuard::Listening());

  // A second start of the same program (an in-process session stands in for it) finds this process
  // and sends the request over the socket.
  {
    InstanceRecordSession second;
    EXPECT_TRUE(second.Check(ApplicationWindowHandle() + 1, name, 1));
  }
  EXPECT_TRUE(WaitFor([&] { return !window->isMinimized(); }));

  // Once the window is gone a request does nothing harmful.
  window.reset();
  EXPECT_TRUE(SendRaiseRequest(name, ApplicationWindowHandle()));
  QApplication::processEvents();
  SetRaiseTarget(nullptr);
  EXPECT_FALSE(SingleInstanceGuard::Listening());
  EXPECT_FALSE(SendRaiseRequest(name, ApplicationWindowHandle()));
  ReleaseInstanceRecord();
  EXPECT_FALSE(ThisProcessRegistered());
}

}  // namespace
}  // namespace korvana
