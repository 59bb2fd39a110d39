// Field writes (EXIF tags by appended directories, IPTC by rebuilding only the IPTC resource): the
// values read back with exiv2, every other segment and the picture stay byte for byte, a real camera
// photo keeps its maker note.
#include <gtest/gtest.h>

#include <QFile>

#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>

#include "platform/imaging/Imaging.h"
#include "platform/imaging/tests/Fixtures.h"
#include "tests/support/TestEnv.h"

using namespace korvana::imaging;
using namespace korvana::imaging::test;
using korvana::test::freshDir;
using korvana::test::readAll;
using korvana::test::writeAll;

namespace {

struct Segment {
  int marker;
  QByteArray bytes;  // the whole segment, marker included
};

QList<Segment> Segments(const QByteArray& jpeg) {
  QList<Segment> out;
  qsizetype i = 2;
  while (i + 4 <= jpeg.size() && uchar(jpeg[i]) == 0xFF && uchar(jpeg[i + 1]) != 0xDA) {
    const int len = uchar(jpeg[i + 2]) << 8 | uchar(jpeg[i + 3]);
    out.append({uchar(jpeg[i + 1]), jpeg.mid(i, 2 + len)});
    i += 2 + len;
  }
  return out;
}

bool IsExif(const Segment& s) { return s.marker == 0xE1 && s.bytes.mid(4, 6) == QByteArray("Exif\0\0", 6); }
bool IsPhotoshop(const Segment& s) { return s.marker == 0xED; }

// Every segment that is neither EXIF nor Photoshop, in order.
QList<QByteArray> OtherSegments(const QByteArray& jpeg) {
  QList<QByteArray> out;
  for (const Segment& s : Segments(jpeg))
    if (!IsExif(s) && !IsPhotoshop(s)) out << s.bytes;
  return out;
}

QByteArray ExifBlock(const QByteArray& jpeg) {
  for (const Segment& s : Segments(jpeg))
    if (IsExif(s)) return s.bytes.mid(10);
  return {};
}

struct Read {
  Exiv2::ExifData exif;
  Exiv2::IptcData iptc;
};

Read ReadBack(const QString& path) {
  Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(path.toStdString());
  image->readMetadata();
  return {image->exifData(), image->iptcData()};
}

std::string ExifValue(const Read& r, const char* key) {
  const auto it = r.exif.findKey(Exiv2::ExifKey(key));
  return it == r.exif.end() ? std::string("<none>") : it->toString();
}

std::vector<std::string> IptcValues(const Read& r, const char* key) {
  std::vector<std::string> out;
  for (const Exiv2::Iptcdatum& d : r.iptc)
    if (d.key() == key) out.push_back(d.toString());
  return out;
}

ExifTagEdit Ascii(int ifd, quint16 tag, const QByteArray& text) {
  ExifTagEdit e;
  e.ifd = ifd;
  e.tag = tag;
  e.type = 2;
  e.bytes = text + QByteArray(1, '\0');
  return e;
}

ExifTagEdit Rationals(quint16 tag, std::vector<quint32> numbers) {
  ExifTagEdit e;
  e.ifd = 2;
  e.tag = tag;
  e.type = 5;
  e.numbers = std::move(numbers);
  return e;
}

JpegFieldWrite SampleWrite() {
  JpegFieldWrite w;
  w.exif.push_back(Ascii(0, 0x010E, "Edited description"));
  ExifTagEdit version;
  version.ifd = 2;
  version.tag = 0x0000;
  version.type = 1;
  version.bytes = QByteArray("\x02\x02\x00\x00", 4);
  w.exif.push_back(version);
  w.exif.push_back(Ascii(2, 0x0001, "N"));
  w.exif.push_back(Rationals(0x0002, {48, 1, 30, 1, 5625, 100}));
  w.exif.push_back(Ascii(2, 0x0003, "W"));
  w.exif.push_back(Rationals(0x0004, {10, 1, 0, 1, 0, 1}));
  w.writeIptc = true;
  w.iptcDatasets = {25, 90};
  w.iptcItems = {{25, "x"}, {25, "y"}, {90, QString::fromUtf8("K\u00F8benhavn")}};
  return w;
}

}  // namespace

