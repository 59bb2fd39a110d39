// Tavisk as a user meets it: a start under a window manager, each program's page on screen, a close
// that keeps the window's lists in a UTF-16LE "Tavisk.ini", and a second start that only raises the first.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QImage>

#include "tests/support/E2E.h"
#include "tests/support/TestEnv.h"

using korvana::test::E2ESession;
using korvana::test::ShotPath;
using korvana::test::WaitUntil;

TEST(TaviskE2E, StartShowsEveryPageAndExitKeepsTheSettingsInUtf16) {
  E2ESession s;
  ASSERT_TRUE(s.ok());
  QProcess* tavisk = s.start("Tavisk.exe");
  const QString id = s.waitForWindow("Korvana Tavisk", 30000);
  ASSERT_FALSE(id.isEmpty());

  // Every page once, as Ctrl+Tab steps through them.
  for (int page = 0; page < 5; ++page) {
    const QString shot = ShotPath(QString("tavisk-page-%1.png").arg(page));
    ASSERT_TRUE(s.screenshot(shot));
    EXPECT_FALSE(QImage(shot).isNull());
    s.run("xdotool", {"windowactivate", "--sync", id, "key", "ctrl+Tab"});
  }

  // A second start raises the first and ends at once.
  QProcess* second = s.start("Tavisk.exe");
  EXPECT_EQ(E2ESession::waitForExit(second, 15000), 0);
  EXPECT_EQ(tavisk->state(), QProcess::Running);

  s.closeWindow("Korvana Tavisk");
  EXPECT_EQ(E2ESession::waitForExit(tavisk, 15000), 0);
  const QByteArray ini = korvana::test::readAll(s.settingsFolder() + "/Tavisk.ini");
  ASSERT_GE(ini.size(), 2);
  EXPECT_EQ(ini.left(2), QByteArray("\xFF\xFE"));
  // Tavisk makes no folder of its own at start: only the storage's save made the settings folder.
  EXPECT_FALSE(QFileInfo::exists(s.settingsFolder() + "/Profiles"));
}
