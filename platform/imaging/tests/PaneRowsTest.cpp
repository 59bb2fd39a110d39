// The image-information rows (EXIF rows 1 to 95, the 31 IPTC rows) on JPEG files whose EXIF, IPTC
// and XMP are written with exiv2 directly, and the field writes that keep every other byte.
#include <gtest/gtest.h>

#include <QFile>

#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>

#include "platform/imaging/MetadataFields.h"
#include "platform/imaging/tests/Fixtures.h"
#include "tests/support/TestEnv.h"

using namespace korvana::imaging;
using namespace korvana::imaging::test;
using korvana::test::freshDir;
using korvana::test::readAll;
using korvana::test::writeAll;

namespace {

TImageInfo InfoOf(const QByteArray& bytes) {
  const QString path = freshDir("panerows") + "/photo.jpg";
  writeAll(path, bytes);
  return ReadImageInfo(path);
}

const QStringList kCamera = {
    "Exif.Image.ImageDescription=Harbour at dawn", "Exif.Image.Make=Korvana Optics", "Exif.Image.Model=K1",
    "Exif.Image.Orientation=8", "Exif.Image.XResolution=72/1", "Exif.Image.YResolution=300/1",
    "Exif.Image.ResolutionUnit=3", "Exif.Image.Software=Tester 1.0", "Exif.Image.DateTime=2021:03:04 05:06:07",
    "Exif.Image.WhitePoint=313/1000 329/1000", "Exif.Image.YCbCrCoefficients=299/1000 587/1000 114/1000",
    "Exif.Image.YCbCrPositioning=2", "Exif.Image.Copyright=(c) K", "Exif.Photo.ExposureTime=1/3",
    "Exif.Photo.FNumber=28/10", "Exif.Photo.ExposureProgram=4", "Exif.Photo.ISOSpeedRatings=200",
    "Exif.Photo.ExifVersion=48 50 51 50", "Exif.Photo.DateTimeOriginal=2021:03:04 05:06:07",
    "Exif.Photo.CompressedBitsPerPixel=4/1", "Exif.Photo.ShutterSpeedValue=-1/1", "Exif.Photo.ApertureValue=297/100",
    "Exif.Photo.BrightnessValue=-3/2", "Exif.Photo.ExposureBiasValue=-2/3", "Exif.Photo.MaxApertureValue=4/1",
    "Exif.Photo.SubjectDistance=5/2", "Exif.Photo.MeteringMode=255", "Exif.Photo.LightSource=21",
    "Exif.Photo.Flash=25", "Exif.Photo.FocalLength=35/1", "Exif.Photo.SubSecTime=42", "Exif.Photo.ColorSpace=1",
    "Exif.Photo.PixelXDimension=4000", "Exif.Photo.PixelYDimension=3000", "Exif.Photo.FocalPlaneResolutionUnit=2",
    "Exif.Photo.SensingMethod=2", "Exif.Photo.FileSource=3", "Exif.Photo.SceneType=1",
    "Exif.Photo.UserComment=charset=Unicode  Work  ", "Exif.Image.Artist=Someone",
    "Exif.Image.XPTitle=84 0 239 0 0 0", "Exif.Image.Rating=3", "Exif.GPSInfo.GPSVersionID=2 2 0 0",
    "Exif.GPSInfo.GPSLatitudeRef=S", "Exif.GPSInfo.GPSLatitude=33/1 51/1 3125/100",
    "Exif.GPSInfo.GPSLongitudeRef=E", "Exif.GPSInfo.GPSLongitude=151/1 12/1 0/1", "Exif.GPSInfo.GPSAltitudeRef=0",
    "Exif.GPSInfo.GPSAltitude=583/10", "Exif.GPSInfo.GPSTimeStamp=10/1 20/1 30/1", "Exif.GPSInfo.GPSMapDatum=WGS-84",
    "Exif.GPSInfo.GPSDateStamp=2021:03:04", "Iptc.Application2.Keywords=a", "Iptc.Application2.Keywords=b",
    "Iptc.Application2.Keywords=c", "Iptc.Application2.City=Aarhus", "Iptc.Application2.ObjectName=Cups",
    "Xmp.dc.title=Harbour"};

}  // namespace

