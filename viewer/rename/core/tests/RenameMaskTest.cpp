// Rename masks over files whose metadata the tests write with exiv2.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDate>
#include <QDir>
#include <QTemporaryDir>
#include <QTimeZone>

#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>

#include "platform/sys/FormatSettings.h"
#include "shared/core/TextFields.h"
#include "viewer/rename/core/RenameMask.h"
#include "viewer/rename/core/tests/RenameFixtures.h"

namespace korvana::viewer {
namespace {

using test::WriteFile;

struct Case {
  const char* mask;
  const char* expected;
};

void ExpectExpansions(const QString& path, std::initializer_list<Case> cases) {
  TRenameFileCache cache;
  for (const Case& c : cases)
    EXPECT_EQ(ExpandRenameMask(QString::fromUtf8(c.mask), path, 0, 1, QString(), &cache), QString::fromUtf8(c.expected))
        << c.mask;
  EXPECT_LE(cache.ReadCount(), 1);
}

TEST(RenameMask, SeventyOneTokensInMenuOrder) {
  const auto& tokens = RenameMaskTokens();
  ASSERT_EQ(tokens.size(), 71);
  EXPECT_STREQ(tokens.first().token, "#");
  EXPECT_STREQ(tokens[7].token, "<Current Date|dd mm yyyy>");
  EXPECT_STREQ(tokens[15].token, "<Image Pixel X Dimension>");
  EXPECT_STREQ(tokens[15].caption, "Pixel X Dimension");
  EXPECT_STREQ(tokens[53].token, "<GPS Latitude,Longitude>");
  EXPECT_STREQ(tokens.last().token, "<Image Type>");
  int exif = 0, iptc = 0;
  for (const auto& t : tokens) {
    exif += QLatin1String(t.menu) == QLatin1String("EXIF");
    iptc += QLatin1String(t.menu) == QLatin1String("IPTC");
  }
  EXPECT_EQ(exif, 32);
  EXPECT_EQ(iptc, 17);
}

TEST(RenameMask, CounterRules) {
  struct Row {
    const char* mask;
    const char* start;
    int digits;
    int row;
    const char* expected;
  };
  const Row rows[] = {
      {"#_Pics_2005", "1", 3, 0, "001_Pics_2005"}, {"#_Pics_2005", "1", 3, 1, "002_Pics_2005"},
      {"#", "1", 1, 2, "3"},                       {"#", "1", 2, 2, "03"},
      {"#", "998", 2, 0, "998"},                   {"#", "998", 2, 2, "1000"},
      {"##", "5", 2, 0, "0505"},                   {"a#b", "", 2, 0, "a#b"},
      {"#", "2147483647", 1, 1, "2147483648"},     {"#", "99999999999", 1, 0, "#"},
      {"#", "0", 7, 0, "0000000"},
  };
  for (const Row& r : rows)
    EXPECT_EQ(ExpandRenameMask(r.mask, "/nowhere/a.jpg", r.row, r.digits, r.start), QString::fromLatin1(r.expected))
        << r.mask << " " << r.start << " " << r.row;
}

TEST(RenameMask, NamesFoldersAndNewPaths) {
  EXPECT_EQ(ExpandRenameMask("<File Name>", "/Pics/holiday.2024.jpg", 0, 1, ""), "holiday.2024");
  EXPECT_EQ(RenameNewPath("<File Name>", "/Pics/holiday.2024.jpg", 0, 1, ""), "/Pics/holiday.2024.jpg");
  EXPECT_EQ(ExpandRenameMask("<file name>", "/Pics/a.jpg", 0, 1, ""), "<file name>");
  EXPECT_EQ(ExpandRenameMask("<File Name>", "/Pics/img.jpg_old.jpg", 0, 1, ""), "img.jpg_old");
  EXPECT_EQ(ExpandRenameMask("<File Name>", "/Pics/.jpg", 0, 1, ""), "");
  EXPECT_EQ(ExpandRenameMask("<File Name>", "/Pics/archive", 0, 1, ""), "archive");
  EXPECT_EQ(ExpandRenameMask("<Folder>", "/Pics/Rome/a.jpg", 0, 1, ""), "Rome");
  EXPECT_EQ(ExpandRenameMask("<Folder>", "/a.jpg", 0, 1, ""), "");
  EXPECT_EQ(RenameNewPath("", "/Pics/a.jpg", 0, 1, "1"), "/Pics/.jpg");
  EXPECT_EQ(RenameNewPath("x", "/Pics/noext", 0, 1, "1"), "/Pics/x");
  EXPECT_EQ(RenameExampleText("#", "/Pics/a.jpg", 2, "7"), "Example File Name: /Pics/07.jpg");
}

TEST(RenameMask, DecimalSeparatorBecomesPoint) {
  FormatSettings comma = CurrentFormatSettings();
  comma.decimalSeparator = ",";
  SetFormatSettings(comma);
  ExpandRenameMask("x", "/nowhere/a.jpg", 0, 1, "");
  EXPECT_EQ(CurrentFormatSettings().decimalSeparator, ".");
  SetFormatSettings(comma);
  RenameNewPath("", "/nowhere/a.jpg", 0, 1, "");
  EXPECT_EQ(CurrentFormatSettings().decimalSeparator, ".");
  EXPECT_EQ(FormatFixed(1.5, 2), "1.50");
}

TEST(RenameMask, TokensOfATaggedPhoto) {
  QTemporaryDir dir;
  const QString path = dir.filePath("photo.jpg");
  ASSERT_TRUE(WriteFile(path, test::TaggedPhoto()));
  ExpectExpansions(path, {
                             {"<Image Pixel X Dimension>x<Image Pixel Y Dimension>", "40x30"},
                             {"<Megapixels>", "0.00"},
                             {"<Aspect Ratio>", "1.33"},
                             {"<Bits Per Sample>/<Samples Per Pixel>", "8/3"},
                             {"<Make> <Model>", "Canon EOS 5D"},
                             {"<Orientation>", "Right side top"},
                             {"<Date & Time>", "20230517 14.22.05"},
                             {"<Copyright>", "Jo_Ann"},
                             {"<Exposure Time>", "1_250 sec"},
                             {"<FNumber>", "5.6"},
                             {"<Exposure Program>", "Aperture priority"},
                             {"<ISO Speed Ratings>", "400"},
                             {"<Date & Time Original>", "20230516 09.08.07"},
                             {"<Date & Time Digitized>", ""},
                             {"<Compressed Bits Per Pixel>", "4.0"},
                             {"<Shutter Speed Value>", "1_256 sec"},
                             {"<Aperture Value>", "4.97"},
                             {"[<Brightness Value>]", "[5.50    ]"},
                             {"[<Subject Distance>]", "[3.00    ]"},
                             {"<Metering Mode>", "Multi-segment"},
                             {"<Light Source>", "Daylight"},
                             {"<Flash>", "Flash fired, compulsory flash mode"},
                             {"<Focal Length>", "50.0 mm"},
                             {"<Color Space>", "sRGB"},
                             {"<User Comment>", "hello"},
                             {"<Artist>", "Jo"},
                             {"<XP Title>", "Hi"},
                             {"<XP Rating>", "4"},
                             {"<GPS Latitude,Longitude>", "48 8 22.8N,11 34 36.12E"},
                             {"<City>", "Rome"},
                             {"<By-line>", "Someone"},
                             {"<Keywords>", "sea"},
                             {"<Object name>", "Obj_Name"},
                             {"<Credit>", ""},
                             {"<Image Type>", ""},
                         });
}

TEST(RenameMask, LargePhotoWithShortGpsAndOtherNumbers) {
  QTemporaryDir dir;
  const QString path = dir.filePath("big.jpg");
  ASSERT_TRUE(WriteFile(path, korvana::test::WithExif(korvana::test::Jpeg(korvana::test::Solid(4000, 3000, Qt::gray), 50),
                                                      {{"Exif.Photo.ExposureTime", "2/1"},
                                                       {"Exif.Photo.FNumber", "11/1"},
                                                       {"Exif.Photo.FocalLength", "58/10"},
                                                       {"Exif.GPSInfo.GPSVersionID", "2 2 0 0"},
                                                       {"Exif.GPSInfo.GPSLatitudeRef", "N"},
                                                       {"Exif.GPSInfo.GPSLatitude", "48/1 8/1 0/1"},
                                                       {"Exif.GPSInfo.GPSLongitudeRef", "E"},
                                                       {"Exif.GPSInfo.GPSLongitude", "11/1 34/1 0/1"}})));
  ExpectExpansions(path, {{"<Megapixels>", "12.00"},
                          {"<Aspect Ratio>", "1.33"},
                          {"<Exposure Time>", "2 sec"},
                          {"<FNumber>", "11.0"},
                          {"<Focal Length>", "5.8  mm"},
                          {"<GPS Latitude,Longitude>", "48 8N,11 34E"},
                          {"<Orientation>", ""},
                          {"<Date & Time>", ""},
                          {"<Brightness Value>", ""},
                          {"<XP Rating>", ""}});
}

TEST(RenameMask, OneSecondsZeroLeavesThePositionTokenAsTyped) {
  QTemporaryDir dir;
  const QString path = dir.filePath("gps.jpg");
  ASSERT_TRUE(WriteFile(path, korvana::test::WithExif(korvana::test::Jpeg(korvana::test::Solid(8, 8, Qt::red)),
                                                      {{"Exif.GPSInfo.GPSVersionID", "2 2 0 0"},
                                                       {"Exif.GPSInfo.GPSLatitude", "48/1 8/1 0/1"},
                                                       {"Exif.GPSInfo.GPSLongitude", "11/1 34/1 5/1"}})));
  ExpectExpansions(path, {{"<GPS Latitude,Longitude>", "<GPS Latitude,Longitude>"}});
}

TEST(RenameMask, FilesWithoutMetadata) {
  QTemporaryDir dir;
  const QString png = dir.filePath("pic.png");
  QByteArray pngBytes;
  {
    QBuffer buffer(&pngBytes);
    buffer.open(QIODevice::WriteOnly);
    korvana::test::Solid(10, 20, Qt::blue).save(&buffer, "PNG");
  }
  ASSERT_TRUE(WriteFile(png, pngBytes));
  ExpectExpansions(png, {{"<Image Pixel X Dimension>x<Image Pixel Y Dimension>", "10x20"},
                         {"<Aspect Ratio>", "0.50"},
                         {"<Make>", ""},
                         {"<Exposure Time>", ""},
                         {"<GPS Latitude,Longitude>", ""},
                         {"<City>", ""}});
  const QString text = dir.filePath("notes.txt");
  ASSERT_TRUE(WriteFile(text, "just words\n"));
  ExpectExpansions(text, {{"<Image Pixel X Dimension>", "0"},
                          {"<Megapixels>", "<Megapixels>"},
                          {"<Aspect Ratio>", "<Aspect Ratio>"},
                          {"<Bits Per Sample>", "0"},
                          {"<DPI>", "0"},
                          {"<Make><Flash><Color Space><ISO Speed Ratings>", ""},
                          {"<Keywords>", ""},
                          {"<File Name>", "notes"}});
  // A missing file keeps its file dates as typed and is never read.
  TRenameFileCache cache;
  EXPECT_EQ(ExpandRenameMask("<Modified Date>", dir.filePath("gone.jpg"), 0, 1, "", &cache), "<Modified Date>");
}

TEST(RenameMask, MetadataValuesLoseSeparatorsButTheMaskKeepsThem) {
  QTemporaryDir dir;
  const QString path = dir.filePath("p.jpg");
  ASSERT_TRUE(WriteFile(path, korvana::test::WithIptc(korvana::test::Jpeg(korvana::test::Solid(8, 8, Qt::red)),
                                                      {{"Iptc.Application2.City", "../../x"},
                                                       {"Iptc.Application2.Byline", std::string("a\x01" "b\tc", 5)},
                                                       {"Iptc.Application2.ObjectName", "<City>#"}})));
  ExpectExpansions(path, {{"<City>", ".._.._x"}, {"<By-line>", "a_b_c"}, {"sub/<City>", "sub/.._.._x"}});
  // A value holding "#" or its own token is inserted once; a later token in it is expanded.
  EXPECT_EQ(ExpandRenameMask("#<Object name>", path, 0, 1, "1"), "1.._.._x#");
  EXPECT_EQ(MetadataNameText(QString("a/b") + QChar(0) + "c\x7f"), "a_b_c_");
}

TEST(RenameMask, CurrentDateForms) {
  const QDate today = QDate::currentDate();
  const QString mask = "<Current Date|dd mm yyyy>|<Current Date|yyyymmdd>|<Current Date|mm dd yyyy>";
  const QString got = ExpandRenameMask(mask, "/nowhere/a.jpg", 0, 1, "");
  if (QDate::currentDate() != today) GTEST_SKIP() << "the date changed during the test";
  EXPECT_EQ(got, today.toString("dd MM yyyy") + "|" + today.toString("yyyyMMdd") + "|" + today.toString("MM dd yyyy"));
}

// File times become local times under the rules of their own moment: summer time in July, standard
// time in January.
TEST(RenameMask, FileTimesInLocalTimeWithSummerTime) {
  const QByteArray oldTz = qgetenv("TZ");
  qputenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3");
  tzset();
  QTemporaryDir dir;
  struct Row {
    const char* name;
    qint64 utc;  // seconds since the epoch
    const char* local;
  };
  const Row rows[] = {
      {"july.jpg", 1721044800, "20240715 14.00.00"},    // 2024-07-15 12:00:00 UTC
      {"january.jpg", 1705320000, "20240115 13.00.00"}, // 2024-01-15 12:00:00 UTC
  };
  for (const Row& r : rows) {
    const QString path = dir.filePath(r.name);
    ASSERT_TRUE(WriteFile(path, "x"));
    const struct timespec times[2] = {{time_t(r.utc), 0}, {time_t(r.utc), 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
    EXPECT_EQ(ExpandRenameMask("<Modified Date>", path, 0, 1, ""), r.local) << r.name;
    EXPECT_EQ(ExpandRenameMask("<Accessed Date>", path, 0, 1, ""), r.local) << r.name;
    QDateTime creation, access, write;
    ASSERT_TRUE(GetFileTimes(path, &creation, &access, &write));
    EXPECT_EQ(write.toString("yyyyMMdd hh.mm.ss"), r.local);
    EXPECT_EQ(write.toMSecsSinceEpoch(), r.utc * 1000);
  }
  QDateTime untouched = QDateTime::fromMSecsSinceEpoch(0);
  EXPECT_FALSE(GetFileTimes(dir.filePath("missing"), &untouched, nullptr, nullptr));
  EXPECT_EQ(untouched.toMSecsSinceEpoch(), 0);
  if (oldTz.isNull())
    qunsetenv("TZ");
  else
    qputenv("TZ", oldTz);
  tzset();
}

TEST(RenameMask, SizeToken) {
  QTemporaryDir dir;
  const QString path = dir.filePath("s.bin");
  ASSERT_TRUE(WriteFile(path, QByteArray(2048, 'x')));
  const QString size = ExpandRenameMask("<Size>", path, 0, 1, "");
  EXPECT_TRUE(size.contains("KB")) << size.toStdString();
  EXPECT_TRUE(size.startsWith("2")) << size.toStdString();
}

}  // namespace
}  // namespace korvana::viewer
