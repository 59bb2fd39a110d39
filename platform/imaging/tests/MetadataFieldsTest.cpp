// Field texts of the metadata rules and the shared number texts, on JPEG files whose EXIF and IPTC
// are written with exiv2 directly.
#include <gtest/gtest.h>

#include <QFile>

#include <sys/stat.h>

#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>

#include "platform/imaging/MetadataFields.h"
#include "platform/imaging/tests/Fixtures.h"
#include "tests/support/TestEnv.h"

using namespace korvana::imaging;
using namespace korvana::imaging::test;
using korvana::test::freshDir;
using korvana::test::writeAll;

namespace {

QByteArray WithIptc(const QByteArray& jpeg, const std::vector<std::pair<std::string, std::string>>& entries) {
  QStringList list;
  for (const auto& [key, value] : entries) list << QString::fromStdString(key + "=" + value);
  return WithMetadata(jpeg, list);
}

TImageInfo InfoOfFile(const QString& name, const QByteArray& bytes) {
  const QString path = freshDir("fields") + "/" + name;
  writeAll(path, bytes);
  return ReadImageInfo(path);
}

}  // namespace

TEST(MetadataFields, SeventyTwoNamesInListOrder) {
  const QStringList& names = MetadataRuleFieldNames();
  ASSERT_EQ(names.size(), 72);
  EXPECT_EQ(names.first(), "Pixel X Dimension");
  EXPECT_EQ(names[39], "XP Rating");
  EXPECT_EQ(names[48], "Object name");
  EXPECT_EQ(names.last(), "Other Info");
  EXPECT_EQ(IptcDatasetOfField("City"), 90);
  EXPECT_EQ(IptcDatasetOfField("By-line"), 80);
  EXPECT_EQ(IptcDatasetOfField("Make"), 0);
}

TEST(MetadataFields, TextsOfAPhoto) {
  QByteArray jpeg = WithExif(EncodeJpeg(Quadrants(40, 30), 90),
                             {"Exif.Image.Make=Canon", "Exif.Image.Model=EOS 5D", "Exif.Image.Orientation=6",
                              "Exif.Image.DateTime=2019:07:14 15:32:10", "Exif.Photo.FNumber=8/1",
                              "Exif.Photo.ExposureTime=1/250", "Exif.Photo.FocalLength=50/1",
                              "Exif.Photo.BrightnessValue=3/2", "Exif.Photo.ISOSpeedRatings=400",
                              "Exif.Photo.ExposureProgram=3", "Exif.Photo.MeteringMode=5", "Exif.Photo.Flash=9",
                              "Exif.Photo.ColorSpace=65535", "Exif.Photo.ShutterSpeedValue=797/100",
                              "Exif.Photo.ApertureValue=6/1", "Exif.Image.Rating=4",
                              "Exif.Photo.UserComment=charset=Unicode  Work  ",
                              "Exif.GPSInfo.GPSVersionID=2 2 0 0", "Exif.GPSInfo.GPSLatitudeRef=N ",
                              "Exif.GPSInfo.GPSLatitude=48/1 51/1 2950/100"});
  jpeg = WithIptc(jpeg, {{"Iptc.Application2.City", "Paris"},
                         {"Iptc.Application2.Byline", "Someone"},
                         {"Iptc.Application2.Keywords", "first"},
                         {"Iptc.Application2.Keywords", "second"}});
  const TImageInfo info = InfoOfFile("photo.jpg", jpeg);
  ASSERT_TRUE(info.paramsRead);
  ASSERT_TRUE(info.metadataRead);
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"Pixel X Dimension", "40"},
      {"Pixel Y Dimension", "30"},
      {"Megapixels", "0.00"},
      {"Aspect Ratio", "1.33"},
      {"Make", "Canon"},
      {"Model", "EOS 5D"},
      {"Orientation", "Right side top"},
      {"Date & Time", "20190714 15.32.10"},
      {"Exposure Time", "1/250 sec"},
      {"FNumber", "8.0"},
      {"Exposure Program", "Aperture priority"},
      {"ISO Speed Ratings", "400"},
      {"Shutter Speed Value", "1/251 sec"},
      {"Aperture Value", "6"},
      {"Brightness Value", "1.50    "},
      {"Subject Distance", "-1.00   "},
      {"Metering Mode", "Multi-segment"},
      {"Flash", "Flash fired, compulsory flash mode"},
      {"Focal Length", "50.0 mm"},
      {"Color Space", "Uncalibrated"},
      {"User Comment", "Work"},
      {"XP Rating", "4"},
      {"GPS Latitude Ref", "N"},
      {"GPS Latitude Degrees", "48"},
      {"GPS Latitude Minutes", "51"},
      {"GPS Latitude Seconds", "29.5"},
      {"GPS Longitude Degrees", "0"},
      {"City", "Paris"},
      {"By-line", "Someone"},
      {"Keywords", "first"},
      {"Light Source", ""},
      {"Artist", ""},
      {"Copyright", ""},
  };
  for (const auto& [field, text] : cases)
    EXPECT_EQ(MetadataRuleFieldText(field, info), QString::fromUtf8(text)) << field;
}

