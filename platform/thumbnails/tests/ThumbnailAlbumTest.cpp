#include <gtest/gtest.h>

#include <QDataStream>
#include <QIODevice>
#include <QPainter>

#include "platform/thumbnails/ThumbnailAlbum.h"

using namespace korvana;

namespace {

QImage Pattern(int w, int h, bool alpha) {
  QImage img(w, h, alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.fillRect(0, 0, w / 2, h, alpha ? QColor(255, 0, 0, 128) : QColor(Qt::red));
  p.fillRect(w / 2, 0, w - w / 2, h, QColor(Qt::blue));
  return img;
}

AlbumEntry Entry(const QImage& img, bool compressed, qint64 size) {
  AlbumEntry e;
  e.fileSize = size;
  e.mtimeNs = 1700000000123456789LL + size;
  e.imageSize = QSize(4000, 3000);
  e.frameCount = 3;
  e.payload = EncodeThumbnailPayload(img, compressed, &e.encoding);
  return e;
}

QByteArray AlbumHead(quint32 version, quint32 count, const char* magic = "KVTHALB1") {
  QByteArray out;
  QDataStream s(&out, QIODevice::WriteOnly);
  s.setVersion(QDataStream::Qt_6_0);
  s.writeRawData(magic, 8);
  s << version << QString("/pictures") << count;
  return out;
}

}  // namespace

TEST(ThumbnailAlbum, EntriesRoundTripInEveryEncoding) {
  struct Case {
    const char* key;
    bool alpha;
    bool compressed;
    ThumbnailPayload encoding;
  };
  const Case cases[] = {
      {"a.jpg|256x256|0|0", false, false, ThumbnailPayload::Raw},
      {"b.png|256x256|0|0", true, false, ThumbnailPayload::Raw},
      {"c.jpg|128x128|3|0", false, true, ThumbnailPayload::Jpeg},
      {"d.png|128x128|0|2", true, true, ThumbnailPayload::Png},
  };
  AlbumEntries entries;
  for (size_t i = 0; i < std::size(cases); ++i)
    entries.insert(cases[i].key, Entry(Pattern(40, 30, cases[i].alpha), cases[i].compressed, qint64(i) * 1000));
  AlbumEntries read;
  QString folder;
  ASSERT_TRUE(ParseAlbum(SerializeAlbum("/home/u/Pictures", entries), &read, &folder));
  EXPECT_EQ(folder, "/home/u/Pictures");
  ASSERT_EQ(read.size(), entries.size());
  for (const Case& c : cases) {
    const AlbumEntry& a = entries[c.key];
    const AlbumEntry& b = read[c.key];
    EXPECT_EQ(b.encoding, c.encoding) << c.key;
    EXPECT_EQ(b.fileSize, a.fileSize);
    EXPECT_EQ(b.mtimeNs, a.mtimeNs);
    EXPECT_EQ(b.imageSize, a.imageSize);
    EXPECT_EQ(b.frameCount, a.frameCount);
    const QImage img = DecodeThumbnailPayload(b);
    ASSERT_EQ(img.size(), QSize(40, 30)) << c.key;
    EXPECT_EQ(img.hasAlphaChannel(), c.alpha) << c.key;
    const QImage want = Pattern(40, 30, c.alpha).convertToFormat(img.format());
    if (c.encoding == ThumbnailPayload::Raw) {
      EXPECT_EQ(img, want) << c.key;  // raw is exact
    } else {
      const QColor l = img.pixelColor(5, 15), r = img.pixelColor(35, 15);
      EXPECT_GT(l.red(), 200) << c.key;
      EXPECT_GT(r.blue(), 200) << c.key;
    }
  }
}

TEST(ThumbnailAlbum, DamagedAlbumsAreRefusedWhole) {
  AlbumEntries one;
  one.insert("a.jpg|1", Entry(Pattern(8, 8, false), false, 1));
  one.insert("b.jpg|1", Entry(Pattern(8, 8, false), true, 2));
  const QByteArray good = SerializeAlbum("/p", one);
  AlbumEntries sentinel;
  sentinel.insert("keep", AlbumEntry());
  // Every truncation is refused and leaves the caller's entries alone.
  for (qsizetype n = 0; n < good.size(); ++n) {
    AlbumEntries out = sentinel;
    EXPECT_FALSE(ParseAlbum(good.left(n), &out)) << n;
    EXPECT_TRUE(out.contains("keep")) << n;
  }
  QByteArray badEncoding = good;
  {
    // The first entry's encoding byte sits just before its payload's length; set every such byte
    // candidate in turn would be fragile, so build an album whose one entry says encoding 7.
    QByteArray out = AlbumHead(1, 1);
    QDataStream s(&out, QIODevice::WriteOnly | QIODevice::Append);
    s.setVersion(QDataStream::Qt_6_0);
    s << QString("x") << qint64(1) << qint64(2) << qint32(3) << qint32(4) << qint32(1) << quint8(7) << QByteArray("p");
    badEncoding = out;
  }
  const QByteArray cases[] = {
      AlbumHead(1, 0, "KVTHALB2"),            // other magic
      AlbumHead(2, 0),                        // other version
      AlbumHead(1, kMaxAlbumEntries + 1),     // absurd count
      AlbumHead(1, 5),                        // count larger than what follows
      badEncoding,
      good + QByteArray("trailing"),          // bytes after the last entry
  };
  for (const QByteArray& c : cases) {
    AlbumEntries out = sentinel;
    EXPECT_FALSE(ParseAlbum(c, &out)) << c.toHex().left(40).constData();
    EXPECT_TRUE(out.contains("keep"));
  }
  AlbumEntries empty;
  EXPECT_TRUE(ParseAlbum(AlbumHead(1, 0), &empty));
  EXPECT_TRUE(empty.isEmpty());
}

TEST(ThumbnailAlbum, DamagedPayloadsDecodeToNothing) {
  const auto raw = [](quint8 fmt, qint32 w, qint32 h, qsizetype pixelBytes) {
    AlbumEntry e;
    QDataStream s(&e.payload, QIODevice::WriteOnly);
    s << fmt << w << h;
    e.payload.append(QByteArray(pixelBytes, '\x7f'));
    return e;
  };
  struct Case {
    AlbumEntry entry;
    bool decodes;
  };
  AlbumEntry notJpeg;
  notJpeg.encoding = ThumbnailPayload::Jpeg;
  notJpeg.payload = QByteArray("\xff\xd8\xff garbage", 12);
  AlbumEntry empty;
  const Case cases[] = {
      {raw(0, 10, 10, 400), true},
      {raw(1, 10, 10, 400), true},
      {raw(0, 10, 10, 399), false},         // short
      {raw(0, 10, 10, 401), false},         // long
      {raw(2, 10, 10, 400), false},         // unknown pixel format
      {raw(0, 0, 10, 0), false},
      {raw(0, -4, -4, 64), false},
      {raw(0, 9000, 1, 36000), false},      // wider than any thumbnail
      {raw(0, 65536, 65536, 16), false},    // sizes that would overflow
      {notJpeg, false},
      {empty, false},
  };
  for (const Case& c : cases) EXPECT_EQ(!DecodeThumbnailPayload(c.entry).isNull(), c.decodes);
}

TEST(ThumbnailAlbum, BoxShrinkAveragesBlocks) {
  QImage img(4, 2, QImage::Format_RGB32);
  // Red channel 0, 40 / 80, 120 in the left block; green 200 everywhere; blue 10 / 30 on the right.
  const int reds[2][4] = {{0, 40, 255, 255}, {80, 120, 255, 255}};
  const int blues[2][4] = {{0, 0, 10, 10}, {0, 0, 30, 30}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) img.setPixel(x, y, qRgb(reds[y][x], 200, blues[y][x]));
  const QImage out = BoxShrink(img, 2);
  ASSERT_EQ(out.size(), QSize(2, 1));
  EXPECT_EQ(QColor(out.pixel(0, 0)), QColor(60, 200, 0));
  EXPECT_EQ(QColor(out.pixel(1, 0)), QColor(255, 200, 20));
  // Premultiplied alpha is averaged with the colours.
  QImage a(2, 2, QImage::Format_ARGB32_Premultiplied);
  a.fill(Qt::transparent);
  a.setPixel(0, 0, qPremultiply(qRgba(255, 0, 0, 255)));
  const QImage ao = BoxShrink(a, 2);
  EXPECT_EQ(qAlpha(ao.pixel(0, 0)), 64);
  EXPECT_EQ(qRed(ao.pixel(0, 0)), 64);
  // Factors below 2, or above the picture's size, leave it alone.
  EXPECT_EQ(BoxShrink(img, 1), img);
  EXPECT_EQ(BoxShrink(img, 3), img);
  // A partial block at the edge is dropped: 5 x 5 by 2 gives 2 x 2.
  EXPECT_EQ(BoxShrink(QImage(5, 5, QImage::Format_RGB32), 2).size(), QSize(2, 2));
}
