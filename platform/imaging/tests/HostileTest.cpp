// Truncated, empty and hostile files give an error (or a marked partial picture), never a crash,
// and never an allocation beyond the decode limit.
#include <gtest/gtest.h>

#include <QFile>

#include <zlib.h>

#include "platform/imaging/Imaging.h"
#include "platform/imaging/tests/Fixtures.h"
#include "tests/support/TestEnv.h"

using namespace korvana::imaging;
using namespace korvana::imaging::test;
using korvana::test::freshDir;
using korvana::test::readAll;
using korvana::test::writeAll;

namespace {

// Restores the process-wide limit when a test changes it.
struct LimitGuard {
  explicit LimitGuard(qint64 pixels) { SetMaxDecodedPixels(pixels); }
  ~LimitGuard() { SetMaxDecodedPixels(0); }
};

QByteArray Be32(quint32 v) {
  QByteArray b(4, 0);
  for (int i = 0; i < 4; ++i) b[i] = char(v >> (24 - 8 * i));
  return b;
}

QByteArray PngChunk(const char* type, const QByteArray& data) {
  QByteArray body = QByteArray(type, 4) + data;
  const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size())));
  return Be32(quint32(data.size())) + body + Be32(crc);
}

QByteArray PngHeader(quint32 w, quint32 h, int colourType = 2) {
  QByteArray ihdr = Be32(w) + Be32(h);
  ihdr.append(char(8));
  ihdr.append(char(colourType));
  ihdr.append(3, '\0');
  return QByteArray("\x89PNG\r\n\x1A\n", 8) + PngChunk("IHDR", ihdr);
}

}  // namespace

TEST(Hostile, EmptyAndTruncatedFiles) {
  const QString dir = freshDir("truncated");
  const QImage source = Quadrants(96, 64);
  for (const char* ext : {"jpg", "png", "tif", "gif", "webp", "jp2", "bmp", "pcx", "psd", "tga", "jxr", "heic", "pdf", "ico"}) {
    SCOPED_TRACE(ext);
    const QString whole = dir + "/whole." + ext;
    if (!SaveImage(source, whole)) continue;  // an encoder missing on this system
    const QByteArray bytes = readAll(whole);
    const QString empty = dir + "/empty." + ext;
    writeAll(empty, {});
    const DecodeResult e = DecodeImage(empty);
    EXPECT_FALSE(e.ok());
    EXPECT_FALSE(e.error.isEmpty());
    EXPECT_FALSE(ReadParams(empty).ok());
    EXPECT_EQ(FrameCount(empty), 0);
    for (const qsizetype keep : {qsizetype(1), qsizetype(8), qsizetype(40), bytes.size() / 2, bytes.size() - 3}) {
      const QString cut = dir + QStringLiteral("/cut%1.").arg(keep) + ext;
      writeAll(cut, bytes.left(keep));
      const DecodeResult r = DecodeImage(cut);
      // Either a clear error, or a picture of the file's size (libraries that show what arrived).
      if (r.ok()) {
        EXPECT_EQ(r.image.size(), QSize(96, 64)) << keep;
      } else {
        EXPECT_FALSE(r.error.isEmpty()) << keep;
      }
    }
  }
  // JPEG and PNG cut after two thirds keep what arrived and say that the picture is incomplete. The
  // quadrants carry noise so that the picture data, not the header, makes up the file.
  QImage noisy = Quadrants(256, 256);
  quint32 state = 7;
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) {
      state = state * 1664525u + 1013904223u;
      const QColor c = noisy.pixelColor(x, y);
      const int d = int(state >> 27);  // 0..31
      noisy.setPixelColor(x, y, QColor(qBound(0, c.red() - d, 255), qBound(0, c.green() + d - 16, 255), qBound(0, c.blue() - d, 255)));
    }
  const QByteArray encoded[] = {EncodeJpeg(noisy, 95), QByteArray()};
  QByteArray png;
  ASSERT_TRUE(EncodeImage({noisy}, ImageFormat::Png, &png));
  for (const auto& [ext, bytes] : {std::pair<const char*, QByteArray>{"jpg", encoded[0]}, {"png", png}}) {
    const QString cut = dir + "/part." + ext;
    writeAll(cut, bytes.left(bytes.size() * 2 / 3));
    const DecodeResult r = DecodeImage(cut);
    ASSERT_TRUE(r.ok()) << ext << ": " << r.error.toStdString();
    EXPECT_TRUE(r.error.contains("incomplete")) << ext << ": " << r.error.toStdString();
    EXPECT_EQ(r.image.size(), QSize(256, 256));
    const QColor topLeft = r.image.pixelColor(64, 64), topRight = r.image.pixelColor(192, 64);
    EXPECT_GT(topLeft.red(), 180) << ext;  // the top half arrived
    EXPECT_GT(topRight.green(), 180) << ext;
  }
}

