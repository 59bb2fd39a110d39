// Ratings, colour labels and other EXIF/IPTC writes into JPEG files: scan data byte-identical, other
// tags kept, read-only and non-JPEG files untouched. Files are inspected with exiv2 directly.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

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

Exiv2::ExifData ExifOf(const QString& path) {
  Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(path.toStdString());
  image->readMetadata();
  return image->exifData();
}

// A photo with a maker note that exiv2 keeps as opaque bytes (an unknown maker).
QByteArray PhotoWithMakerNote() {
  QByteArray jpeg = EncodeJpeg(Quadrants(64, 48), 90);
  return WithExif(jpeg, {"Exif.Image.Make=Korvana Optics", "Exif.Image.Model=K1", "Exif.Photo.MakerNote=1 2 3 4 5 6 7 8 9",
                         "Exif.Photo.FNumber=28/10", "Exif.Image.Artist=Someone"});
}

// The EXIF block (TIFF structure) of a JPEG file.
QByteArray ExifPayload(const QByteArray& jpeg) {
  qsizetype i = 2;
  while (i + 4 <= jpeg.size() && uchar(jpeg[i]) == 0xFF) {
    const int len = uchar(jpeg[i + 2]) << 8 | uchar(jpeg[i + 3]);
    if (uchar(jpeg[i + 1]) == 0xE1 && jpeg.mid(i + 4, 6) == QByteArray("Exif\0\0", 6)) return jpeg.mid(i + 10, len - 8);
    if (uchar(jpeg[i + 1]) == 0xDA) break;
    i += 2 + len;
  }
  return {};
}

}  // namespace

TEST(Rating, SetRatingWritesTag18246AsShortAndKeepsThePicture) {
  const QString path = freshDir("rating") + "/photo.jpg";
  writeAll(path, PhotoWithMakerNote());
  const QByteArray before = readAll(path);
  QString error;
  ASSERT_TRUE(SetRating(path, 4, &error)) << error.toStdString();
  const QByteArray after = readAll(path);
  EXPECT_EQ(ScanBytes(after), ScanBytes(before));
  ASSERT_FALSE(ScanBytes(after).isEmpty());

  const Exiv2::ExifData exif = ExifOf(path);
  const auto rating = exif.findKey(Exiv2::ExifKey("Exif.Image.Rating"));
  ASSERT_NE(rating, exif.end());
  EXPECT_EQ(rating->tag(), 18246);
  EXPECT_EQ(rating->typeId(), Exiv2::unsignedShort);
  EXPECT_EQ(rating->toLong(), 4);
  const auto note = exif.findKey(Exiv2::ExifKey("Exif.Photo.MakerNote"));
  ASSERT_NE(note, exif.end());
  EXPECT_EQ(note->toString(), "1 2 3 4 5 6 7 8 9");
  EXPECT_EQ(exif.findKey(Exiv2::ExifKey("Exif.Image.Artist"))->toString(), "Someone");
  EXPECT_EQ(exif.findKey(Exiv2::ExifKey("Exif.Photo.FNumber"))->toString(), "28/10");
  EXPECT_EQ(ReadRatingAndColorLabel(path).rating, 4);

  // Unrated removes the tag; reading gives -1.
  ASSERT_TRUE(SetRating(path, -1, &error)) << error.toStdString();
  const Exiv2::ExifData cleared = ExifOf(path);
  EXPECT_EQ(cleared.findKey(Exiv2::ExifKey("Exif.Image.Rating")), cleared.end());
  EXPECT_EQ(ReadRatingAndColorLabel(path).rating, -1);
  EXPECT_EQ(ScanBytes(readAll(path)), ScanBytes(before));

  for (int bad : {0, 6, -2}) EXPECT_FALSE(SetRating(path, bad)) << bad;
}

TEST(Rating, JpegWithoutExifGetsANewBlock) {
  const QString path = freshDir("noexif") + "/bare.jpg";
  const QByteArray bare = EncodeJpeg(Quadrants(32, 32), 90);
  writeAll(path, bare);
  ASSERT_FALSE(ReadParams(path).params.hasExif);
  QString error;
  ASSERT_TRUE(SetRating(path, 3, &error)) << error.toStdString();
  EXPECT_EQ(ReadRatingAndColorLabel(path).rating, 3);
  EXPECT_TRUE(ReadParams(path).params.hasExif);
  EXPECT_EQ(ScanBytes(readAll(path)), ScanBytes(bare));
}