TEST(FieldWrite, ValuesReadBackAndOtherDatasetsStay) {
  const QByteArray source =
      WithMetadata(EncodeJpeg(Quadrants(32, 24), 90),
                   {"Exif.Image.Make=Korvana Optics", "Exif.Photo.MakerNote=1 2 3 4 5 6 7 8 9",
                    "Iptc.Envelope.Destination=desk", "Iptc.Application2.Keywords=old",
                    "Iptc.Application2.LocationCode=DNK", "Iptc.Application2.City=Aarhus", "Xmp.dc.title=kept"});
  const QString path = freshDir("fieldwrite") + "/a.jpg";
  writeAll(path, source);
  QString error;
  ASSERT_TRUE(WriteJpegFields(path, SampleWrite(), &error)) << error.toStdString();
  const QByteArray after = readAll(path);
  EXPECT_EQ(ScanBytes(after), ScanBytes(source));
  EXPECT_EQ(OtherSegments(after), OtherSegments(source));
  const Read r = ReadBack(path);
  EXPECT_EQ(ExifValue(r, "Exif.Image.ImageDescription"), "Edited description");
  EXPECT_EQ(ExifValue(r, "Exif.Image.Make"), "Korvana Optics");
  EXPECT_EQ(ExifValue(r, "Exif.Photo.MakerNote"), "1 2 3 4 5 6 7 8 9");
  EXPECT_EQ(ExifValue(r, "Exif.GPSInfo.GPSVersionID"), "2 2 0 0");
  EXPECT_EQ(ExifValue(r, "Exif.GPSInfo.GPSLatitude"), "48/1 30/1 5625/100");
  EXPECT_EQ(ExifValue(r, "Exif.GPSInfo.GPSLongitudeRef"), "W");
  EXPECT_EQ(IptcValues(r, "Iptc.Application2.Keywords"), (std::vector<std::string>{"x", "y"}));
  EXPECT_EQ(IptcValues(r, "Iptc.Application2.City"), (std::vector<std::string>{"K\u00F8benhavn"}));
  // Datasets of no row, and the envelope record, stay.
  EXPECT_EQ(IptcValues(r, "Iptc.Application2.LocationCode"), (std::vector<std::string>{"DNK"}));
  EXPECT_EQ(IptcValues(r, "Iptc.Envelope.Destination"), (std::vector<std::string>{"desk"}));

  // Writing again reuses the space appended before instead of piling up.
  const qsizetype firstSize = ExifBlock(after).size();
  ASSERT_TRUE(WriteJpegFields(path, SampleWrite(), &error)) << error.toStdString();
  ASSERT_TRUE(WriteJpegFields(path, SampleWrite(), &error)) << error.toStdString();
  EXPECT_EQ(ExifBlock(readAll(path)).size(), firstSize);
  EXPECT_EQ(ExifValue(ReadBack(path), "Exif.GPSInfo.GPSLatitude"), "48/1 30/1 5625/100");
}

TEST(FieldWrite, FileWithoutMetadataAndRemovals) {
  const QString path = freshDir("fieldwrite-plain") + "/p.jpg";
  const QByteArray plain = EncodeJpeg(Quadrants(16, 16), 90);
  writeAll(path, plain);
  QString error;
  ASSERT_TRUE(WriteJpegFields(path, SampleWrite(), &error)) << error.toStdString();
  EXPECT_EQ(ScanBytes(readAll(path)), ScanBytes(plain));
  EXPECT_EQ(ExifValue(ReadBack(path), "Exif.Image.ImageDescription"), "Edited description");
  // Removing the description and every row dataset: the IPTC resource goes, the rest stays.
  JpegFieldWrite clear;
  ExifTagEdit gone = Ascii(0, 0x010E, "");
  gone.remove = true;
  clear.exif.push_back(gone);
  clear.writeIptc = true;
  clear.iptcDatasets = {25, 90};
  ASSERT_TRUE(WriteJpegFields(path, clear, &error)) << error.toStdString();
  const Read r = ReadBack(path);
  EXPECT_EQ(ExifValue(r, "Exif.Image.ImageDescription"), "<none>");
  EXPECT_EQ(ExifValue(r, "Exif.GPSInfo.GPSLongitudeRef"), "W");
  EXPECT_TRUE(IptcValues(r, "Iptc.Application2.Keywords").empty());
}

TEST(FieldWrite, DamagedAndRefusedFilesStayUntouched) {
  const QString dir = freshDir("fieldwrite-bad");
  struct Case {
    const char* name;
    QByteArray bytes;
  };
  QByteArray badIptc = EncodeJpeg(Quadrants(8, 8), 90);
  badIptc.insert(2, QByteArray("\xFF\xED\x00\x16Photoshop 3.0\x00" "8BIMxx", 24));
  const std::vector<Case> cases = {{"notjpeg.jpg", QByteArray("GIF89a not a jpeg")},
                                   {"markers.jpg", QByteArray("\xFF\xD8\xFF\xE1\xFF\xFF", 6)},
                                   {"psd.jpg", badIptc}};
  for (const Case& c : cases) {
    const QString path = dir + "/" + c.name;
    writeAll(path, c.bytes);
    QString error;
    EXPECT_FALSE(WriteJpegFields(path, SampleWrite(), &error)) << c.name;
    EXPECT_FALSE(error.isEmpty()) << c.name;
    EXPECT_EQ(readAll(path), c.bytes) << c.name;
  }
  const QString readOnly = dir + "/ro.jpg";
  writeAll(readOnly, EncodeJpeg(Quadrants(8, 8), 90));
  QFile::setPermissions(readOnly, QFile::ReadOwner);
  const QByteArray before = readAll(readOnly);
  EXPECT_FALSE(WriteJpegFields(readOnly, SampleWrite()));
  EXPECT_EQ(readAll(readOnly), before);
}