TEST(Hostile, HugeDimensionsAreRefusedBeforeAllocating) {
  const QString dir = freshDir("huge");
  // 60000 x 60000 claimed by headers that carry no pixel data.
  QByteArray jpegHeader = EncodeJpeg(Quadrants(16, 16), 90);
  {
    // Patch the SOF0 size fields to 60000 x 60000.
    const qsizetype sof = jpegHeader.indexOf(QByteArray("\xFF\xC0", 2));
    ASSERT_GT(sof, 0);
    jpegHeader[sof + 5] = char(60000 >> 8);
    jpegHeader[sof + 6] = char(60000 & 0xFF);
    jpegHeader[sof + 7] = char(60000 >> 8);
    jpegHeader[sof + 8] = char(60000 & 0xFF);
  }
  QByteArray gif("GIF89a", 6);
  gif.append(QByteArray("\x60\xEA\x60\xEA\x00\x00\x00", 7));  // 60000 x 60000 screen, no colour table
  gif.append(QByteArray("\x2C\0\0\0\0\x60\xEA\x60\xEA\x00\x02\x02\x4C\x01\x00\x3B", 16));
  QByteArray bmp("BM", 2);
  {
    QByteArray h(52, '\0');
    auto put32 = [&](int at, quint32 v) { for (int i = 0; i < 4; ++i) h[at + i] = char(v >> (8 * i)); };
    put32(8, 54);      // pixel data offset (from the file start, counting the 2-byte magic)
    put32(12, 40);     // header size
    put32(16, 60000);  // width
    put32(20, 60000);  // height
    h[24] = 1;         // planes
    h[26] = 24;        // bits
    bmp.append(h);
  }
  struct Case {
    const char* name;
    QByteArray bytes;
  };
  const Case cases[] = {
      {"header.png", PngHeader(60000, 60000) + PngChunk("IEND", {})},
      {"header.jpg", jpegHeader},
      {"header.gif", gif},
      {"header.bmp", bmp},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeAll(dir + "/" + c.name, c.bytes);
    const ParamsResult p = ReadParams(dir + "/" + c.name);
    if (p.ok()) {
      // The parameters are told as the file claims them; decoding is refused.
      EXPECT_EQ(p.params.width, 60000);
    }
    const DecodeResult r = DecodeImage(dir + "/" + c.name);
    EXPECT_FALSE(r.ok());
    EXPECT_FALSE(r.error.isEmpty());
  }
  // The limit is a setting: at 1/8 the JPEG would be 7500 x 7500, still above a 10-megapixel limit.
  LimitGuard limit(10'000'000);
  DecodeOptions eighth;
  eighth.jpegScale = JpegScale::Eighth;
  const DecodeResult r = DecodeImage(dir + "/header.jpg", eighth);
  EXPECT_FALSE(r.ok());
  EXPECT_TRUE(r.error.contains("exceeds the limit")) << r.error.toStdString();
  // A picture within the limit still decodes, and a per-call limit overrides the setting.
  const QString ok = dir + "/fine.png";
  ASSERT_TRUE(SaveImage(Quadrants(400, 300), ok));
  EXPECT_TRUE(DecodeImage(ok).ok());
  DecodeOptions tight;
  tight.maxPixels = 400 * 300 - 1;
  EXPECT_FALSE(DecodeImage(ok, tight).ok());
  tight.maxPixels = 400 * 300;
  EXPECT_TRUE(DecodeImage(ok, tight).ok());
}