TEST(Rating, RealCameraPhotoKeepsItsMakerNote) {
  // A camera photo shipped by Debian's plasma-workspace-wallpapers, with a Sony maker note: every
  // byte of its EXIF block stays where it was (only the header's first-directory offset changes).
  const QString source = "/usr/share/wallpapers/ColorfulCups/contents/images/2560x1600.jpg";
  if (!QFile::exists(source)) GTEST_SKIP() << "plasma-workspace-wallpapers is not installed";
  const QString path = freshDir("camera") + "/cups.jpg";
  ASSERT_TRUE(QFile::copy(source, path));
  QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
  const QByteArray before = readAll(path);
  const QByteArray exifBefore = ExifPayload(before);
  ASSERT_GT(exifBefore.size(), 30000);
  int sonyTags = 0;
  for (const Exiv2::Exifdatum& d : ExifOf(path)) sonyTags += d.groupName().rfind("Sony", 0) == 0;
  QString error;
  ASSERT_TRUE(SetRating(path, 5, &error)) << error.toStdString();
  ASSERT_TRUE(SetColorLabel(path, "Important", &error)) << error.toStdString();
  ASSERT_TRUE(SetRating(path, 2, &error)) << error.toStdString();
  const QByteArray after = readAll(path);
  EXPECT_EQ(ScanBytes(after), ScanBytes(before));
  const QByteArray exifAfter = ExifPayload(after);
  ASSERT_GE(exifAfter.size(), exifBefore.size());
  EXPECT_EQ(exifAfter.mid(8, exifBefore.size() - 8), exifBefore.mid(8));
  EXPECT_EQ(exifAfter.left(4), exifBefore.left(4));
  // Repeated writes reuse the space of the copies appended before.
  EXPECT_LT(exifAfter.size() - exifBefore.size(), 2000);
  int sonyTagsAfter = 0;
  for (const Exiv2::Exifdatum& d : ExifOf(path)) sonyTagsAfter += d.groupName().rfind("Sony", 0) == 0;
  EXPECT_GT(sonyTags, 10);
  EXPECT_EQ(sonyTagsAfter, sonyTags);
  const RatingAndColorLabel r = ReadRatingAndColorLabel(path);
  EXPECT_EQ(r.rating, 2);
  EXPECT_EQ(r.colorLabel, "Important");
}

TEST(ColorLabel, WrittenAsUnicodeCommentAndReadTrimmedWithCase) {
  const QString path = freshDir("label") + "/photo.jpg";
  writeAll(path, PhotoWithMakerNote());
  const QByteArray scan = ScanBytes(readAll(path));
  QString error;
  ASSERT_TRUE(SetColorLabel(path, "Work", &error)) << error.toStdString();
  const Exiv2::ExifData exif = ExifOf(path);
  const auto comment = exif.findKey(Exiv2::ExifKey("Exif.Photo.UserComment"));
  ASSERT_NE(comment, exif.end());
  EXPECT_EQ(comment->tag(), 37510);
  EXPECT_EQ(static_cast<const Exiv2::CommentValue&>(comment->value()).charsetId(), Exiv2::CommentValue::unicode);
  EXPECT_EQ(ReadRatingAndColorLabel(path).colorLabel, "Work");
  EXPECT_EQ(ScanBytes(readAll(path)), scan);

  ASSERT_TRUE(SetColorLabel(path, "", &error));  // "Uncolored"
  const Exiv2::ExifData cleared = ExifOf(path);
  EXPECT_EQ(cleared.findKey(Exiv2::ExifKey("Exif.Photo.UserComment")), cleared.end());
  EXPECT_EQ(ReadRatingAndColorLabel(path).colorLabel, "");

  // Other writers' comments: blanks and control characters around the word are ignored, case is not.
  struct Case {
    const char* comment;
    const char* label;
  };
  const Case cases[] = {{"  Work  ", "Work"},  {"\tToDo\r\n", "ToDo"}, {"work", ""},  {"Work!", ""},
                        {"Later", "Later"},     {"Personal", "Personal"}, {"Important", "Important"},
                        {"Uncolored", ""},      {"", ""},                 {"Wo rk", ""}};
  for (const Case& c : cases) {
    EXPECT_EQ(ColorLabelFromComment(QString::fromUtf8(c.comment)), QString::fromUtf8(c.label)) << c.comment;
    JpegMetadataChanges change;
    change.edits.append({"Exif.Photo.UserComment", QString::fromUtf8(c.comment), MetaValueKind::Comment, false});
    ASSERT_TRUE(WriteJpegMetadata(path, change, &error)) << error.toStdString();
    EXPECT_EQ(ReadRatingAndColorLabel(path).colorLabel, QString::fromUtf8(c.label)) << c.comment;
  }
}

