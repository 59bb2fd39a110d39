// What the pane's and the batch writer's grids write: edits read back with exiv2, untouched rows
// keep their fields, a bad cell is named and writes nothing.
#include <gtest/gtest.h>

#include <QFile>

#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>

#include "platform/imaging/Imaging.h"
#include "platform/imaging/MetadataFields.h"
#include "platform/imaging/tests/Fixtures.h"
#include "tests/support/TestEnv.h"
#include "viewer/metadata/core/GeoTag.h"
#include "viewer/metadata/core/PaneWrite.h"

using namespace korvana::imaging;
using namespace korvana::imaging::test;
using namespace korvana::viewer::metadata;
using korvana::test::freshDir;
using korvana::test::readAll;
using korvana::test::writeAll;

namespace {

QString Photo(const QString& name, const QStringList& entries) {
  const QString path = freshDir("panewrite-" + name) + "/" + name + ".jpg";
  writeAll(path, WithMetadata(EncodeJpeg(Quadrants(24, 16), 90), entries));
  return path;
}

Exiv2::Image::AutoPtr Open(const QString& path) {
  Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(path.toStdString());
  image->readMetadata();
  return image;
}

std::string Exif(const QString& path, const char* key) {
  Exiv2::Image::AutoPtr image = Open(path);
  const auto it = image->exifData().findKey(Exiv2::ExifKey(key));
  return it == image->exifData().end() ? "<none>" : it->toString();
}

std::string Printed(const QString& path, const char* key) {
  Exiv2::Image::AutoPtr image = Open(path);
  const auto it = image->exifData().findKey(Exiv2::ExifKey(key));
  return it == image->exifData().end() ? "<none>" : it->print(&image->exifData());
}

std::vector<std::string> Iptc(const QString& path, const char* key) {
  std::vector<std::string> out;
  Exiv2::Image::AutoPtr image = Open(path);
  for (const Exiv2::Iptcdatum& d : image->iptcData())
    if (d.key() == key) out.push_back(d.toString());
  return out;
}

QStringList Rows(const QString& path) { return ExifRowTexts(ReadImageInfo(path)); }

}  // namespace

TEST(PaneExifWrite, EditedRowsReadBackAndOthersStay) {
  // A comment without a character code is hidden (row 49 shows nothing); the rating is 4.
  const QString path = Photo("edit", {"Exif.Image.ImageDescription=old", "Exif.Image.Artist=Ann",
                                      "Exif.Photo.UserComment=hidden words", "Exif.Image.Rating=4"});
  QStringList rows = Rows(path);
  ASSERT_EQ(rows[48], "");
  rows[0] = "New description";
  rows[51] = QString::fromUtf8("T\u00EFtle");
  rows[14] = "(c) 2026";
  rows[50] = "";  // Artist emptied
  const GridWrite w = PaneExifWrite(rows, {1, 15, 51, 52});
  ASSERT_TRUE(w.ok()) << w.CellText().toStdString();
  QString error;
  ASSERT_TRUE(WriteJpegFields(path, w.write, &error)) << error.toStdString();
  EXPECT_EQ(Exif(path, "Exif.Image.ImageDescription"), "New description");
  EXPECT_EQ(Exif(path, "Exif.Image.Copyright"), "(c) 2026");
  EXPECT_EQ(Exif(path, "Exif.Image.Artist"), "<none>");
  EXPECT_EQ(Printed(path, "Exif.Image.XPTitle"), "T\u00EFtle");
  // Rows that were not edited are not written, whatever the grid shows for them.
  EXPECT_EQ(Printed(path, "Exif.Photo.UserComment"), "hidden words");
  EXPECT_EQ(Exif(path, "Exif.Image.Rating"), "4");
  const QStringList after = Rows(path);
  EXPECT_EQ(after[0], "New description");
  EXPECT_EQ(after[51], QString::fromUtf8("T\u00EFtle"));
  EXPECT_EQ(after[56], "4");
}