TEST(PaneRows, LabelsInRowOrder) {
  const QStringList& labels = ExifRowLabels();
  ASSERT_EQ(labels.size(), kExifRowCount);
  const std::vector<std::pair<int, const char*>> cases = {
      {1, "Image Description"}, {12, "YCbCr Coefficients"}, {28, "Max Aperture Value"}, {50, "User Comment Code"},
      {57, "XP Rating"},        {58, "GPS Version ID"},     {66, "GPS Longitude Seconds"}, {95, "GPS Date Stamp"}};
  for (const auto& [row, label] : cases) EXPECT_EQ(labels[row - 1], label) << row;
  ASSERT_EQ(int(IptcDatasetTable().size()), kIptcRowCount);
  EXPECT_EQ(IptcDatasetTable()[2].dataset, 25);
  EXPECT_EQ(QString::fromUtf8(IptcDatasetTable()[5].label), QString::fromUtf8("Time Created (HHMMSS\u00B1HHMM)"));
  EXPECT_EQ(IptcDatasetTable()[30].dataset, 130);
}

TEST(PaneRows, TextsOfAPhotoWithEveryKindOfValue) {
  const TImageInfo info = InfoOf(WithMetadata(EncodeJpeg(Quadrants(40, 30), 90), kCamera));
  ASSERT_TRUE(info.metadataRead);
  const QStringList rows = ExifRowTexts(info);
  ASSERT_EQ(rows.size(), kExifRowCount);
  const std::vector<std::pair<int, const char*>> cases = {
      {1, "Harbour at dawn"}, {2, "Korvana Optics"}, {3, "K1"}, {4, "Left side bottom"}, {5, "72.00   "},
      {6, "300.00  "}, {7, "Centimeter"}, {8, "Tester 1.0"}, {9, "2021:03:04 05:06:07"}, {10, "0.31    "},
      {11, ""}, {12, "0.59    "}, {13, "Datum point"}, {14, ""}, {15, "(c) K"}, {16, "1/3 sec"}, {17, "2.8 "},
      {18, "Shutter priority"}, {19, "200"}, {20, "0232"}, {21, "2021:03:04 05:06:07"}, {22, ""},
      {23, "4.0     "}, {24, "2.00 sec"}, {25, "2.97"}, {26, "-1.50   "}, {27, "-0.67   "}, {28, "4.0 "},
      {29, "2.50    "}, {30, "Other"}, {31, "D65"}, {32, "(25) Onboard Flash fired"}, {33, "35.0 mm."},
      {34, "42"}, {35, ""}, {38, "sRGB"}, {39, "4000"}, {40, "3000"}, {41, ""}, {44, "Inches"},
      {46, "1 chip color area sensor"}, {47, "Digital Still Camera"}, {48, "1"}, {49, "Work"}, {50, "UNICODE"},
      {51, "Someone"}, {52, "T\u00EF"}, {53, ""}, {57, "3"}, {58, "2.2.0.0"}, {59, "S"}, {60, "33"}, {61, "51"},
      {62, "31.25"}, {63, "E"}, {64, "151"}, {65, "12"}, {66, "0"}, {67, "0"}, {68, "58.3 m."}, {69, "10"},
      {70, "20"}, {71, "30"}, {72, ""}, {75, "0"}, {82, "WGS-84"}, {83, ""}, {95, "2021:03:04"}};
  for (const auto& [row, text] : cases) EXPECT_EQ(rows[row - 1], QString::fromUtf8(text)) << "row " << row;
  const QStringList iptc = IptcRowTexts(info);
  ASSERT_EQ(iptc.size(), kIptcRowCount);
  EXPECT_EQ(iptc[0], "Cups");
  EXPECT_EQ(iptc[2], "a; b; c");
  EXPECT_EQ(iptc[8], "Aarhus");
  EXPECT_EQ(iptc[30], "");
  EXPECT_TRUE(QString::fromUtf8(info.metadata.xmpPacket).contains("Harbour"));
}

