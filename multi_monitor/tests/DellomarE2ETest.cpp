// Dellomar as a user starts it: image paths on the command line reach the list through the hand-off
// file, a second start only raises the first, and the exit keeps "Dellomar.ini".
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "tests/support/E2E.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestPictures.h"

using korvana::test::E2ESession;
using korvana::test::WaitUntil;

TEST(DellomarE2E, CommandLineImagesAreListedAndASecondStartOnlyRaisesTheFirst) {
  E2ESession s;
  ASSERT_TRUE(s.ok());
  const QString folder = s.home() + "/pictures";
  QDir().mkpath(folder);
  korvana::test::writeAll(folder + "/a.jpg", korvana::test::Jpeg(korvana::test::Solid(320, 200, Qt::red)));
  korvana::test::writeAll(folder + "/b.png", korvana::test::Jpeg(korvana::test::Solid(320, 200, Qt::blue)));
  korvana::test::writeAll(folder + "/notes.txt", "text");

  QProcess* dellomar = s.start("Dellomar.exe", {"a.jpg", "b.png", "notes.txt"}, folder);
  ASSERT_FALSE(s.waitForWindow("Korvana Dellomar - 0 / 2", 30000).isEmpty());
  EXPECT_FALSE(QFileInfo::exists(s.settingsFolder() + "/DellomarFiles.txt"));

  QProcess* second = s.start("Dellomar.exe", {"a.jpg"}, folder);
  EXPECT_EQ(E2ESession::waitForExit(second, 15000), 0);
  EXPECT_TRUE(s.windowExists("Korvana Dellomar - 0 / 2"));
  ASSERT_TRUE(s.screenshot(korvana::test::ShotPath("dellomar-main.png")));

  s.closeWindow("Korvana Dellomar");
  EXPECT_EQ(E2ESession::waitForExit(dellomar, 15000), 0);
  const QString ini = QString::fromUtf8(korvana::test::readAll(s.settingsFolder() + "/Dellomar.ini"));
  EXPECT_TRUE(ini.startsWith("[Dellomar Options]"));
  EXPECT_TRUE(ini.contains("Form1Width="));
  EXPECT_TRUE(ini.contains("OpenWithProgram9_Enabled=FALSE"));
}
