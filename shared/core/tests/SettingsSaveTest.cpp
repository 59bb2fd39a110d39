#include <gtest/gtest.h>

#include "shared/core/tests/QtPrint.h"

#include <QFile>

#include "shared/core/SettingsSave.h"
#include "tests/support/TestEnv.h"

namespace korvana {
namespace {

TEST(SettingsSave, ReadOnlyMeansTheOwnerMayNotWrite) {
  const QString dir = test::freshDir("settings-save");
  const QString path = dir + "/Viewer.ini";
  EXPECT_TRUE(MayReplaceFile(path));  // missing
  test::writeAll(path, "[ViewerOptions]\r\n");
  EXPECT_TRUE(MayReplaceFile(path));
  ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
  EXPECT_FALSE(MayReplaceFile(path));  // for root as well
  ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
  EXPECT_TRUE(MayReplaceFile(path));
}

TEST(SettingsSave, EachFileIsReportedOnce) {
  const QString dir = test::freshDir("settings-once");
  EXPECT_TRUE(FirstSaveFailure(dir + "/a.ini"));
  EXPECT_FALSE(FirstSaveFailure(dir + "/a.ini"));
  EXPECT_FALSE(FirstSaveFailure(dir + "/./a.ini"));
  EXPECT_TRUE(FirstSaveFailure(dir + "/b.ini"));
  EXPECT_EQ(SaveFailedText("/home/u/Viewer.ini"), "\n\rSorry, failed to save settings to /home/u/Viewer.ini");
}

}  // namespace
}  // namespace korvana
