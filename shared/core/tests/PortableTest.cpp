#include <gtest/gtest.h>

#include "shared/core/tests/QtPrint.h"

#include <QFileInfo>

#include "shared/core/Portable.h"
#include "tests/support/TestEnv.h"

namespace korvana {
namespace {

TEST(PortableMarker, ExactBytesWrittenOnlyWhenMissing) {
  const QString dir = test::freshDir(QStringLiteral("portable"));
  EXPECT_EQ(PortableMarkerPath(dir), dir + QStringLiteral("/Portable.txt"));
  EXPECT_EQ(PortableMarkerPath(dir + QStringLiteral("/")), dir + QStringLiteral("/Portable.txt"));
  EXPECT_FALSE(PortableMarkerExists(dir));

  ASSERT_TRUE(EnsurePortableMarker(dir));
  EXPECT_TRUE(PortableMarkerExists(dir));
  EXPECT_EQ(test::readAll(dir + QStringLiteral("/Portable.txt")), QByteArray("Started as portable\r\n"));
  EXPECT_EQ(PortableMarkerBytes(), QByteArray("Started as portable\r\n"));

  // An existing marker is left as it is.
  test::writeAll(dir + QStringLiteral("/Portable.txt"), "older text");
  ASSERT_TRUE(EnsurePortableMarker(dir));
  EXPECT_EQ(test::readAll(dir + QStringLiteral("/Portable.txt")), QByteArray("older text"));

  EXPECT_TRUE(RemovePortableMarker(dir));
  EXPECT_FALSE(PortableMarkerExists(dir));
  EXPECT_TRUE(RemovePortableMarker(dir));
}

TEST(PortableMarker, FolderThatCannotHoldFilesFails) {
  // The "folder of the executables" is a plain file here, so nothing can be written below it.
  const QString dir = test::freshDir(QStringLiteral("portable-bad"));
  const QString notAFolder = dir + QStringLiteral("/file");
  test::writeAll(notAFolder, "x");
  QString error;
  EXPECT_FALSE(EnsurePortableMarker(notAFolder, &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_FALSE(PortableMarkerExists(notAFolder));
  EXPECT_EQ(test::readAll(notAFolder), QByteArray("x"));
}

}  // namespace
}  // namespace korvana