TEST(PaneRows, SingleValueCases) {
  struct Case {
    QStringList entries;
    int row;
    const char* text;
  };
  const std::vector<Case> cases = {
      // Exposure texts: thirds, tenths, halves, whole seconds.
      {{"Exif.Photo.ExposureTime=3333/10000"}, 16, "1/3 sec"},
      {{"Exif.Photo.ExposureTime=3/10"}, 16, "3/10 sec"},
      {{"Exif.Photo.ExposureTime=1/2"}, 16, "1/2 sec"},
      {{"Exif.Photo.ExposureTime=2/1"}, 16, "2 sec"},
      // A long exposure's APEX value: 2^|x| seconds, and -1 (two seconds) is a value, not "absent".
      {{"Exif.Photo.ShutterSpeedValue=-2/1"}, 24, "4.00 sec"},
      {{"Exif.Photo.ShutterSpeedValue=797/100"}, 24, "1/251 sec"},
      {{"Exif.Photo.ShutterSpeedValue=0/1"}, 24, "1/1 sec"},
      // Codes outside the tables leave the row empty.
      {{"Exif.Image.Orientation=9"}, 4, ""},
      {{"Exif.Photo.Flash=16"}, 32, ""},
      {{"Exif.Photo.ColorSpace=65535"}, 38, "Uncalibrated"},
      {{"Exif.Photo.ISOSpeedRatings=0"}, 19, ""},
      {{"Exif.Photo.MaxApertureValue=1/1"}, 28, ""},  // 2 x log2(1) = 0
      {{"Exif.Photo.MaxApertureValue=3/1"}, 28, "4.0 "},  // 2 x log2(3) = 3.17, rounded up
      // A comment without a character code shows nothing, its code "Undefined".
      {{"Exif.Photo.UserComment=plain words"}, 49, ""},
      {{"Exif.Photo.UserComment=plain words"}, 50, "Undefined"},
      {{"Exif.Photo.UserComment=charset=Ascii  Later"}, 50, "ASCII"},
      // GPS numbers need the version.
      {{"Exif.GPSInfo.GPSLatitude=48/1 30/1 0/1"}, 60, ""},
      {{"Exif.GPSInfo.GPSLatitudeRef=N "}, 59, "N"},
      {{"Exif.GPSInfo.GPSVersionID=2 2 0 0", "Exif.GPSInfo.GPSLatitude=48/1 30/1 0/1"}, 60, "48"},
      {{"Exif.GPSInfo.GPSVersionID=2 2 0 0"}, 68, "0 m."},
  };
  for (const Case& c : cases) {
    const QStringList rows = ExifRowTexts(InfoOf(WithMetadata(EncodeJpeg(Quadrants(8, 8), 90), c.entries)));
    EXPECT_EQ(rows[c.row - 1], QString::fromUtf8(c.text)) << c.entries.join(", ").toStdString() << " row " << c.row;
  }
}

TEST(PaneRows, NothingAvailable) {
  // Without EXIF every row is empty but the two resolutions and the comment code.
  const QStringList rows = ExifRowTexts(InfoOf(EncodeJpeg(Quadrants(8, 8), 90)));
  for (int row = 1; row <= kExifRowCount; ++row) {
    const QString expected = row == 5 || row == 6 ? "0.00    " : row == 50 ? "Undefined" : "";
    EXPECT_EQ(rows[row - 1], expected) << row;
  }
  const QStringList missing = ExifRowTexts(ReadImageInfo("/nonexistent/photo.jpg"));
  EXPECT_EQ(missing.size(), kExifRowCount);
  EXPECT_EQ(missing[0], "");
}

TEST(SplitSemicolonList, Pieces) {
  const std::vector<std::pair<const char*, QStringList>> cases = {
      {"a;;b", {"a", "", "b"}}, {"a; b;", {"a", "b"}}, {"", {}}, {"a; b ;; c", {"a", "b", "", "c"}},
      {" one ", {"one"}},       {";", {""}},           {"x; ", {"x", ""}}};
  for (const auto& [text, pieces] : cases) EXPECT_EQ(SplitSemicolonList(text), pieces) << text;
}