TEST(Injection, RefusedFilesStayUntouched) {
  const QString dir = freshDir("refused");
  // A read-only JPEG.
  const QString readOnly = dir + "/locked.jpg";
  writeAll(readOnly, PhotoWithMakerNote());
  const QByteArray lockedBytes = readAll(readOnly);
  const QDateTime lockedTime = QFileInfo(readOnly).lastModified();
  QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ReadGroup);
  QString error;
  EXPECT_FALSE(SetRating(readOnly, 4, &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_FALSE(SetColorLabel(readOnly, "Work"));
  EXPECT_EQ(readAll(readOnly), lockedBytes);
  EXPECT_EQ(QFileInfo(readOnly).lastModified(), lockedTime);

  // Not JPEG inside, whatever the name says; a PNG; a missing file; a JPEG without picture data.
  const QString png = dir + "/picture.png";
  ASSERT_TRUE(SaveImage(Quadrants(16, 16), png));
  QFile::copy(png, dir + "/disguised.jpg");
  writeAll(dir + "/headless.jpg", QByteArray("\xFF\xD8\xFF\xE0\x00\x10JFIF\0\x01\x01\0\0\x01\0\x01\0\0\xFF\xD9", 22));
  for (const QString& name : {QString("picture.png"), QString("disguised.jpg"), QString("missing.jpg"), QString("headless.jpg")}) {
    const QString path = dir + "/" + name;
    const QByteArray bytes = QFile::exists(path) ? readAll(path) : QByteArray();
    EXPECT_FALSE(SetRating(path, 2, &error)) << name.toStdString();
    EXPECT_FALSE(error.isEmpty());
    if (!bytes.isEmpty()) {
      EXPECT_EQ(readAll(path), bytes) << name.toStdString();
    }
  }
  EXPECT_FALSE(QFile::exists(dir + "/missing.jpg"));
  EXPECT_STREQ(kFailedToInjectExifTag, "\n\rSorry, failed to inject EXIF tag");
}

TEST(Injection, PermissionsSurviveTheReplacement) {
  const QString path = freshDir("perms") + "/shared.jpg";
  writeAll(path, PhotoWithMakerNote());
  const QFile::Permissions perms = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
  QFile::setPermissions(path, perms);
  ASSERT_TRUE(SetRating(path, 1));
  EXPECT_EQ(QFile::permissions(path) & (QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup |
                                        QFile::ReadOther | QFile::WriteOther),
            perms);
}

TEST(Injection, GeneralEditsAndClearing) {
  const QString path = freshDir("edits") + "/photo.jpg";
  QByteArray jpeg = WithExif(PhotoWithMakerNote(), {"Exif.GPSInfo.GPSLatitudeRef=N", "Exif.GPSInfo.GPSLatitude=1/1 2/1 3/1"});
  writeAll(path, jpeg);
  const QByteArray scan = ScanBytes(jpeg);
  JpegMetadataChanges c;
  c.edits = {
      {"Exif.Image.XPTitle", QString::fromUtf8("Caf\xC3\xA9"), MetaValueKind::XpText, false},
      {"Exif.Image.ImageDescription", "Harbour", MetaValueKind::Ascii, false},
      {"Exif.Photo.ExposureTime", "0.004", MetaValueKind::Rational, false},
      {"Exif.Image.Orientation", "3", MetaValueKind::Short, false},
      {"Iptc.Application2.Keywords", "sea", MetaValueKind::Auto, false},
      {"Iptc.Application2.Keywords", "boat", MetaValueKind::Auto, false},
      {"Iptc.Application2.Caption", "A harbour", MetaValueKind::Auto, false},
  };
  c.clearGps = true;
  QString error;
  ASSERT_TRUE(WriteJpegMetadata(path, c, &error)) << error.toStdString();
  const MetadataResult m = ReadMetadata(path);
  ASSERT_TRUE(m.ok()) << m.error.toStdString();
  EXPECT_EQ(m.metadata.value("Exif.Image.XPTitle"), QString::fromUtf8("Caf\xC3\xA9"));
  EXPECT_EQ(m.metadata.value("Exif.Image.ImageDescription"), "Harbour");
  EXPECT_EQ(m.metadata.value("Exif.Photo.ExposureTime"), "1/250");
  EXPECT_EQ(m.metadata.value("Exif.Image.Orientation"), "3");
  EXPECT_EQ(m.metadata.value("Exif.GPSInfo.GPSLatitude"), "");
  EXPECT_EQ(m.metadata.value("Exif.Photo.MakerNote"), "1 2 3 4 5 6 7 8 9");
  QStringList keywords;
  for (const MetadataEntry& e : m.metadata.iptc)
    if (e.key == "Iptc.Application2.Keywords") keywords << e.value;
  EXPECT_EQ(keywords, QStringList({"sea", "boat"}));
  EXPECT_EQ(m.metadata.value("Iptc.Application2.Caption"), "A harbour");
  EXPECT_TRUE(m.metadata.hasIptc);
  EXPECT_EQ(ReadParams(path).params.exifOrientation, 3);

  // Replacing keywords drops the old ones; clearing EXIF leaves IPTC alone.
  JpegMetadataChanges again;
  again.edits = {{"Iptc.Application2.Keywords", "harbour", MetaValueKind::Auto, false}};
  again.clearExif = true;
  ASSERT_TRUE(WriteJpegMetadata(path, again, &error)) << error.toStdString();
  const MetadataResult m2 = ReadMetadata(path);
  EXPECT_FALSE(m2.metadata.hasExif);
  EXPECT_EQ(m2.metadata.value("Iptc.Application2.Keywords"), "harbour");
  EXPECT_EQ(m2.metadata.value("Iptc.Application2.Caption"), "A harbour");
  EXPECT_EQ(ScanBytes(readAll(path)), scan);

  // A bad number or an unknown key fails without touching the file.
  const QByteArray bytes = readAll(path);
  JpegMetadataChanges bad;
  bad.edits = {{"Exif.Image.Orientation", "not a number", MetaValueKind::Short, false}};
  EXPECT_FALSE(WriteJpegMetadata(path, bad, &error));
  bad.edits = {{"Bogus.Key", "1", MetaValueKind::Auto, false}};
  EXPECT_FALSE(WriteJpegMetadata(path, bad, &error));
  EXPECT_EQ(readAll(path), bytes);
}

TEST(Metadata, ReadsExifIptcAndXmp) {
  QByteArray jpeg = WithExif(EncodeJpeg(Quadrants(16, 16), 90), {"Exif.Image.Make=Korvana", "Exif.Photo.ISOSpeedRatings=200"});
  {
    Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte*>(jpeg.constData()), long(jpeg.size()));
    image->readMetadata();
    image->iptcData()["Iptc.Application2.City"] = "Oslo";
    image->xmpData()["Xmp.dc.title"] = "lang=x-default Fjord";
    image->setComment("made by a test");
    image->writeMetadata();
    Exiv2::BasicIo& io = image->io();
    io.open();
    Exiv2::DataBuf buf = io.read(long(io.size()));
    io.close();
    jpeg = QByteArray(reinterpret_cast<const char*>(buf.pData_), qsizetype(buf.size_));
  }
  const MetadataResult m = ReadMetadataFromData(jpeg);
  ASSERT_TRUE(m.ok()) << m.error.toStdString();
  EXPECT_TRUE(m.metadata.hasExif);
  EXPECT_TRUE(m.metadata.hasIptc);
  EXPECT_TRUE(m.metadata.hasXmp);
  EXPECT_EQ(m.metadata.value("Exif.Image.Make"), "Korvana");
  const MetadataEntry* iso = m.metadata.find("Exif.Photo.ISOSpeedRatings");
  ASSERT_NE(iso, nullptr);
  EXPECT_EQ(iso->tag, 0x8827);
  EXPECT_EQ(iso->typeName, "Short");
  EXPECT_EQ(iso->value, "200");
  EXPECT_EQ(m.metadata.value("Iptc.Application2.City"), "Oslo");
  EXPECT_TRUE(m.metadata.value("Xmp.dc.title").contains("Fjord"));
  EXPECT_TRUE(m.metadata.xmpPacket.contains("Fjord"));
  EXPECT_EQ(m.metadata.comment, "made by a test");
  // A picture without metadata is a success with empty lists; garbage is an error.
  const MetadataResult none = ReadMetadataFromData(EncodeJpeg(Quadrants(8, 8), 90));
  EXPECT_TRUE(none.ok());
  EXPECT_FALSE(none.metadata.hasExif);
  EXPECT_FALSE(ReadMetadataFromData("not an image at all").ok());
  EXPECT_FALSE(ReadMetadataFromData({}).ok());
}