TEST(FieldWrite, SonyPhotoKeepsItsMakerNoteAndItsOtherSegments) {
  // ColorfulCups from Debian's plasma-workspace-wallpapers: a Sony maker note, a comment, a
  // malformed XMP packet and an ICC profile.
  const QString source = "/usr/share/wallpapers/ColorfulCups/contents/images/2560x1600.jpg";
  if (!QFile::exists(source)) GTEST_SKIP() << "plasma-workspace-wallpapers is not installed";
  const QString path = freshDir("fieldwrite-sony") + "/cups.jpg";
  ASSERT_TRUE(QFile::copy(source, path));
  QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
  const QByteArray before = readAll(path);
  const QByteArray exifBefore = ExifBlock(before);
  QString error;
  ASSERT_TRUE(WriteJpegFields(path, SampleWrite(), &error)) << error.toStdString();
  const QByteArray after = readAll(path);
  EXPECT_EQ(ScanBytes(after), ScanBytes(before));
  EXPECT_EQ(OtherSegments(after), OtherSegments(before));
  const QByteArray exifAfter = ExifBlock(after);
  // Every byte of the old block stays where it was; only the first-directory offset changes.
  EXPECT_EQ(exifAfter.left(4), exifBefore.left(4));
  EXPECT_EQ(exifAfter.mid(8, exifBefore.size() - 8), exifBefore.mid(8));
  const Read r = ReadBack(path);
  EXPECT_EQ(ExifValue(r, "Exif.Image.ImageDescription"), "Edited description");
  EXPECT_EQ(ExifValue(r, "Exif.GPSInfo.GPSLatitude"), "48/1 30/1 5625/100");
  int sony = 0;
  for (const Exiv2::Exifdatum& d : r.exif) sony += d.groupName().rfind("Sony", 0) == 0;
  EXPECT_GT(sony, 10);
}

TEST(FieldWrite, ThumbnailReplacedWithoutTouchingTheRest) {
  const QString source = "/usr/share/wallpapers/ColorfulCups/contents/images/2560x1600.jpg";
  struct Case {
    const char* name;
    QByteArray bytes;
  };
  std::vector<Case> cases = {{"plain.jpg", EncodeJpeg(Quadrants(64, 48), 90)},
                             {"tagged.jpg", WithMetadata(EncodeJpeg(Quadrants(64, 48), 90), {"Exif.Image.Make=K"})}};
  if (QFile::exists(source)) cases.push_back({"cups.jpg", readAll(source)});
  for (const Case& c : cases) {
    const QString path = freshDir("fieldwrite-thumb") + "/" + c.name;
    writeAll(path, c.bytes);
    const QByteArray exifBefore = ExifBlock(c.bytes);
    JpegFieldWrite w;
    w.exifThumbnail = Quadrants(160, 120);
    QString error;
    ASSERT_TRUE(WriteJpegFields(path, w, &error)) << c.name << " " << error.toStdString();
    ASSERT_TRUE(WriteJpegFields(path, w, &error)) << c.name << " " << error.toStdString();
    const QByteArray after = readAll(path);
    EXPECT_EQ(ScanBytes(after), ScanBytes(c.bytes)) << c.name;
    EXPECT_EQ(OtherSegments(after), OtherSegments(c.bytes)) << c.name;
    const QByteArray exifAfter = ExifBlock(after);
    if (!exifBefore.isEmpty()) {
      // Every byte before the old thumbnail's directory stays (the camera's thumbnail may be
      // overwritten by the new one); both files here are little-endian.
      ASSERT_TRUE(exifBefore.startsWith("II"));
      auto byte = [&](qsizetype o) { return o < exifBefore.size() ? quint32(uchar(exifBefore.at(o))) : 0u; };
      auto u16 = [&](qsizetype o) { return byte(o) | byte(o + 1) << 8; };
      auto u32 = [&](qsizetype o) { return u16(o) | u16(o + 2) << 16; };
      const quint32 ifd0 = u32(4);
      const quint32 count = u16(ifd0);
      const quint32 ifd1 = u32(ifd0 + 2 + 12 * count);
      const qsizetype keep = ifd1 ? qsizetype(ifd1) : exifBefore.size();
      EXPECT_EQ(exifAfter.mid(8, keep - 8), exifBefore.mid(8, keep - 8)) << c.name;
    }
    // Writing it twice reuses the space of the first.
    const qsizetype once = exifAfter.size();
    ASSERT_TRUE(WriteJpegFields(path, w, &error));
    EXPECT_EQ(ExifBlock(readAll(path)).size(), once) << c.name;
    const QImage thumb = ExifThumbnail(path);
    ASSERT_FALSE(thumb.isNull()) << c.name;
    EXPECT_EQ(thumb.size(), QSize(160, 120)) << c.name;
    EXPECT_TRUE(HasQuadrants(thumb, 40)) << c.name;
    Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(path.toStdString());
    image->readMetadata();
    Exiv2::ExifThumbC exivThumb(image->exifData());
    EXPECT_EQ(exivThumb.mimeType(), std::string("image/jpeg")) << c.name;
    EXPECT_GT(exivThumb.copy().size_, 100) << c.name;
  }
}