TEST(Hostile, PngBomb) {
  // 20000 x 20000 grey pixels of zero: a file of about 400 KB that inflates to 400 MB.
  const quint32 side = 20000;
  QByteArray raw;
  z_stream z{};
  ASSERT_EQ(deflateInit(&z, 9), Z_OK);
  QByteArray row(qsizetype(side) + 1, '\0');
  QByteArray out(1 << 20, '\0');
  for (quint32 y = 0; y < side; ++y) {
    z.next_in = reinterpret_cast<Bytef*>(row.data());
    z.avail_in = uInt(row.size());
    do {
      z.next_out = reinterpret_cast<Bytef*>(out.data());
      z.avail_out = uInt(out.size());
      deflate(&z, y + 1 == side ? Z_FINISH : Z_NO_FLUSH);
      raw.append(out.constData(), out.size() - qsizetype(z.avail_out));
    } while (z.avail_in > 0 || (y + 1 == side && z.avail_out == 0));
  }
  deflateEnd(&z);
  const QString path = freshDir("bomb") + "/bomb.png";
  writeAll(path, PngHeader(side, side, 0) + PngChunk("IDAT", raw) + PngChunk("IEND", {}));
  ASSERT_LT(QFile(path).size(), 2 * 1024 * 1024);
  LimitGuard limit(100'000'000);
  const ParamsResult p = ReadParams(path);
  ASSERT_TRUE(p.ok());
  EXPECT_EQ(p.params.width, 20000);
  const DecodeResult r = DecodeImage(path);
  EXPECT_FALSE(r.ok());
  EXPECT_TRUE(r.error.contains("exceeds the limit")) << r.error.toStdString();
}

TEST(Hostile, TiffDirectoryLoops) {
  // A little-endian TIFF of 2 x 2 grey pixels whose directory chain loops: IFD A -> IFD B -> IFD A,
  // and a second file whose only directory points at itself.
  auto build = [](bool twoDirectories) {
    QByteArray t("II*\0", 4);
    auto put16 = [&](quint16 v) { t.append(char(v & 0xFF)); t.append(char(v >> 8)); };
    auto put32 = [&](quint32 v) { for (int i = 0; i < 4; ++i) t.append(char(v >> (8 * i))); };
    put32(8);
    const quint32 ifdSize = 2 + 8 * 12 + 4;
    const quint32 a = 8, b = a + ifdSize, pixels = twoDirectories ? b + ifdSize : a + ifdSize;
    auto ifd = [&](quint32 next) {
      put16(8);
      auto entry = [&](quint16 tag, quint16 type, quint32 value) { put16(tag); put16(type); put32(1); put32(value); };
      entry(256, 3, 2);        // width
      entry(257, 3, 2);        // height
      entry(258, 3, 8);        // bits per sample
      entry(259, 3, 1);        // no compression
      entry(262, 3, 1);        // black is zero
      entry(273, 4, pixels);   // strip offset
      entry(278, 3, 2);        // rows per strip
      entry(279, 4, 4);        // strip byte count
      put32(next);
    };
    ifd(twoDirectories ? b : a);
    if (twoDirectories) ifd(a);
    t.append(QByteArray("\x00\x40\x80\xFF", 4));
    return t;
  };
  const QString dir = freshDir("tiffloop");
  for (bool two : {false, true}) {
    const QString path = dir + (two ? "/pair.tif" : "/self.tif");
    writeAll(path, build(two));
    const int frames = FrameCount(path);
    EXPECT_GE(frames, 1);
    EXPECT_LE(frames, 2);
    const DecodeResult r = DecodeImage(path);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.image.size(), QSize(2, 2));
    EXPECT_EQ(r.image.pixelColor(1, 1).red(), 255);
    const QList<DecodeResult> all = DecodeAllFrames(path);
    EXPECT_LE(all.size(), 2);
  }
}

