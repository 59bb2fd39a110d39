#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>

#include "platform/registry/Registry.h"
#include "platform/sys/SpecialFolders.h"
#include "shared/windows/core/Wallpaper.h"
#include "shared/windows/tests/TestPrint.h"
#include "tests/support/TestEnv.h"

using namespace korvana;

namespace {

struct Desktop {
  bool present = false;
  QString wallpaper, tile, style;
};

Desktop ReadDesktop() {
  Desktop d;
  TRegistry reg(RootKey::HKEY_CURRENT_USER);
  if (!reg.openKeyReadOnly(kDesktopKey)) return d;
  d.present = reg.readString("Wallpaper", &d.wallpaper) == RegStatus::Ok &&
              reg.readString("TileWallpaper", &d.tile) == RegStatus::Ok &&
              reg.readString("WallpaperStyle", &d.style) == RegStatus::Ok;
  return d;
}

class WallpaperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QDir(RegistryFolder()).removeRecursively();
    QDir(LocalSettingsFolder()).removeRecursively();
    pictures = test::freshDir("pictures");
    png = pictures + "/sun set.png";
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(qRgb(200, 40, 10));
    ASSERT_TRUE(image.save(png, "PNG"));
    bmp = WallpaperBitmapPath();
  }
  QString pictures, png, bmp;
};

TEST_F(WallpaperTest, BitmapCopyLivesInTheLocalSettingsFolder) {
  EXPECT_EQ(bmp, LocalSettingsFolder() + "/Viewer.bmp");
}

TEST_F(WallpaperTest, EachPlacementWritesItsValuesAndPointsAtTheCopy) {
  struct Case {
    const char* mode;
    const char* tile;
    const char* style;
  } cases[] = {
      {"Centered", "0", "0"}, {"Tiled", "1", "0"}, {"Stretched", "0", "2"}, {"Fitted", "0", "6"}, {"Filled", "0", "10"},
  };
  for (const Case& c : cases) {
    QFile::remove(bmp);
    ASSERT_EQ(ApplyWallpaperMode(c.mode, png, bmp), TWallpaperResult::Applied) << c.mode;
    const Desktop d = ReadDesktop();
    ASSERT_TRUE(d.present) << c.mode;
    EXPECT_EQ(d.wallpaper, bmp) << c.mode;  // the copy, never the picture itself
    EXPECT_EQ(d.tile, c.tile) << c.mode;
    EXPECT_EQ(d.style, c.style) << c.mode;
    const QImage copy(bmp, "BMP");
    ASSERT_FALSE(copy.isNull()) << c.mode;
    EXPECT_EQ(copy.size(), QSize(8, 6));
    EXPECT_EQ(copy.pixel(3, 3), qRgb(200, 40, 10));
  }
}

TEST_F(WallpaperTest, SmartAndClearMakeNoCopy) {
  // Smart without a copy writes nothing.
  EXPECT_EQ(ApplyWallpaperMode("Smart with Centered", png, bmp), TWallpaperResult::NothingWritten);
  EXPECT_FALSE(ReadDesktop().present);
  EXPECT_FALSE(QFile::exists(bmp));
  // With a copy from before, Smart points at it as centred.
  ASSERT_TRUE(SaveWallpaperBitmap(png, bmp));
  EXPECT_EQ(ApplyWallpaperMode("Smart with Centered", "/nowhere.png", bmp), TWallpaperResult::Applied);
  Desktop d = ReadDesktop();
  EXPECT_EQ(d.wallpaper, bmp);
  EXPECT_EQ(d.tile, "0");
  EXPECT_EQ(d.style, "0");
  // Clear writes an empty path with style 2.
  EXPECT_EQ(ApplyWallpaperMode("Clear Wallpaper", png, bmp), TWallpaperResult::Applied);
  d = ReadDesktop();
  EXPECT_TRUE(d.present);
  EXPECT_EQ(d.wallpaper, "");
  EXPECT_EQ(d.tile, "0");
  EXPECT_EQ(d.style, "2");
}

TEST_F(WallpaperTest, UnknownModesWriteNothing) {
  for (const char* mode : {"", "centered", "Centered ", "Tile", "Clear"}) {
    EXPECT_EQ(ApplyWallpaperMode(mode, png, bmp), TWallpaperResult::NothingWritten) << mode;
    EXPECT_FALSE(WallpaperModeStyle(mode).has_value()) << mode;
  }
  EXPECT_FALSE(ReadDesktop().present);
  EXPECT_FALSE(QFile::exists(bmp));
}

TEST_F(WallpaperTest, FailedConversionLeavesTheOldCopyAndTheRegistryAlone) {
  ASSERT_EQ(ApplyWallpaperMode("Tiled", png, bmp), TWallpaperResult::Applied);
  const QByteArray oldCopy = test::readAll(bmp);
  const Desktop before = ReadDesktop();
  const QString broken = pictures + "/broken.jpg";
  test::writeAll(broken, "\xFF\xD8\xFF\xE0 not really a jpeg");
  for (const QString& bad : {broken, pictures + "/missing.png"}) {
    QString error;
    EXPECT_EQ(ApplyWallpaperMode("Filled", bad, bmp, &error), TWallpaperResult::ConversionFailed) << bad;
    EXPECT_FALSE(error.isEmpty());
    const Desktop after = ReadDesktop();
    EXPECT_EQ(after.style, before.style) << "the old copy became the wallpaper again";
    EXPECT_EQ(after.tile, before.tile);
    EXPECT_EQ(test::readAll(bmp), oldCopy);
  }
}

TEST_F(WallpaperTest, ValuesOfEveryStyleNumber) {
  struct Case {
    int style;
    const char* tile;
    const char* written;
  } cases[] = {{0, "1", "0"}, {1, "0", "0"}, {2, "0", "2"}, {6, "0", "6"}, {10, "0", "10"}};
  for (const Case& c : cases) {
    const TWallpaperValues v = WallpaperValues("/b.bmp", c.style);
    EXPECT_EQ(v, (TWallpaperValues{"/b.bmp", c.tile, c.written})) << c.style;
  }
}

}  // namespace