TEST(PaneExifWrite, LabelAndRatingRowsWriteTheConvention) {
  const QString path = Photo("label", {"Exif.Image.Make=K"});
  QStringList rows = Rows(path);
  rows[48] = "Work";
  rows[56] = "5";
  const GridWrite w = PaneExifWrite(rows, {49, 57});
  ASSERT_TRUE(w.ok());
  ASSERT_TRUE(WriteJpegFields(path, w.write));
  const RatingAndColorLabel r = ReadRatingAndColorLabel(path);
  EXPECT_EQ(r.rating, 5);
  EXPECT_EQ(r.colorLabel, "Work");
  EXPECT_EQ(Exif(path, "Exif.Image.Make"), "K");
}

TEST(PaneExifWrite, GpsFromThePickerReadsBack) {
  const QString path = Photo("gps", {"Exif.Image.Make=K"});
  const GeoResult geo = ApplyLatLong("48.5", "-10.015625");
  ASSERT_TRUE(geo.ok());
  QStringList rows = Rows(path);
  const QStringList gps = geo.texts.Rows();
  for (int k = 0; k < 9; ++k) rows[57 + k] = gps[k];
  const GridWrite w = PaneExifWrite(rows, {58, 59, 60, 61, 62, 63, 64, 65, 66});
  ASSERT_TRUE(w.ok()) << w.CellText().toStdString();
  ASSERT_TRUE(WriteJpegFields(path, w.write));
  EXPECT_EQ(Exif(path, "Exif.GPSInfo.GPSVersionID"), "2 2 0 0");
  EXPECT_EQ(Exif(path, "Exif.GPSInfo.GPSLatitudeRef"), "N");
  EXPECT_EQ(Exif(path, "Exif.GPSInfo.GPSLatitude"), "48/1 30/1 0/1");
  EXPECT_EQ(Exif(path, "Exif.GPSInfo.GPSLongitudeRef"), "W");
  EXPECT_EQ(Exif(path, "Exif.GPSInfo.GPSLongitude"), "10/1 0/1 5625/100");
  const QStringList after = Rows(path);
  EXPECT_EQ(after.mid(57, 9), gps);
}

TEST(PaneExifWrite, BadCellsAreNamedAndNothingIsWritten) {
  struct Case {
    int row;
    const char* text;
    int badRow;
  };
  const std::vector<Case> cases = {
      {57, "x", 57},       // rating not a whole number
      {57, "2.5", 57},
      {62, "", 62},        // GPS group complete, seconds empty
      {60, "north", 60},   // degrees not a number
      {65, "-3", 65},      // negative minutes
      {58, "2.2", 58},     // version of two numbers
  };
  for (const Case& c : cases) {
    const QString path = Photo("bad", {"Exif.Image.ImageDescription=kept"});
    const QByteArray before = readAll(path);
    QStringList rows = Rows(path);
    const QStringList gps = ApplyLatLong("10", "20").texts.Rows();
    for (int k = 0; k < 9; ++k) rows[57 + k] = gps[k];
    rows[0] = "changed";
    rows[56] = "3";
    rows[c.row - 1] = c.text;
    const GridWrite w = PaneExifWrite(rows, {1, 57, 58, 59, 60, 61, 62, 63, 64, 65, 66});
    EXPECT_EQ(w.badRow, c.badRow) << c.row << " " << c.text;
    EXPECT_EQ(w.badLabel, ExifRowLabels()[c.badRow - 1]);
    EXPECT_TRUE(w.CellText().contains(w.badLabel));
    EXPECT_TRUE(w.write.exif.empty());  // nothing to write, so the file stays as it was
    EXPECT_EQ(readAll(path), before);
  }
  // An incomplete GPS group is simply not written.
  QStringList rows = Rows(Photo("partial", {}));
  rows[57] = "2.2.0.0";
  rows[58] = "N";
  const GridWrite partial = PaneExifWrite(rows, {58, 59});
  EXPECT_TRUE(partial.ok());
  EXPECT_TRUE(partial.write.exif.empty());
}

