// The Viewer's start as a user meets it: one instance per user, a second start brings the first
// forward and ends with 0, and a killed first instance never blocks the next start.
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
