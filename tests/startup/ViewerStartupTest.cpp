// The Viewer's start as a user meets it: one instance per login session (its runtime folder), a second
// start in that session brings the first forward and ends with 0, and a killed first instance never
// blocks the next start.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <csignal>

#include "tests/support/E2E.h"

using korvana::test::E2ESession;
using korvana::test::WaitUntil;

namespace {

bool windowHidden(E2ESession& s, const QString& id) {
  return s.run("xprop", {"-id", id, "_NET_WM_STATE"}).contains("_NET_WM_STATE_HIDDEN");
}


}  // namespace

TEST(ViewerStartup, SecondStartRaisesFirstAndEndsWithZero) {
  E2ESession s;
  ASSERT_TRUE(s.ok()) << "no X display";
  QProcess* first = s.start("Viewer.exe");
  const QString id = s.waitForWindow("Korvana Viewer");
  ASSERT_FALSE(id.isEmpty());
  EXPECT_TRUE(QDir(s.settingsFolder()).exists());
  EXPECT_TRUE(QDir(s.localSettingsFolder()).exists());

  s.run("xdotool", {"windowminimize", "--sync", QString::number(id.toUInt(nullptr, 16))});
  ASSERT_TRUE(WaitUntil([&] { return windowHidden(s, id); }, 5000));

  // The second start's file argument must not reach the first instance.
  QProcess* second = s.start("Viewer.exe", {s.home() + "/some picture.jpg"});
  EXPECT_EQ(E2ESession::waitForExit(second), 0);
  EXPECT_TRUE(WaitUntil([&] { return !windowHidden(s, id); }, 5000)) << "first window not restored";
  EXPECT_EQ(first->state(), QProcess::Running);

  s.closeWindow("Korvana Viewer");
  EXPECT_EQ(E2ESession::waitForExit(first), 0);
}

TEST(ViewerStartup, KilledFirstInstanceDoesNotBlockNextStart) {
  E2ESession s;
  ASSERT_TRUE(s.ok()) << "no X display";
  QProcess* first = s.start("Viewer.exe");
  ASSERT_FALSE(s.waitForWindow("Korvana Viewer").isEmpty());
  ::kill(static_cast<pid_t>(first->processId()), SIGKILL);
  first->waitForFinished(5000);

  QProcess* next = s.start("Viewer.exe");
  ASSERT_FALSE(s.waitForWindow("Korvana Viewer").isEmpty());
  QThread::msleep(300);
  EXPECT_EQ(next->state(), QProcess::Running) << "the new start did not register";

  // And it is now the one a further start finds.
  QProcess* third = s.start("Viewer.exe");
  EXPECT_EQ(E2ESession::waitForExit(third), 0);
  EXPECT_EQ(next->state(), QProcess::Running);
  s.closeWindow("Korvana Viewer");
  EXPECT_EQ(E2ESession::waitForExit(next), 0);
}

TEST(ViewerStartup, EachLoginSessionHasItsOwnInstance) {
  E2ESession s;
  ASSERT_TRUE(s.ok()) << "no X display";
  const QString firstSession = s.environment().value("XDG_RUNTIME_DIR");
  QProcess* first = s.start("Viewer.exe");
  const QString firstId = s.waitForWindow("Korvana Viewer");
  ASSERT_FALSE(firstId.isEmpty());

  // Another session of the same user (the same home): a Viewer of its own, with its own main window.
  const QString otherSession = s.newRuntimeDir();
  s.setEnv("XDG_RUNTIME_DIR", otherSession);
  QProcess* other = s.start("Viewer.exe");
  EXPECT_TRUE(WaitUntil([&] { return s.windowIds("Korvana Viewer").size() == 2; }, 15000))
      << s.windowIds("Korvana Viewer").join(' ').toStdString();
  EXPECT_EQ(first->state(), QProcess::Running);
  EXPECT_EQ(other->state(), QProcess::Running);
  s.screenshot(korvana::test::ShotPath("two-sessions-two-viewers.png"));

  // A further start in the first session leaves one Viewer there, the first, raised.
  s.run("xdotool", {"windowminimize", "--sync", QString::number(firstId.toUInt(nullptr, 16))});
  ASSERT_TRUE(WaitUntil([&] { return windowHidden(s, firstId); }, 5000));
  s.setEnv("XDG_RUNTIME_DIR", firstSession);
  QProcess* again = s.start("Viewer.exe");
  EXPECT_EQ(E2ESession::waitForExit(again), 0);
  EXPECT_TRUE(WaitUntil([&] { return !windowHidden(s, firstId); }, 5000)) << "first window not restored";
  EXPECT_EQ(s.windowIds("Korvana Viewer").size(), 2);
  EXPECT_EQ(first->state(), QProcess::Running);
  EXPECT_EQ(other->state(), QProcess::Running);

  for (const QString& id : s.windowIds("Korvana Viewer")) s.run("wmctrl", {"-i", "-c", id});
  EXPECT_EQ(E2ESession::waitForExit(first), 0);
  EXPECT_EQ(E2ESession::waitForExit(other), 0);
}
