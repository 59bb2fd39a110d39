// JPEG reduction and the "Auto" rule, parameters-only reads, EXIF orientation on load, the EXIF
// thumbnail path, and the format registry.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>

#include <cstring>
#include <vector>

#include <png.h>

#include <cstdio>
#include <jpeglib.h>

#include "platform/imaging/Codecs.h"
#include "platform/imaging/Imaging.h"
#include "platform/imaging/tests/Fixtures.h"
#include "tests/support/TestEnv.h"

using namespace korvana::imaging;
using namespace korvana::imaging::test;
using korvana::test::freshDir;
using korvana::test::readAll;
using korvana::test::writeAll;

TEST(JpegScale, FixedChoicesGiveTheirReduction) {
  // 4000 x 3000 at 1/8 is 500 x 375; sizes that do not divide evenly round up.
  struct Case {
    QSize stored;
    JpegScale scale;
    QSize decoded;
    int denominator;
  };
  const Case cases[] = {
      {{4000, 3000}, JpegScale::Eighth, {500, 375}, 8},  {{4000, 3000}, JpegScale::Quarter, {1000, 750}, 4},
      {{4000, 3000}, JpegScale::Half, {2000, 1500}, 2},  {{4000, 3000}, JpegScale::Full, {4000, 3000}, 1},
      {{1001, 333}, JpegScale::Eighth, {126, 42}, 8},     {{1001, 333}, JpegScale::Half, {501, 167}, 2},
  };
  const QString dir = freshDir("jpegscale");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored.width());
    const QString path = dir + QStringLiteral("/p%1x%2.jpg").arg(c.stored.width()).arg(c.stored.height());
    if (!QFile::exists(path)) writeAll(path, EncodeJpeg(Quadrants(c.stored.width(), c.stored.height()), 80));
    DecodeOptions o;
    o.jpegScale = c.scale;
    const DecodeResult r = DecodeImage(path, o);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.image.size(), c.decoded);
    EXPECT_EQ(r.scaleDenominator, c.denominator);
    EXPECT_EQ(QSize(r.params.width, r.params.height), c.stored);  // the file's own size
    EXPECT_TRUE(HasQuadrants(r.image, 40));
  }
}

TEST(JpegScale, AutoTakesTheLargestReductionThatCoversTheRequest) {
  struct Case {
    QSize image, requested;
    int denominator;
  };
  const Case cases[] = {
      {{5120, 2880}, {800, 600}, 4},   // 1280 x 720 covers; 640 x 360 does not
      {{4000, 3000}, {500, 375}, 8},   // exactly covered at 1/8
      {{4000, 3000}, {501, 375}, 4},   // one pixel more than 1/8 gives
      {{4000, 3000}, {4000, 3000}, 1},
      {{4000, 3000}, {5000, 100}, 1},  // larger than the picture: full size
      {{300, 200}, {800, 600}, 1},
      {{4000, 3000}, {0, 0}, 1},       // nothing requested: full size
      {{4000, 3000}, {800, 0}, 1},
      {{1001, 333}, {126, 42}, 8},     // rounded up as the decoder rounds
      {{1001, 333}, {127, 42}, 4},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AutoJpegDenominator(c.image, c.requested), c.denominator)
        << c.image.width() << "x" << c.image.height() << " into " << c.requested.width() << "x" << c.requested.height();
  // The decoder uses the same rule.
  const QString path = freshDir("auto") + "/wide.jpg";
  writeAll(path, EncodeJpeg(Quadrants(2048, 1536), 80));
  DecodeOptions o;
  o.jpegScale = JpegScale::Auto;
  o.requestedSize = QSize(800, 600);
  DecodeResult r = DecodeImage(path, o);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.scaleDenominator, 2);
  EXPECT_EQ(r.image.size(), QSize(1024, 768));
  o.requestedSize = QSize(256, 192);
  r = DecodeImage(path, o);
  EXPECT_EQ(r.scaleDenominator, 8);
  EXPECT_EQ(r.image.size(), QSize(256, 192));
}

