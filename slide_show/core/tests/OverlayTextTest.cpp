#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/sys/FormatSettings.h"
#include "slide_show/core/OverlayText.h"
#include "tests/support/TestExif.h"
#include "tests/support/TestPictures.h"

using namespace korvana::carovex;

TEST(OverlayText, FileAndExifFields) {
  korvana::SetDecimalSeparator(".");
  QTemporaryDir dir;
  const QString path = dir.filePath("Pic001.jpg");
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(korvana::test::WithExif(korvana::test::Jpeg(korvana::test::Quadrants(64, 32)),
                                    {{"Exif.Image.Make", "Acme"},
                                     {"Exif.Image.Model", "Cam 1"},
                                     {"Exif.Photo.ExposureTime", "1/250"},
                                     {"Exif.Photo.FNumber", "28/10"},
                                     {"Exif.Photo.ISOSpeedRatings", "200"},
                                     {"Exif.Photo.DateTimeOriginal", "2021:07:04 12:34:56"},
                                     {"Exif.Photo.FocalLength", "50/1"},
                                     {"Exif.Image.Orientation", "1"}}));
  }
  const OverlayFileData data = ReadOverlayFileData(path);
  ASSERT_TRUE(data.read);
  const QString text = ExpandOverlayMask(
      "<File Name><Extension> <Make> <Model> <Exposure Time> f/<FNumber> ISO <ISO Speed Ratings> "
      "<Date & Time Original> <Focal Length>|<Orientation>|<Image Pixel X Dimension>x<Image Pixel Y Dimension>"
      " <Position> <file name> <Nope>",
      path, "3 / 9", data);
  EXPECT_EQ(text, "Pic001.jpg Acme Cam 1 1/250 sec f/2.8 ISO 200 20210704 12.34.56 50.0 mm|Top left side|64x32"
                  " 3 / 9 <file name> <Nope>");
  // Absent EXIF texts are empty; a missing file leaves the file dates in place and has no size.
  EXPECT_EQ(ExpandOverlayMask("[<Artist>][<Size>]<Modified Date>", "/nowhere/x.jpg", "", {}),
            "[][]<Modified Date>");
}

TEST(OverlayText, EveryMenuPlaceholderIsExpandedForACameraPhoto) {
  const QString photo = "/usr/share/wallpapers/FallenLeaf/contents/images/2560x1600.jpg";
  if (!QFile::exists(photo)) GTEST_SKIP() << "plasma-workspace-wallpapers not installed";
  korvana::SetDecimalSeparator(".");
  ASSERT_EQ(OverlayPlaceholders().size(), 73);
  const OverlayFileData data = ReadOverlayFileData(photo);
  ASSERT_TRUE(data.read);
  QString mask;
  for (const OverlayPlaceholder& p : OverlayPlaceholders()) mask += QString::fromLatin1(p.placeholder) + "|";
  const QString text = ExpandOverlayMask(mask, photo, "1 / 1", data);
  for (const OverlayPlaceholder& p : OverlayPlaceholders())
    EXPECT_FALSE(text.contains(QString::fromLatin1(p.placeholder))) << p.placeholder;
  EXPECT_TRUE(text.startsWith("2560x1600|images|")) << text.toStdString();
  EXPECT_TRUE(text.contains("|1/4000 sec|2.0|")) << text.toStdString();
  EXPECT_TRUE(text.contains("|Canon|Canon EOS 70D|")) << text.toStdString();
  EXPECT_TRUE(text.contains("|2560|1600|4.10|1.60|")) << text.toStdString();
}