TEST(PaneIptcWrite, ReplacesOnlyTheRowsDatasets) {
  const QString path = Photo("iptc", {"Iptc.Application2.Keywords=old", "Iptc.Application2.City=Aarhus",
                                      "Iptc.Application2.LocationCode=DNK", "Iptc.Envelope.Destination=desk"});
  QStringList iptc = IptcRowTexts(ReadImageInfo(path));
  ASSERT_EQ(iptc[2], "old");
  iptc[2] = "a; b ;; c";
  iptc[8] = "";
  ASSERT_TRUE(WriteJpegFields(path, PaneIptcWrite(iptc)));
  EXPECT_EQ(Iptc(path, "Iptc.Application2.Keywords"), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_TRUE(Iptc(path, "Iptc.Application2.City").empty());
  EXPECT_EQ(Iptc(path, "Iptc.Application2.LocationCode"), (std::vector<std::string>{"DNK"}));
  EXPECT_EQ(Iptc(path, "Iptc.Envelope.Destination"), (std::vector<std::string>{"desk"}));
  // An empty grid removes every row's dataset.
  ASSERT_TRUE(WriteJpegFields(path, PaneIptcWrite(QStringList(31, QString()))));
  EXPECT_TRUE(Iptc(path, "Iptc.Application2.Keywords").empty());
  EXPECT_EQ(Iptc(path, "Iptc.Application2.LocationCode"), (std::vector<std::string>{"DNK"}));
}

TEST(BatchWrite, EmptyRowsLeaveFieldsAndAnEmptyIptcGridWritesNone) {
  ASSERT_EQ(BatchExifLabels().size(), 19);
  const QString path = Photo("batch", {"Exif.Image.ImageDescription=mine", "Exif.Image.Artist=Ann",
                                       "Iptc.Application2.City=Aarhus"});
  QStringList exif(19, QString());
  exif[1] = "(c) all";  // Copyright
  exif[9] = "2";        // XP Rating
  const GridWrite w = BatchWrite(exif, QStringList(31, QString()));
  ASSERT_TRUE(w.ok());
  EXPECT_FALSE(w.write.writeIptc);
  ASSERT_TRUE(WriteJpegFields(path, w.write));
  EXPECT_EQ(Exif(path, "Exif.Image.ImageDescription"), "mine");
  EXPECT_EQ(Exif(path, "Exif.Image.Artist"), "Ann");
  EXPECT_EQ(Exif(path, "Exif.Image.Copyright"), "(c) all");
  EXPECT_EQ(Exif(path, "Exif.Image.Rating"), "2");
  EXPECT_EQ(Iptc(path, "Iptc.Application2.City"), (std::vector<std::string>{"Aarhus"}));

  QStringList iptc(31, QString());
  iptc[2] = "a;b";
  const GridWrite k = BatchWrite(QStringList(19, QString()), iptc);
  ASSERT_TRUE(k.ok());
  ASSERT_TRUE(WriteJpegFields(path, k.write));
  EXPECT_EQ(Iptc(path, "Iptc.Application2.Keywords"), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(Iptc(path, "Iptc.Application2.City"), (std::vector<std::string>{"Aarhus"}));

  QStringList gps(19, QString());
  const QStringList texts = ApplyLatLong("1", "2").texts.Rows();
  for (int r = 0; r < 9; ++r) gps[10 + r] = texts[r];
  gps[14] = "";
  const GridWrite bad = BatchWrite(gps, {});
  EXPECT_EQ(bad.badRow, 15);
  EXPECT_EQ(bad.badLabel, "GPS Latitude Seconds");
}

TEST(WriteFieldsToFiles, JpegFilesOnlyFailuresNamedAndAStop) {
  const QString dir = freshDir("manyfiles");
  QStringList paths;
  for (int i = 0; i < 60; ++i) {
    paths << QStringLiteral("%1/p%2.%3").arg(dir).arg(i).arg(i % 3 == 0 ? "JPG" : i % 3 == 1 ? "jpe" : "jpeg");
    writeAll(paths.last(), EncodeJpeg(Quadrants(8, 8), 90));
  }
  paths << dir + "/x.png";
  writeAll(paths.last(), QByteArray("\x89PNG not really", 15));
  QFile::setPermissions(paths[7], QFile::ReadOwner);
  QStringList exif(19, QString());
  exif[0] = "many";
  const GridWrite w = BatchWrite(exif, {});
  QList<int> progress;
  const QStringList failed = WriteFieldsToFiles(paths, w.write, [&](int done) {
    progress << done;
    return true;
  });
  ASSERT_EQ(failed.size(), 1);
  EXPECT_TRUE(failed[0].startsWith(paths[7] + ": "));
  EXPECT_EQ(progress.last(), 61);
  for (int i = 0; i < 60; ++i) EXPECT_EQ(Exif(paths[i], "Exif.Image.ImageDescription"), i == 7 ? "<none>" : "many") << i;
  EXPECT_EQ(readAll(paths.last()), QByteArray("\x89PNG not really", 15));
  // A stop after the first group leaves the later files alone.
  exif[0] = "second";
  int calls = 0;
  WriteFieldsToFiles(paths, BatchWrite(exif, {}).write, [&](int) { return ++calls < 1; });
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(Exif(paths[0], "Exif.Image.ImageDescription"), "second");
  EXPECT_EQ(Exif(paths[59], "Exif.Image.ImageDescription"), "many");
}

TEST(PaneExifWrite, SonyPhotoShowsWhatCanBeReadAndKeepsItsMakerNote) {
  // ColorfulCups of Debian's plasma-workspace-wallpapers: a Sony maker note and a malformed XMP
  // packet. The rows show what can be read; a saved edit reads back and the maker note stays.
  const QString source = "/usr/share/wallpapers/ColorfulCups/contents/images/2560x1600.jpg";
  if (!QFile::exists(source)) GTEST_SKIP() << "plasma-workspace-wallpapers is not installed";
  const QString path = freshDir("panewrite-sony") + "/cups.jpg";
  ASSERT_TRUE(QFile::copy(source, path));
  QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
  const QByteArray before = readAll(path);
  QStringList rows = Rows(path);
  EXPECT_EQ(rows[1], "SONY");
  EXPECT_EQ(rows[2], "NEX-3N");
  EXPECT_EQ(rows[15], "1/640 sec");
  EXPECT_EQ(rows[16], "8.0 ");
  EXPECT_EQ(rows[18], "400");
  rows[0] = "Cups, edited";
  rows[56] = "5";
  const GridWrite w = PaneExifWrite(rows, {1, 57});
  ASSERT_TRUE(w.ok());
  QString error;
  ASSERT_TRUE(WriteJpegFields(path, w.write, &error)) << error.toStdString();
  EXPECT_EQ(Exif(path, "Exif.Image.ImageDescription"), "Cups, edited");
  EXPECT_EQ(Exif(path, "Exif.Image.Rating"), "5");
  const QByteArray after = readAll(path);
  EXPECT_EQ(ScanBytes(after), ScanBytes(before));
  // The old EXIF block (from byte 20 of the file: APP1 after the 18-byte JFIF segment) is still
  // there byte for byte, maker note included, apart from the first-directory offset.
  const int oldLength = uchar(before[22]) << 8 | uchar(before[23]);
  ASSERT_EQ(before.mid(20, 2), QByteArray("\xFF\xE1", 2));
  EXPECT_EQ(after.mid(24, 10), before.mid(24, 10));                                    // "Exif\0\0II*\0"
  EXPECT_EQ(after.mid(38, oldLength - 2 - 14), before.mid(38, oldLength - 2 - 14));  // after the offset
  const QByteArray makerOld = [&] {
    Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte*>(before.constData()), long(before.size()));
    image->readMetadata();
    std::string out;
    for (const Exiv2::Exifdatum& d : image->exifData())
      if (d.groupName().rfind("Sony", 0) == 0) out += d.key() + "=" + d.toString() + "\n";
    return QByteArray::fromStdString(out);
  }();
  Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(path.toStdString());
  image->readMetadata();
  std::string makerNew;
  for (const Exiv2::Exifdatum& d : image->exifData())
    if (d.groupName().rfind("Sony", 0) == 0) makerNew += d.key() + "=" + d.toString() + "\n";
  EXPECT_GT(makerOld.size(), 1000);
  EXPECT_EQ(QByteArray::fromStdString(makerNew), makerOld);
}