TEST(Hostile, ExifWithOffsetsOutOfRange) {
  // EXIF blocks whose directory, entry count and thumbnail offsets point outside the block.
  auto app1 = [](const QByteArray& tiff) {
    const int len = 2 + 6 + int(tiff.size());
    return QByteArray("\xFF\xE1", 2) + char(len >> 8) + char(len & 0xFF) + QByteArray("Exif\0\0", 6) + tiff;
  };
  const QByteArray plain = EncodeJpeg(Quadrants(32, 32), 90);
  QList<QByteArray> blocks;
  blocks << QByteArray("MM\0\x2A\x7F\xFF\xFF\xF0", 8);                                   // IFD0 far away
  blocks << QByteArray("II\x2A\0\x08\0\0\0\xFF\xFF", 10);                                // 65535 entries
  {
    // IFD0 with orientation, then IFD1 whose thumbnail offset and length run past the end.
    QByteArray t("II\x2A\0\x08\0\0\0", 8);
    auto put16 = [&](quint16 v) { t.append(char(v & 0xFF)); t.append(char(v >> 8)); };
    auto put32 = [&](quint32 v) { for (int i = 0; i < 4; ++i) t.append(char(v >> (8 * i))); };
    put16(1);
    put16(0x0112); put16(3); put32(1); put32(6);
    put32(26);  // next IFD
    put16(2);
    put16(0x0201); put16(4); put32(1); put32(0xFFFFFF00);
    put16(0x0202); put16(4); put32(1); put32(0x7FFFFFFF);
    put32(0);
    blocks << t;
    QByteArray loop = t;
    loop[22] = 8;  // IFD0's next pointer back to itself
    loop[23] = 0;
    blocks << loop;
  }
  const QString dir = freshDir("badexif");
  int index = 0;
  for (const QByteArray& block : blocks) {
    SCOPED_TRACE(index);
    const QString path = dir + QStringLiteral("/bad%1.jpg").arg(index++);
    writeAll(path, plain.left(2) + app1(block) + plain.mid(2));
    const ParamsResult p = ReadParams(path);
    ASSERT_TRUE(p.ok()) << p.error.toStdString();
    EXPECT_FALSE(p.params.hasExifThumbnail);
    EXPECT_TRUE(ExifThumbnail(path).isNull());
    DecodeOptions o;
    o.applyExifOrientation = true;
    o.preferExifThumbnail = true;
    o.requestedSize = QSize(16, 16);
    const DecodeResult r = DecodeImage(path, o);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.image.size(), QSize(32, 32));
    ReadMetadata(path);  // must return, whatever it makes of the block
    // A rating write either succeeds without touching the picture data or fails cleanly.
    const QByteArray before = readAll(path);
    QString error;
    if (SetRating(path, 3, &error)) {
      EXPECT_EQ(ScanBytes(readAll(path)), ScanBytes(before));
    } else {
      EXPECT_EQ(readAll(path), before);
      EXPECT_FALSE(error.isEmpty());
    }
  }
}

TEST(Hostile, GarbageWithImageExtensions) {
  const QString dir = freshDir("garbage");
  QByteArray noise(4096, '\0');
  quint32 x = 12345;
  for (char& c : noise) { x = x * 1103515245u + 12345u; c = char(x >> 24); }
  int n = 0;
  for (const ExtensionEntry& e : ExtensionTable()) {
    const QString path = dir + QStringLiteral("/noise%1.").arg(n++) + QString::fromLatin1(e.extension).toLower();
    writeAll(path, noise);
    const DecodeResult r = DecodeImage(path);
    // Raw Group 3 fax has no signature: any bytes are some bilevel picture.
    if (e.format == ImageFormat::Fax) continue;
    EXPECT_FALSE(r.ok()) << e.extension;
    EXPECT_FALSE(r.error.isEmpty()) << e.extension;
  }
}