TEST(JpegScale, AutoCountsTheTurnWhenOrientationIsApplied) {
  // Stored 2048 x 1024 with orientation 6 shows 1024 x 2048: a 512 x 1024 request is covered at 1/2
  // after the turn, while the stored sides alone would allow 1/4... only when not turned.
  const QString path = freshDir("autoturn") + "/turned.jpg";
  writeAll(path, WithExif(EncodeJpeg(Quadrants(2048, 1024), 80), {"Exif.Image.Orientation=6"}));
  DecodeOptions o;
  o.jpegScale = JpegScale::Auto;
  o.requestedSize = QSize(512, 1024);
  o.applyExifOrientation = true;
  DecodeResult r = DecodeImage(path, o);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.scaleDenominator, 2);
  EXPECT_EQ(r.image.size(), QSize(512, 1024));
  EXPECT_TRUE(r.orientationApplied);
  o.applyExifOrientation = false;
  r = DecodeImage(path, o);
  EXPECT_EQ(r.scaleDenominator, 1);  // 2048 x 1024 stored must cover 512 x 1024 unturned
  EXPECT_FALSE(r.orientationApplied);
}

// A TIFF block built by hand: IFD0 pointing at an Exif directory with the two pixel dimensions, then
// IFD1 whose thumbnail is of another size.
TEST(Params, ExifPixelSizeComesFromTheExifDirectory) {
  struct Block {
    bool little;
    QByteArray b;
    void u16(quint16 v) { little ? b.append(char(v)).append(char(v >> 8)) : b.append(char(v >> 8)).append(char(v)); }
    void u32(quint32 v) {
      if (little) u16(quint16(v)), u16(quint16(v >> 16));
      else u16(quint16(v >> 16)), u16(quint16(v));
    }
    void entry(quint16 tag, quint16 type, quint32 value) {
      u16(tag), u16(type), u32(1);
      if (type == 3) u16(quint16(value)), u16(0);
      else u32(value);
    }
  };
  struct Case {
    const char* name;
    bool little;
    quint16 type;          // of the dimension entries
    qint64 exifIfdAt;      // where IFD0's pointer says the Exif directory is (-1: where it is)
    int entriesCut;        // bytes the block is cut short by
    QSize want;
  };
  const Case cases[] = {
      {"little endian, LONG", true, 4, -1, 0, QSize(2560, 1600)},
      {"big endian, SHORT", false, 3, -1, 0, QSize(2560, 1600)},
      {"pointer past the end", true, 4, 4096, 0, QSize()},
      {"directory cut short", true, 4, -1, 20, QSize()},
      {"unusable type", true, 5, -1, 0, QSize()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Block t{c.little, {}};
    t.b.append(c.little ? "II" : "MM");
    t.u16(42);
    t.u32(8);
    // IFD0 at 8: one entry (the Exif pointer), next IFD at 26 + 30.
    const quint32 exifAt = 8 + 2 + 12 + 4;
    t.u16(1);
    t.entry(0x8769, 4, c.exifIfdAt >= 0 ? quint32(c.exifIfdAt) : exifAt);
    t.u32(exifAt + 2 + 2 * 12 + 4);
    // The Exif directory: the two dimensions.
    t.u16(2);
    t.entry(0xA002, c.type, 2560);
    t.entry(0xA003, c.type, 1600);
    t.u32(0);
    // IFD1: the thumbnail's own size entries (width and length), no thumbnail data.
    t.u16(2);
    t.entry(0x0100, 4, 196);
    t.entry(0x0101, 4, 122);
    t.u32(0);
    if (c.entriesCut) t.b.truncate(qsizetype(exifAt) + 2 + 24 - c.entriesCut);
    ImageParams p;
    korvana::imaging::detail::ApplyExifSummary(reinterpret_cast<const uchar*>(t.b.constData()), size_t(t.b.size()), p);
    EXPECT_TRUE(p.hasExif);
    EXPECT_EQ(p.exifPixelSize, c.want);
  }
}

TEST(Params, ReadWithoutDecoding) {
  const QString dir = freshDir("params");
  QImage thumbSource = Quadrants(160, 120);
  QByteArray jpeg = EncodeJpeg(Quadrants(640, 480), 85);
  jpeg = WithExif(jpeg, {"Exif.Image.Orientation=8", "Exif.Image.XResolution=300/1", "Exif.Image.YResolution=300/1",
                         "Exif.Image.ResolutionUnit=2", "Exif.Photo.PixelXDimension=640",
                         "Exif.Photo.PixelYDimension=480"});
  writeAll(dir + "/photo.jpg", jpeg);
  JpegMetadataChanges thumb;
  thumb.setExifThumbnail = true;
  thumb.exifThumbnail = thumbSource;
  QString error;
  ASSERT_TRUE(WriteJpegMetadata(dir + "/photo.jpg", thumb, &error)) << error.toStdString();

  const ParamsResult p = ReadParams(dir + "/photo.jpg");
  ASSERT_TRUE(p.ok()) << p.error.toStdString();
  EXPECT_EQ(p.params.format, ImageFormat::Jpeg);
  EXPECT_EQ(p.params.formatName, "JPEG");
  EXPECT_EQ(p.params.width, 640);
  EXPECT_EQ(p.params.height, 480);
  EXPECT_EQ(p.params.bitsPerSample, 8);
  EXPECT_EQ(p.params.samplesPerPixel, 3);
  EXPECT_EQ(p.params.frameCount, 1);
  EXPECT_TRUE(p.params.hasExif);
  EXPECT_EQ(p.params.exifOrientation, 8);
  EXPECT_TRUE(p.params.hasExifThumbnail);
  EXPECT_EQ(p.params.exifThumbnailSize, QSize(160, 120));
  // The photo's EXIF pixel size is the Exif directory's, not the thumbnail's.
  EXPECT_EQ(p.params.exifPixelSize, QSize(640, 480));
  EXPECT_DOUBLE_EQ(p.params.dpiX, 300);
  EXPECT_EQ(p.params.fileSize, QFile(dir + "/photo.jpg").size());

  const QImage t = ExifThumbnail(dir + "/photo.jpg");
  EXPECT_EQ(t.size(), QSize(160, 120));
  EXPECT_TRUE(HasQuadrants(t, 40));

  // The thumbnail serves a request it covers, and not a larger one.
  DecodeOptions o;
  o.preferExifThumbnail = true;
  o.requestedSize = QSize(150, 100);
  DecodeResult r = DecodeImage(dir + "/photo.jpg", o);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.scaleDenominator, 0);
  EXPECT_EQ(r.image.size(), QSize(160, 120));
  o.requestedSize = QSize(200, 100);
  r = DecodeImage(dir + "/photo.jpg", o);
  EXPECT_EQ(r.scaleDenominator, 1);
  EXPECT_EQ(r.image.size(), QSize(640, 480));

  // A PNG: alpha, 16-bit samples, resolution from pHYs.
  const QString png = dir + "/deep.png";
  {
    FILE* f = std::fopen(png.toLocal8Bit().constData(), "wb");
    png_structp w = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(w);
    png_init_io(w, f);
    png_set_IHDR(w, info, 5, 3, 16, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_pHYs(w, info, 3780, 3780, PNG_RESOLUTION_METER);  // 96 dpi
    png_write_info(w, info);
    std::vector<png_uint_16> row(5 * 4, 0xFFFF);
    for (int y = 0; y < 3; ++y) png_write_row(w, reinterpret_cast<png_bytep>(row.data()));
    png_write_end(w, info);
    png_destroy_write_struct(&w, &info);
    std::fclose(f);
  }
  const ParamsResult pp = ReadParams(png);
  ASSERT_TRUE(pp.ok());
  EXPECT_EQ(pp.params.bitsPerSample, 16);
  EXPECT_EQ(pp.params.samplesPerPixel, 4);
  EXPECT_TRUE(pp.params.hasAlpha);
  EXPECT_NEAR(pp.params.dpiX, 96, 0.1);
  EXPECT_FALSE(pp.params.hasExif);
  EXPECT_EQ(pp.params.exifOrientation, 0);
  EXPECT_EQ(FrameCount(png), 1);
}

TEST(Orientation, SixTurnsThreeByTwoIntoTwoByThree) {
  // A 3 x 2 picture with EXIF orientation 6, stored losslessly (PNG with an eXIf chunk), turns
  // 90 degrees clockwise on load: the bottom-left corner comes to the top left.
  const QImage source = Corners(3, 2);
  QByteArray exif;
  {
    // Big-endian TIFF header, IFD0 with one entry: Orientation = 6.
    const char block[] = {'M', 'M', 0, 42, 0, 0, 0, 8, 0, 1, 0x01, 0x12, 0, 3, 0, 0, 0, 1, 0, 6, 0, 0, 0, 0, 0, 0, 0, 0};
    exif = QByteArray(block, sizeof block);
  }
  const QString path = freshDir("orient") + "/small.png";
  {
    FILE* f = std::fopen(path.toLocal8Bit().constData(), "wb");
    png_structp w = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(w);
    png_init_io(w, f);
    png_set_IHDR(w, info, 3, 2, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_eXIf_1(w, info, png_uint_32(exif.size()), reinterpret_cast<png_bytep>(exif.data()));
    png_write_info(w, info);
    const QImage rgb = source.convertToFormat(QImage::Format_RGB888);
    for (int y = 0; y < 2; ++y) png_write_row(w, const_cast<png_bytep>(rgb.constScanLine(y)));
    png_write_end(w, info);
    png_destroy_write_struct(&w, &info);
    std::fclose(f);
  }
  DecodeOptions o;
  o.applyExifOrientation = true;
  const DecodeResult r = DecodeImage(path, o);
  ASSERT_TRUE(r.ok()) << r.error.toStdString();
  EXPECT_EQ(r.params.exifOrientation, 6);
  EXPECT_TRUE(r.orientationApplied);
  ASSERT_EQ(r.image.size(), QSize(2, 3));
  EXPECT_EQ(r.image.pixelColor(0, 0), QColor(0, 0, 255));    // was bottom-left
  EXPECT_EQ(r.image.pixelColor(1, 0), QColor(255, 0, 0));    // was top-left
  EXPECT_EQ(r.image.pixelColor(0, 2), QColor(255, 255, 0));  // was bottom-right
  EXPECT_EQ(r.image.pixelColor(1, 2), QColor(0, 255, 0));    // was top-right
  // Without the option the picture stays as stored.
  const DecodeResult stored = DecodeImage(path);
  EXPECT_EQ(stored.image.size(), QSize(3, 2));
  EXPECT_FALSE(stored.orientationApplied);

  // The same through a JPEG of solid blocks, where block centres survive compression.
  const QString jpeg = freshDir("orientjpeg") + "/blocks.jpg";
  writeAll(jpeg, WithExif(EncodeJpeg(Quadrants(48, 32), 95), {"Exif.Image.Orientation=6"}));
  const DecodeResult j = DecodeImage(jpeg, o);
  ASSERT_EQ(j.image.size(), QSize(32, 48));
  const QColor topLeft = j.image.pixelColor(8, 12), topRight = j.image.pixelColor(24, 12);
  EXPECT_GT(topLeft.blue(), 200);   // blue (bottom-left) is now top-left
  EXPECT_GT(topRight.red(), 200);   // red (top-left) is now top-right
  EXPECT_LT(topRight.green(), 60);
}

TEST(Registry, KnownFormatTestByExtension) {
  // Every entry of the known-formats mask is in the table.
  const QString mask =
      "*.TIF|*.TIFF|*.FAX|*.G3N|*.G3F|*.XIF|*.GIF|*.JPG|*.JPEG|*.JPE|*.JIF|*.PCX|*.BMP|*.DIB|*.RLE|*.ICO|*.CUR|*.PNG|"
      "*.DCM|*.DIC|*.DICOM|*.V2|*.WMF|*.EMF|*.TGA|*.TARGA|*.VDA|*.ICB|*.VST|*.PIX|*.PXM|*.PPM|*.PGM|*.PBM|*.WBMP|"
      "*.JP2|*.J2K|*.JPC|*.J2C|*.DCX|*.CRW|*.CR2|*.CR3|*.DNG|*.NEF|*.RAW|*.RAF|*.X3F|*.ORF|*.SRF|*.MRW|*.DCR|*.BAY|"
      "*.PEF|*.SR2|*.ARW|*.KDC|*.MEF|*.3FR|*.K25|*.ERF|*.CAM|*.CS1|*.DC2|*.DCS|*.FFF|*.MDC|*.MOS|*.NRW|*.PTX|*.PXN|"
      "*.RDC|*.RW2|*.RWL|*.IIQ|*.SRW|*.PSD|*.PSB|*.SVG|*.WDP|*.WEBP|*.HDP|*.JXR|*.DDS|*.HEIC|*.HEIF|*.HEICS|*.AVCS|*.HEIFS";
  const QStringList entries = mask.split('|');
  ASSERT_EQ(entries.size(), 89);
  for (const QString& e : entries) {
    const QString ext = e.mid(1);
    EXPECT_NE(FormatForExtension(ext), ImageFormat::Unknown) << ext.toStdString();
    // Nothing on Linux reads EMF; everything else is known.
    EXPECT_EQ(IsKnownImageFormat("/pics/a" + ext.toLower()), ext != ".EMF") << ext.toStdString();
  }
  struct Case {
    const char* path;
    bool known;
    ImageFormat format;
  };
  const Case cases[] = {
      {"/a/B.JPG", true, ImageFormat::Jpeg},      {"/a/b.jPeG", true, ImageFormat::Jpeg},
      {"/a/b.cr3", true, ImageFormat::CameraRaw}, {"/a/b.pdf", true, ImageFormat::Pdf},
      {"/a/b.avif", true, ImageFormat::Avif},     {"/a/b.avi", false, ImageFormat::Unknown},
      {"/a/b.mp4", false, ImageFormat::Unknown},  {"/a/b.wmv", false, ImageFormat::Unknown},
      {"/a/b.jpeg2", false, ImageFormat::Unknown}, {"/a/jpg", false, ImageFormat::Unknown},
      {"/a.jpg/b", false, ImageFormat::Unknown},  {"/a/b.tar.png", true, ImageFormat::Png},
      {"/a/b.eps", false, ImageFormat::PostScript},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsKnownImageFormat(c.path), c.known) << c.path;
    EXPECT_EQ(FormatForPath(c.path), c.format) << c.path;
  }
  EXPECT_TRUE(IsJpegPath("x.JPE"));
  EXPECT_FALSE(IsJpegPath("x.png"));
  EXPECT_TRUE(CanWrite(ImageFormat::PostScript));
  EXPECT_FALSE(CanWrite(ImageFormat::CameraRaw));
}

TEST(Registry, ContentDetection) {
  struct Case {
    QByteArray head;
    ImageFormat format;
  };
  const Case cases[] = {
      {QByteArray("\xFF\xD8\xFF\xE0", 4), ImageFormat::Jpeg},
      {QByteArray("\x89PNG\r\n\x1A\n", 8), ImageFormat::Png},
      {QByteArray("GIF89a"), ImageFormat::Gif},
      {QByteArray("II*\0\x08\0\0\0", 8), ImageFormat::Tiff},
      {QByteArray("II*\0\x10\0\0\0CR", 10), ImageFormat::CameraRaw},
      {QByteArray("RIFF\0\0\0\0WEBPVP8 ", 16), ImageFormat::WebP},
      {QByteArray("%PDF-1.4"), ImageFormat::Pdf},
      {QByteArray("\0\0\0\x18" "ftypheic", 12), ImageFormat::Heif},
      {QByteArray("\0\0\0\x18" "ftypavif", 12), ImageFormat::Avif},
      {QByteArray("8BPS"), ImageFormat::Psd},
      {QByteArray("BM"), ImageFormat::Bmp},
      {QByteArray("P6\n"), ImageFormat::Pnm},
      {QByteArray("<?xml version=\"1.0\"?><svg>"), ImageFormat::Svg},
      {QByteArray("hello"), ImageFormat::Unknown},
      {QByteArray(), ImageFormat::Unknown},
  };
  for (const Case& c : cases) EXPECT_EQ(DetectFormat(c.head), c.format) << c.head.toHex().constData();
}

// ---------------------------------------------------------------------------------------------
// Reduced while decoding (thumbnails)
// ---------------------------------------------------------------------------------------------

TEST(Reduce, CoveringSizeAndBox) {
  struct Case {
    QSize image, requested, covering;
    int box;
  };
  const Case cases[] = {
      {{400, 300}, {100, 100}, {134, 100}, 3},  // the height decides; the width is rounded up
      {{300, 400}, {100, 100}, {100, 134}, 3},
      {{5120, 2880}, {256, 144}, {256, 144}, 20},
      {{401, 301}, {100, 75}, {100, 76}, 4},
      {{100, 80}, {100, 50}, {100, 80}, 1},     // no smaller size covers the width
      {{100, 80}, {200, 200}, {100, 80}, 1},    // never larger than the picture
      {{100, 80}, {0, 0}, {100, 80}, 1},        // no request
      {{4000, 1}, {10, 10}, {4000, 1}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QStringLiteral("%1x%2 to %3x%4").arg(c.image.width()).arg(c.image.height()).arg(c.requested.width())
                     .arg(c.requested.height()).toStdString());
    EXPECT_EQ(CoveringSize(c.image, c.requested), c.covering);
    EXPECT_EQ(CoveringBoxFactor(c.image, c.requested), c.box);
    const QSize boxed = ScaledJpegSize(c.image, c.box);
    if (c.requested.width() > 0 && c.requested.width() <= c.image.width() && c.requested.height() <= c.image.height()) {
      EXPECT_GE(boxed.width(), c.requested.width());
      EXPECT_GE(boxed.height(), c.requested.height());
    }
  }
}

namespace {

// A PNG written by libpng directly: RGBA, interlaced or not, the bottom-right quadrant half
// transparent white.
QByteArray QuadrantsPng(int width, int height, bool interlaced) {
  const QImage src = Quadrants(width, height).convertToFormat(QImage::Format_RGBA8888);
  QByteArray out;
  png_structp w = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(w);
  png_set_write_fn(
      w, &out,
      [](png_structp p, png_bytep d, png_size_t n) {
        static_cast<QByteArray*>(png_get_io_ptr(p))->append(reinterpret_cast<const char*>(d), qsizetype(n));
      },
      nullptr);
  png_set_IHDR(w, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB_ALPHA,
               interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(w, info);
  const int passes = interlaced ? png_set_interlace_handling(w) : 1;
  std::vector<uchar> row(size_t(width) * 4);
  for (int pass = 0; pass < passes; ++pass)
    for (int y = 0; y < height; ++y) {
      std::memcpy(row.data(), src.constScanLine(y), row.size());
      if (y >= height / 2)
        for (int x = width / 2; x < width; ++x) row[size_t(x) * 4 + 3] = 128;
      png_write_row(w, row.data());
    }
  png_write_end(w, info);
  png_destroy_write_struct(&w, &info);
  return out;
}

}  // namespace

TEST(Reduce, WebpAndPngAreReducedInTheDecoder) {
  const QString dir = freshDir("reduce");
  QImage alpha = Quadrants(401, 301).convertToFormat(QImage::Format_ARGB32);
  for (int y = 150; y < 301; ++y)
    for (int x = 200; x < 401; ++x) alpha.setPixelColor(x, y, QColor(255, 255, 255, 128));
  const QString webp = dir + "/opaque.webp", webpAlpha = dir + "/alpha.webp";
  ASSERT_TRUE(SaveImage(Quadrants(401, 301), webp));
  ASSERT_TRUE(SaveImage(alpha, webpAlpha));
  const QString jp2 = dir + "/opaque.jp2";
  ASSERT_TRUE(SaveImage(Quadrants(401, 301), jp2));
  const QString png = dir + "/opaque.png", pngAlpha = dir + "/alpha.png", interlaced = dir + "/interlaced.png";
  ASSERT_TRUE(SaveImage(Quadrants(401, 301), png));
  writeAll(pngAlpha, QuadrantsPng(401, 301, false));
  writeAll(interlaced, QuadrantsPng(401, 301, true));
  struct Case {
    QString path;
    QSize reduced;  // for a request of 100 x 75
    int denominator;
    bool alpha;
    int tolerance;
  };
  const Case cases[] = {
      {webp, {100, 76}, 4, false, 40},
      {webpAlpha, {100, 76}, 4, true, 40},
      {png, {101, 76}, 4, false, 2},         // 4 x 4 boxes, the last ones partial
      {pngAlpha, {101, 76}, 4, true, 2},
      {interlaced, {401, 301}, 1, true, 2},  // interlaced rows arrive in passes: decoded whole
      {jp2, {101, 76}, 3, false, 2},          // two resolution levels fewer (1/4), rounded up
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.toStdString());
    DecodeOptions o;
    o.requestedSize = QSize(100, 75);
    const DecodeResult whole = DecodeImage(c.path, o);
    ASSERT_TRUE(whole.ok()) << whole.error.toStdString();
    EXPECT_EQ(whole.image.size(), QSize(401, 301));  // only on request
    o.reduceToRequestedSize = true;
    const DecodeResult r = DecodeImage(c.path, o);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_TRUE(r.error.isEmpty());
    EXPECT_EQ(r.image.size(), c.reduced);
    EXPECT_EQ(r.scaleDenominator, c.denominator);
    EXPECT_EQ(QSize(r.params.width, r.params.height), QSize(401, 301));
    EXPECT_EQ(r.image.format(), c.alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    EXPECT_TRUE(HasQuadrants(r.image, c.tolerance));
    // The half-transparent quadrant is averaged premultiplied: its colour stays white.
    const QColor bottomRight = r.image.pixelColor(r.image.width() * 3 / 4, r.image.height() * 3 / 4);
    EXPECT_NEAR(bottomRight.alpha(), c.alpha ? 128 : 255, 2);
    EXPECT_GE(bottomRight.red(), 250);
    EXPECT_GE(bottomRight.blue(), 250);
  }
}

TEST(Reduce, BoxesCoverBothSidesAndTruncatedPngKeepsWhatArrived) {
  const QString dir = freshDir("reducecut");
  // 400 x 200 for 50 x 100: the height allows boxes of 2 only.
  QByteArray pngBytes = QuadrantsPng(400, 200, false);
  writeAll(dir + "/plain.png", pngBytes);
  DecodeOptions o;
  o.reduceToRequestedSize = true;
  o.requestedSize = QSize(50, 100);
  EXPECT_EQ(DecodeImage(dir + "/plain.png", o).image.size(), QSize(200, 100));
  // Cut in the middle of the pixel data: the rows that arrived are reduced, the rest is transparent.
  // (The bottom half is noise, so that the cut falls among its rows.)
  QImage noisy(400, 200, QImage::Format_ARGB32);
  noisy.fill(Qt::red);
  quint32 state = 7;
  for (int y = 100; y < 200; ++y)
    for (int x = 0; x < 400; ++x) {
      state = state * 1664525u + 1013904223u;
      noisy.setPixel(x, y, state | 0xFF000000u);
    }
  ASSERT_TRUE(SaveImage(noisy, dir + "/noisy.png"));
  const QByteArray noisyBytes = readAll(dir + "/noisy.png");
  writeAll(dir + "/cut.png", noisyBytes.left(noisyBytes.size() * 3 / 4));
  o.requestedSize = QSize(100, 50);
  const DecodeResult cut = DecodeImage(dir + "/cut.png", o);
  ASSERT_FALSE(cut.image.isNull()) << cut.error.toStdString();
  EXPECT_EQ(cut.image.size(), QSize(100, 50));
  EXPECT_TRUE(cut.error.contains("incomplete")) << cut.error.toStdString();
  EXPECT_EQ(cut.image.pixelColor(10, 2), QColor(255, 0, 0));
  EXPECT_EQ(cut.image.pixelColor(10, 49).alpha(), 0);
}

namespace {

// libjpeg decoding every scan of the file at 1/8.
QImage LibjpegEighth(const QByteArray& bytes) {
  jpeg_decompress_struct cinfo;
  jpeg_error_mgr jerr;
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(bytes.constData()), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&cinfo, TRUE);
  cinfo.scale_num = 1;
  cinfo.scale_denom = 8;
  cinfo.dct_method = JDCT_ISLOW;
  cinfo.out_color_space = JCS_EXT_BGRX;
  jpeg_start_decompress(&cinfo);
  QImage out(int(cinfo.output_width), int(cinfo.output_height), QImage::Format_RGB32);
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = out.scanLine(int(cinfo.output_scanline));
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return out;
}

}  // namespace

// A progressive JPEG at 1/8 is output from its DC scans alone where that gives libjpeg's own pixels
// (no chroma subsampling); a subsampled one is decoded whole. Both equal libjpeg's decode of every
// scan at 1/8.
TEST(JpegScale, ProgressiveEighthFromTheDcScansGivesLibjpegsPixels) {
  QImage source(803, 605, QImage::Format_RGB32);
  quint32 state = 3;
  for (int y = 0; y < source.height(); ++y)
    for (int x = 0; x < source.width(); ++x) {
      state = state * 1664525u + 1013904223u;
      source.setPixel(x, y, qRgb((x * 255 / 803 + int(state >> 28)) & 255, (y * 255 / 605) & 255, int(state >> 24)));
    }
  DecodeOptions eighth;
  eighth.jpegScale = JpegScale::Eighth;
  for (bool subsampled : {false, true}) {
    SCOPED_TRACE(subsampled);
    const QByteArray bytes = EncodeJpeg(source, 90, true, subsampled);
    const QImage reference = LibjpegEighth(bytes);
    const DecodeResult r = DecodeImageData(bytes, "p.jpg", eighth);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_TRUE(r.params.progressive);
    EXPECT_EQ(r.scaleDenominator, 8);
    EXPECT_EQ(r.image.size(), QSize(101, 76));
    EXPECT_EQ(r.image, reference);
    // Without its AC refinements (the last third of the file) the 4:4:4 file still gives the same
    // picture at 1/8, its DC scans coming first.
    if (!subsampled) {
      const QByteArray cut = bytes.left(bytes.size() * 2 / 3) + QByteArray("\xFF\xD9", 2);
      EXPECT_EQ(DecodeImageData(cut, "p.jpg", eighth).image, reference);
    }
    DecodeOptions quarter;
    quarter.jpegScale = JpegScale::Quarter;
    EXPECT_EQ(DecodeImageData(bytes, "p.jpg", quarter).image.size(), QSize(201, 152));
  }
}

// Pictures above 16 MiB live in their own huge-page mapping: they must hold the same pixels and
// behave as any QImage (written in place, copied on write, alpha kept).
TEST(LargePictures, DecodeToTheSamePixelsAndBehaveAsOrdinaryImages) {
  for (const bool alpha : {false, true}) {
    SCOPED_TRACE(alpha ? "alpha" : "opaque");
    QImage source(2300, 1900, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < source.height(); ++y) {
      QRgb* line = reinterpret_cast<QRgb*>(source.scanLine(y));
      for (int x = 0; x < source.width(); ++x)
        line[x] = qRgb((x * 7 + y) & 0xFF, (y * 3) & 0xFF, (x ^ y) & 0xFF);
    }
    if (alpha) source.setPixel(5, 5, qRgba(0, 0, 0, 0));  // one clear pixel: converts back exactly
    QByteArray png;
    {
      QBuffer buffer(&png);
      ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
      ASSERT_TRUE(source.save(&buffer, "PNG"));
    }
    DecodeResult r = DecodeImageData(png, QStringLiteral("large.png"));
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    ASSERT_GE(r.image.sizeInBytes(), qsizetype(16) << 20);
    EXPECT_EQ(r.image.hasAlphaChannel(), alpha);
    EXPECT_TRUE(r.image.convertToFormat(source.format()) == source);

    const QImage shared = r.image;
    const uchar* before = r.image.constBits();
    QImage& decoded = r.image;
    decoded.setPixel(10, 10, qRgb(1, 2, 3));  // shared: the write copies
    EXPECT_EQ(shared.pixel(10, 10), source.pixel(10, 10));
    EXPECT_EQ(decoded.pixel(10, 10), qRgb(1, 2, 3));
    EXPECT_EQ(shared.constBits(), before);
    QImage own = DecodeImageData(png, QStringLiteral("large.png")).image;
    const uchar* bits = own.constBits();
    own.setPixel(0, 0, qRgb(9, 9, 9));  // sole owner: written in place
    EXPECT_EQ(own.constBits(), bits);
    EXPECT_EQ(own.pixel(0, 0), qRgb(9, 9, 9));
  }
}