TEST(MetadataFields, AbsentValuesAndUnreadableFiles) {
  const TImageInfo plain = InfoOfFile("plain.jpg", EncodeJpeg(Quadrants(16, 8), 90));
  EXPECT_EQ(MetadataRuleFieldText("XP Rating", plain), "-1");
  EXPECT_EQ(MetadataRuleFieldText("FNumber", plain), "-1.0");
  EXPECT_EQ(MetadataRuleFieldText("Make", plain), "");
  EXPECT_EQ(MetadataRuleFieldText("Focal Length", plain), "-1.0 mm");
  EXPECT_EQ(MetadataRuleFieldText("GPS Latitude Degrees", plain), "");  // no GPS version
  EXPECT_EQ(MetadataRuleFieldText("User Comment", plain), "");
  EXPECT_EQ(MetadataRuleFieldText("Nonexistent", plain), "");

  const TImageInfo broken = InfoOfFile("broken.jpg", QByteArray("\xFF\xD8\xFF\xE1garbage", 12));
  EXPECT_EQ(MetadataRuleFieldText("Megapixels", broken), "<Megapixels>");
  EXPECT_EQ(MetadataRuleFieldText("Aspect Ratio", broken), "<Aspect Ratio>");
  EXPECT_EQ(MetadataRuleFieldText("XP Rating", broken), "-1");
  // A FIFO under an image name is never opened (the read would block).
  const QString fifo = freshDir("fields-fifo") + "/pipe.jpg";
  ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  EXPECT_FALSE(ReadImageInfo(fifo).paramsRead);
  const TImageInfo missing = ReadImageInfo("/nonexistent/file.jpg");
  EXPECT_FALSE(missing.paramsRead);
  EXPECT_FALSE(missing.metadataRead);
}

TEST(NumberTexts, ExposureAndShutter) {
  const std::vector<std::pair<double, const char*>> exposure = {
      {0, "0"}, {2.5, "2.5"}, {30, "30"}, {0.004, "1/250"}, {0.0166, "1/60"}, {0.3, "3/10"},
      {0.5, "1/2"}, {0.1, "1/10"}, {0.8, "8/10"}, {0.0001, "1/10000"}, {-0.5, "1/-2"}};
  for (const auto& [x, text] : exposure) EXPECT_EQ(ExposureTimeText(x), text) << x;
  EXPECT_EQ(ShutterSpeedText(7.97), "1/251");
  EXPECT_EQ(ShutterSpeedText(0), "1/1");
  EXPECT_EQ(ShutterSpeedText(-2), "4.00");  // 2^2 seconds
  EXPECT_EQ(ShutterSpeedText(-1), "2.00");
  EXPECT_EQ(ShutterSpeedText(1), "1/2");
}

TEST(NumberTexts, GeneralAndPadded) {
  const std::vector<std::pair<double, const char*>> general = {
      {0, "0"}, {1, "1"}, {2.8, "2.8"}, {0.00001, "0.00001"}, {0.000001, "1E-6"},
      {123456.789, "123456.789"}, {1.0 / 3, "0.333333333333333"}, {-4.25, "-4.25"}, {1e20, "1E20"}};
  for (const auto& [x, text] : general) EXPECT_EQ(GeneralNumberText(x), text) << x;
  EXPECT_EQ(PaddedNumberText(72, 2, 8), "72.00   ");
  EXPECT_EQ(PaddedNumberText(5.6, 1, 4), "5.6 ");
  EXPECT_EQ(PaddedNumberText(123456.5, 2, 8), "123456.50");
  EXPECT_EQ(TrimControls(QString::fromUtf8("\t x y \n\x01")), "x y");
}
