// The image-information table: three fixtures give three lines of exactly 136 TAB-separated fields
// after the header, UTF-16LE with FF FE and CR LF line ends, whatever the values hold.
#include <gtest/gtest.h>

#include <QFile>

#include "platform/imaging/tests/Fixtures.h"
#include "platform/text/TextCodec.h"
#include "shared/core/SizeText.h"
#include "tests/support/TestEnv.h"
#include "viewer/metadata/core/InfoCsv.h"

using namespace korvana::imaging::test;
using namespace korvana::viewer::metadata;
using korvana::test::freshDir;
using korvana::test::readAll;
using korvana::test::writeAll;

TEST(InfoCsv, ThreeFilesGiveThreeLinesOf136Fields) {
  const QString dir = freshDir("infocsv");
  const QStringList paths = {dir + "/wide.jpg", dir + "/tagged.jpg", dir + "/broken.jpg"};
  writeAll(paths[0], EncodeJpeg(Quadrants(4000, 3000), 50));
  // Breaks inside values would break the layout.
  writeAll(paths[1], WithMetadata(EncodeJpeg(Quadrants(30, 20), 90),
                                  {"Exif.Image.ImageDescription=one\ttwo\nthree\rfour", "Exif.Image.Make=Cam",
                                   "Iptc.Application2.Keywords=a", "Iptc.Application2.Keywords=b"}));
  writeAll(paths[2], QByteArray("\xFF\xD8 not really", 13));
  const QString target = dir + "/info.txt";
  QString error;
  ASSERT_TRUE(WriteInfoCsv(target, paths, &error)) << error.toStdString();
  const QByteArray bytes = readAll(target);
  ASSERT_GE(bytes.size(), 2);
  EXPECT_EQ(uchar(bytes[0]), 0xFF);
  EXPECT_EQ(uchar(bytes[1]), 0xFE);
  const korvana::DecodedText decoded = korvana::DecodeText(bytes);
  EXPECT_EQ(decoded.encoding, korvana::TextEncoding::Utf16LE);
  ASSERT_TRUE(decoded.text.endsWith("\t\r\n"));
  const QStringList lines = decoded.text.split("\r\n");
  ASSERT_EQ(lines.size(), 5);  // header, three files, and the empty rest after the last CR LF
  EXPECT_EQ(lines[4], "");
  for (int i = 0; i < 4; ++i) {
    EXPECT_FALSE(lines[i].contains(u'\n') || lines[i].contains(u'\r')) << i;
    const QStringList fields = lines[i].split(u'\t');
    ASSERT_EQ(fields.size(), kCsvFieldCount) << "line " << i;
    EXPECT_EQ(fields.last(), "") << i;
  }
  const QStringList header = lines[0].split(u'\t');
  EXPECT_EQ(header[0], "File Name");
  EXPECT_EQ(header[9], "Image Description");
  EXPECT_EQ(header[103], "GPS Date Stamp");
  EXPECT_EQ(header[104], "Object name");
  EXPECT_EQ(header[134], "Image Type");
  const QStringList wide = lines[1].split(u'\t');
  EXPECT_EQ(wide[0], "wide.jpg");
  EXPECT_EQ(wide[1], dir + "/");
  EXPECT_EQ(wide[3], "4000");
  EXPECT_EQ(wide[4], "3000");
  EXPECT_EQ(wide[5], "12.00");
  EXPECT_EQ(wide[6], "1.33");
  EXPECT_EQ(wide[7], "8");
  EXPECT_EQ(wide[8], "3");
  EXPECT_EQ(wide[9 + 4], "0.00    ");  // EXIF row 5 as the pane shows it
  const QStringList tagged = lines[2].split(u'\t');
  EXPECT_EQ(tagged[9], "one two three four");
  EXPECT_EQ(tagged[10], "Cam");
  EXPECT_EQ(tagged[104 + 2], "a; b");
  EXPECT_EQ(tagged[2], korvana::FormatSizeText(korvana::sfAuto, 2, QFile(paths[1]).size()));
  const QStringList broken = lines[3].split(u'\t');
  EXPECT_EQ(broken[0], "broken.jpg");
  EXPECT_EQ(broken[6], "");  // no height, no ratio
}

TEST(InfoCsv, EmptyListAndUnwritableTarget) {
  const QByteArray onlyHeader = InfoCsvFile({});
  const QStringList lines = korvana::DecodeText(onlyHeader).text.split("\r\n");
  ASSERT_EQ(lines.size(), 2);
  EXPECT_EQ(lines[0].split(u'\t').size(), kCsvFieldCount);
  QString error;
  const QString dir = freshDir("infocsv-stop");
  writeAll(dir + "/a.jpg", EncodeJpeg(Quadrants(8, 8), 90));
  // A file in the way of the target's folder.
  EXPECT_FALSE(WriteInfoCsv(dir + "/a.jpg/info.txt", {}, &error));
  EXPECT_FALSE(error.isEmpty());
  // A stop from the progress callback ends the table after the files done.
  const QByteArray stopped = InfoCsvFile({dir + "/a.jpg", dir + "/a.jpg", dir + "/a.jpg"}, [](int done) { return done < 2; });
  EXPECT_EQ(korvana::DecodeText(stopped).text.count("\r\n"), 3);
}
