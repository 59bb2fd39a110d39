#include "viewer/commands/core/ImageCommands.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <exiv2/exiv2.hpp>

#include "platform/imaging/ImageMetadata.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestExif.h"

namespace korvana::viewer {
namespace {

using korvana::test::WithExif;

QByteArray JpegBytes(int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  QPainter p(&image);
  p.fillRect(0, 0, w / 2, h, Qt::red);
  p.fillRect(w / 2, 0, w - w / 2, h, Qt::blue);
  p.end();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPEG", 90);
  return bytes;
}

// Every byte from the first SOS marker on: the compressed picture.
QByteArray ScanBytes(const QByteArray& jpeg) {
  int i = 2;
  while (i + 4 <= jpeg.size()) {
    if (uchar(jpeg[i]) != 0xFF) return {};
    const uchar marker = uchar(jpeg[i + 1]);
    if (marker == 0xDA) return jpeg.mid(i);
    const int length = (uchar(jpeg[i + 2]) << 8) | uchar(jpeg[i + 3]);
    i += 2 + length;
  }
  return {};
}

int ExivRating(const QString& path) {
  auto image = Exiv2::ImageFactory::open(path.toStdString());
  image->readMetadata();
  auto it = image->exifData().findKey(Exiv2::ExifKey("Exif.Image.Rating"));
  if (it == image->exifData().end()) {
    it = image->exifData().findKey(Exiv2::ExifKey(0x4746, "Image"));
    if (it == image->exifData().end()) return -1;
  }
  return int(it->toLong());
}

bool HasExifKey(const QString& path, const char* key) {
  auto image = Exiv2::ImageFactory::open(path.toStdString());
  image->readMetadata();
  return image->exifData().findKey(Exiv2::ExifKey(key)) != image->exifData().end();
}

struct Files {
  QString dir = test::freshDir("commands");
  QString plain = dir + "/plain.jpg";     // no EXIF at all
  QString exif = dir + "/exif.jpeg";      // EXIF with a maker note
  QString upper = dir + "/UPPER.JPG";
  QString png = dir + "/p.png";
  QString video = dir + "/clip.avi";
  QString text = dir + "/notes.txt";
  QByteArray pngBytes;
  Files() {
    test::writeAll(plain, JpegBytes(64, 48));
    test::writeAll(exif, WithExif(JpegBytes(48, 64), {{"Exif.Image.Make", "Korvana"},
                                                      {"Exif.Photo.MakerNote", "1 2 3 4 5 6 7 8 9 10"}}));
    test::writeAll(upper, WithExif(JpegBytes(32, 32), {{"Exif.Image.Model", "Test"}}));
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(Qt::green);
    img.save(png, "PNG");
    pngBytes = test::readAll(png);
    test::writeAll(video, "RIFF....AVI ");
    test::writeAll(text, "hello");
  }
};

TEST(WriteRatingToFiles, WritesEveryJpegWithoutTouchingThePicture) {
  Files f;
  const QStringList jpegs = {f.plain, f.exif, f.upper};
  QList<QByteArray> scans;
  for (const QString& p : jpegs) scans.append(ScanBytes(test::readAll(p)));
  QStringList failures;
  const TagWriteReport r = WriteRatingToFiles({f.plain, f.png, f.exif, f.video, f.text, f.upper}, 4,
                                              [&](const QString& p) { failures.append(p); });
  EXPECT_EQ(r.written, jpegs);
  EXPECT_EQ(r.skipped, (QStringList{f.png, f.video, f.text}));
  EXPECT_TRUE(failures.isEmpty());
  for (int i = 0; i < jpegs.size(); ++i) {
    const QByteArray after = test::readAll(jpegs[i]);
    EXPECT_FALSE(scans[i].isEmpty());
    EXPECT_EQ(ScanBytes(after), scans[i]) << jpegs[i].toStdString();
    EXPECT_EQ(ExivRating(jpegs[i]), 4) << jpegs[i].toStdString();
    EXPECT_EQ(imaging::ReadRatingAndColorLabel(jpegs[i]).rating, 4);
  }
  EXPECT_TRUE(HasExifKey(f.exif, "Exif.Photo.MakerNote"));
  EXPECT_TRUE(HasExifKey(f.exif, "Exif.Image.Make"));
  EXPECT_EQ(test::readAll(f.png), f.pngBytes) << "nothing is written into a PNG";

  // "Unrated" takes the tag out again.
  WriteRatingToFiles({f.exif}, -1);
  EXPECT_EQ(ExivRating(f.exif), -1);
  EXPECT_EQ(imaging::ReadRatingAndColorLabel(f.exif).rating, -1);
}

TEST(WriteRatingToFiles, ReadOnlyJpegFailsOnceAndStaysAsItWas) {
  Files f;
  const QByteArray before = test::readAll(f.exif);
  QFile::setPermissions(f.exif, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
  QStringList failures;
  const TagWriteReport r = WriteRatingToFiles({f.exif, f.plain}, 2, [&](const QString& p) { failures.append(p); });
  EXPECT_EQ(failures, QStringList{f.exif});
  EXPECT_EQ(r.failed, QStringList{f.exif});
  EXPECT_EQ(r.written, QStringList{f.plain}) << "the run goes on after a failure";
  EXPECT_EQ(test::readAll(f.exif), before);
}

TEST(WriteColorLabelToFiles, LabelsAndUncolored) {
  Files f;
  const QByteArray scan = ScanBytes(test::readAll(f.exif));
  WriteColorLabelToFiles({f.exif, f.png}, "Work");
  EXPECT_EQ(imaging::ReadRatingAndColorLabel(f.exif).colorLabel, "Work");
  EXPECT_EQ(ScanBytes(test::readAll(f.exif)), scan);
  EXPECT_EQ(test::readAll(f.png), f.pngBytes);
  WriteColorLabelToFiles({f.exif}, "");
  EXPECT_FALSE(HasExifKey(f.exif, "Exif.Photo.UserComment"));
  EXPECT_TRUE(imaging::ReadRatingAndColorLabel(f.exif).colorLabel.isEmpty());
}

TEST(RatingCommands, TwelveItemsInMenuOrder) {
  const auto& c = RatingCommands();
  ASSERT_EQ(c.size(), 12);
  int ratings = 0;
  for (const auto& item : c) ratings += item.isRating;
  EXPECT_EQ(ratings, 6);
  EXPECT_STREQ(c[0].caption, "5 - Excellent");
  EXPECT_EQ(c[0].rating, 5);
  EXPECT_STREQ(c[5].name, "Unrated1");
  EXPECT_EQ(c[5].rating, -1);
  EXPECT_STREQ(c[6].label, "Important");
  EXPECT_STREQ(c[11].label, "");
  EXPECT_STREQ(c[10].shortcut, "Ctrl+Alt+1");
}

TEST(ThumbnailIcons, OnlyForJpegNamesWithTheOptionOn) {
  struct Case {
    bool option;
    const char* name;
    int rating;
    const char* comment;
    int ppi;
    QList<int> icons;
    int tagX;
  } cases[] = {
      {true, "/a/x.JPG", 2, "  Work ", 96, {1, 8}, 16},
      {true, "/a/x.jpe", -1, "Later", 192, {5}, 32},
      {true, "/a/x.jpeg", 5, "work", 96, {4}, 0},
      {true, "/a/x.png", 5, "Work", 96, {}, 0},
      {false, "/a/x.jpg", 5, "Work", 96, {}, 0},
      {true, "/a/x.jpg.txt", 5, "Work", 96, {}, 0},
  };
  for (const auto& c : cases) {
    const auto got = ThumbnailIcons(c.option, c.name, c.rating, c.comment, c.ppi);
    QList<int> indexes;
    for (const auto& i : got) indexes.append(i.index);
    EXPECT_EQ(indexes, c.icons) << c.name;
    if (!got.isEmpty() && got.last().index >= 5) {
      EXPECT_EQ(got.last().position.x(), c.tagX) << c.name;
    }
  }
}

// The state the last entry of that name gives; -1 when the rules leave the command as it was.
int Final(const QList<CommandState>& states, const char* name) {
  int value = -1;
  for (const auto& s : states)
    if (QLatin1String(s.name) == QLatin1String(name)) value = s.enabled ? 1 : 0;
  return value;
}

TEST(SelectionCommandStates, FollowTheSelection) {
  struct Case {
    int count;
    bool known;
    const char* first;
    int rename, compare, info, rating, video, email;
  } cases[] = {
      {0, false, "", 0, 0, 0, 0, 0, 0},
      {1, true, "/a/x.jpg", 1, 0, 1, 1, -1, 1},  // a known picture leaves the video items alone
      {2, true, "/a/x.jpg", 1, 1, 1, 1, -1, 1},
      {3, true, "/a/x.jpg", 1, 0, 1, 1, -1, 1},
      {1, false, "/a/clip.wmv", 0, 0, 0, 0, 1, 1},
      {2, false, "/a/clip.wmv", 0, 1, 0, 0, 0, 1},  // two videos: no video items
      {1, false, "/a/folder", 0, 0, 0, 0, 0, 1},
  };
  for (const auto& c : cases) {
    const auto s = SelectionCommandStates({c.count, c.known, c.first});
    EXPECT_EQ(Final(s, "RenameSelected"), c.rename) << c.count << c.first;
    EXPECT_EQ(Final(s, "RenameSelected1"), c.rename);
    EXPECT_EQ(Final(s, "CompareButton1"), c.compare) << c.count << c.first;
    EXPECT_EQ(Final(s, "CompareImages1"), c.compare) << c.count << c.first;
    EXPECT_EQ(Final(s, "SetImageInfo1"), c.info) << c.count << c.first;
    EXPECT_EQ(Final(s, "GenerateImageInfotoCSV1"), c.info) << c.count << c.first;
    EXPECT_EQ(Final(s, "RatingItems"), c.rating) << c.count << c.first;
    for (const char* video : {"Video1", "Video2", "Play2", "Play3"})
      EXPECT_EQ(Final(s, video), c.video) << video << " " << c.count << c.first;
    EXPECT_EQ(Final(s, "EmailSelected1"), c.email) << c.count << c.first;
  }
}

TEST(ThumbImageCommandStates, KnownFirstFileEnablesThem) {
  for (const bool known : {true, false}) {
    const auto s = ThumbImageCommandStates(known);
    EXPECT_EQ(s.size(), 6);
    for (const auto& state : s) EXPECT_EQ(state.enabled, known) << state.name;
  }
}

TEST(WallpaperCommands, FiveModesAndTheFolderWithItsSeparator) {
  const auto& w = WallpaperCommands();
  ASSERT_EQ(w.size(), 5);
  EXPECT_STREQ(w[0].mode, "Tiled");
  EXPECT_STREQ(w[4].dropName, "WallpaperFilled2");
  EXPECT_EQ(FolderWithSeparator("/home/u/pics/a.jpg"), "/home/u/pics/");
  EXPECT_EQ(FolderWithSeparator("/a.jpg"), "/");
}

TEST(IsKnownImageFile, VideosAndUnknownExtensionsAreNotKnown) {
  const std::pair<const char*, bool> cases[] = {{"/a/x.jpg", true}, {"/a/x.PNG", true}, {"/a/x.tif", true},
                                                {"/a/x.avi", false}, {"/a/x.mp4", false}, {"/a/x.txt", false},
                                                {"/a/folder", false}};
  for (const auto& [path, known] : cases) EXPECT_EQ(IsKnownImageFile(path), known) << path;
}

}  // namespace
}  // namespace korvana::viewer
