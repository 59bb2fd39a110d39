// Every reader decodes a fixture the test makes: most through the layer's own writers (each writer
// is a direct library call), the rest built by hand or with the library (DNG, SVG,
// animated WebP).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <tiffio.h>
#include <webp/encode.h>
#include <webp/mux.h>

#include "platform/imaging/Imaging.h"
#include "platform/imaging/tests/Fixtures.h"
#include "tests/support/TestEnv.h"

using namespace korvana::imaging;
using namespace korvana::imaging::test;
using korvana::test::freshDir;
using korvana::test::writeAll;
using korvana::test::readAll;

namespace {

struct RoundTrip {
  const char* extension;
  ImageFormat format;
  int tolerance;  // largest channel difference at a quadrant centre
  bool bilevel;
};

}  // namespace

TEST(Readers, DecodeWhatTheWritersWrote) {
  const RoundTrip cases[] = {
      {"jpg", ImageFormat::Jpeg, 40, false},      {"png", ImageFormat::Png, 0, false},
      {"jp2", ImageFormat::Jpeg2000, 0, false},   {"j2k", ImageFormat::J2kCodestream, 0, false},
      {"tif", ImageFormat::Tiff, 0, false},       {"gif", ImageFormat::Gif, 0, false},
      {"webp", ImageFormat::WebP, 40, false},     {"jxr", ImageFormat::JpegXR, 40, false},
      {"bmp", ImageFormat::Bmp, 0, false},        {"ico", ImageFormat::Ico, 0, false},
      {"cur", ImageFormat::Cur, 0, false},        {"ppm", ImageFormat::Pnm, 0, false},
      {"pgm", ImageFormat::Pnm, 0, true},         {"pbm", ImageFormat::Pnm, 0, true},
      {"tga", ImageFormat::Tga, 0, false},        {"wbmp", ImageFormat::Wbmp, 0, true},
      {"pcx", ImageFormat::Pcx, 0, false},        {"dcx", ImageFormat::Dcx, 0, false},
      {"psd", ImageFormat::Psd, 0, false},        {"dds", ImageFormat::Dds, 60, false},
      {"pdf", ImageFormat::Pdf, 10, false},       {"svg", ImageFormat::Svg, 2, false},
  };
  const QString dir = freshDir("roundtrip");
  for (const RoundTrip& c : cases) {
    SCOPED_TRACE(c.extension);
    const QString path = dir + "/picture." + c.extension;
    const QImage source = Quadrants(64, 48, c.bilevel);
    QString error;
    ASSERT_TRUE(SaveImage(source, path, {}, &error)) << error.toStdString();
    const ParamsResult params = ReadParams(path);
    ASSERT_TRUE(params.ok()) << params.error.toStdString();
    EXPECT_EQ(params.params.format, c.format);
    EXPECT_EQ(params.params.width, 64);
    EXPECT_EQ(params.params.height, 48);
    EXPECT_EQ(params.params.frameCount, 1);
    EXPECT_GT(params.params.fileSize, 0);
    const DecodeResult r = DecodeImage(path);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.image.size(), QSize(64, 48));
    EXPECT_TRUE(r.image.format() == QImage::Format_RGB32 || r.image.format() == QImage::Format_ARGB32_Premultiplied);
    EXPECT_TRUE(HasQuadrants(r.image, c.tolerance, c.bilevel));
  }
}

TEST(Readers, HeifAndAvifWhenAnEncoderIsPresent) {
  const QString dir = freshDir("heif");
  int tried = 0;
  for (const char* ext : {"heic", "avif"}) {
    SCOPED_TRACE(ext);
    const QString path = dir + "/picture." + ext;
    QString error;
    if (!SaveImage(Quadrants(64, 48), path, {}, &error)) {
      // Debian's libheif ships both encoders; a build without one cannot make the fixture.
      EXPECT_TRUE(error.contains("encoder")) << error.toStdString();
      continue;
    }
    ++tried;
    const DecodeResult r = DecodeImage(path);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.image.size(), QSize(64, 48));
    EXPECT_TRUE(HasQuadrants(r.image, 50));
    EXPECT_EQ(r.params.frameCount, 1);
  }
  if (tried == 0) GTEST_SKIP() << "no HEVC or AV1 encoder";
}

TEST(Readers, FaxFiles) {
  // ".fax" files are TIFF-based; raw Group 3 data (".g3n", ".g3f") carries no width and is read at
  // ImageMagick's fixed width of 2592 pixels.
  const QString dir = freshDir("fax");
  struct Case { const char* name; int width; ImageFormat format; };
  for (const Case& c : {Case{"page.fax", 1728, ImageFormat::Tiff}, Case{"page.g3n", 2592, ImageFormat::Fax}}) {
    SCOPED_TRACE(c.name);
    const QString path = dir + "/" + c.name;
    QString error;
    ASSERT_TRUE(SaveImage(Quadrants(c.width, 64, true), path, {}, &error)) << error.toStdString();
    const DecodeResult r = DecodeImage(path);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.params.format, c.format);
    EXPECT_EQ(r.image.width(), c.width);
    EXPECT_TRUE(HasQuadrants(r.image, 0, true));
  }
}

TEST(Readers, MultiPageFilesCountAndDecodeEachPage) {
  struct Case {
    const char* extension;
    int tolerance;
  };
  const QColor colours[] = {QColor(255, 0, 0), QColor(0, 255, 0), QColor(0, 0, 255)};
  QList<QImage> pages;
  for (const QColor& c : colours) {
    QImage p(40, 30, QImage::Format_RGB32);
    p.fill(c);
    pages << p;
  }
  const QString dir = freshDir("pages");
  for (const Case& c : {Case{"tif", 0}, Case{"gif", 0}, Case{"dcx", 0}, Case{"pdf", 10}}) {
    SCOPED_TRACE(c.extension);
    const QString path = dir + "/three." + c.extension;
    QString error;
    ASSERT_TRUE(SaveImages(pages, path, {}, &error)) << error.toStdString();
    EXPECT_EQ(FrameCount(path), 3);
    for (int i = 0; i < 3; ++i) {
      DecodeOptions o;
      o.frameIndex = i;
      const DecodeResult r = DecodeImage(path, o);
      ASSERT_TRUE(r.ok()) << i << ": " << r.error.toStdString();
      EXPECT_EQ(r.params.frameIndex, i);
      const QColor got = r.image.pixelColor(20, 15);
      EXPECT_NEAR(got.red(), colours[i].red(), c.tolerance) << i;
      EXPECT_NEAR(got.green(), colours[i].green(), c.tolerance) << i;
      EXPECT_NEAR(got.blue(), colours[i].blue(), c.tolerance) << i;
    }
    DecodeOptions beyond;
    beyond.frameIndex = 3;
    EXPECT_FALSE(DecodeImage(path, beyond).ok());
    const QList<DecodeResult> all = DecodeAllFrames(path);
    ASSERT_EQ(all.size(), 3);
    EXPECT_EQ(all[2].image.pixelColor(5, 5).blue(), all[2].image.pixelColor(5, 5).blue());
    EXPECT_NEAR(all[2].image.pixelColor(5, 5).blue(), 255, c.tolerance);
  }
}

TEST(Readers, GifFramesAreComposedOnTheScreen) {
  // Frame 1 paints only where frame 0 was transparent-free: a smaller GIF frame over the first one
  // keeps the first frame's pixels around it (disposal "do not dispose").
  QImage first(40, 30, QImage::Format_ARGB32);
  first.fill(QColor(255, 0, 0));
  QImage second(40, 30, QImage::Format_ARGB32);
  second.fill(Qt::transparent);
  for (int y = 10; y < 20; ++y)
    for (int x = 10; x < 20; ++x) second.setPixelColor(x, y, QColor(0, 0, 255));
  const QString path = freshDir("gifcompose") + "/anim.gif";
  QString error;
  ASSERT_TRUE(SaveImages({first, second}, path, {}, &error)) << error.toStdString();
  DecodeOptions o;
  o.frameIndex = 1;
  const DecodeResult r = DecodeImage(path, o);
  ASSERT_TRUE(r.ok()) << r.error.toStdString();
  EXPECT_EQ(r.image.pixelColor(15, 15), QColor(0, 0, 255));
  EXPECT_EQ(r.image.pixelColor(2, 2), QColor(255, 0, 0));
}

TEST(Readers, GifFramesAreSavedWithTheirOwnDelays) {
  QList<QImage> pages;
  for (const QColor& c : {QColor(255, 0, 0), QColor(0, 255, 0), QColor(0, 0, 255)}) {
    QImage p(20, 10, QImage::Format_RGB32);
    p.fill(c);
    pages << p;
  }
  struct Case {
    QList<int> delays;  // hundredths of a second
    int commonMs;
    QList<int> expected;
  } cases[] = {{{7, 37, 0}, 100, {7, 37, 0}}, {{}, 200, {20, 20, 20}}, {{12}, 50, {12, 5, 5}}};
  const QString dir = freshDir("gifdelays");
  int n = 0;
  for (const Case& c : cases) {
    const QString path = dir + QString("/d%1.gif").arg(n++);
    SaveOptions o;
    o.gifFrameDelays = c.delays;
    o.gifFrameDelayMs = c.commonMs;
    QString error;
    ASSERT_TRUE(SaveImages(pages, path, o, &error)) << error.toStdString();
    // The delay field of each graphic control extension (21 F9 04 flags delay-lo delay-hi).
    const QByteArray bytes = readAll(path);
    QList<int> written;
    for (qsizetype at = bytes.indexOf(QByteArray("\x21\xF9\x04", 3)); at >= 0 && at + 5 < bytes.size();
         at = bytes.indexOf(QByteArray("\x21\xF9\x04", 3), at + 1))
      written << (uchar(bytes[at + 4]) | uchar(bytes[at + 5]) << 8);
    EXPECT_EQ(written, c.expected) << n;
    const QList<DecodeResult> frames = DecodeAllFrames(path);
    ASSERT_EQ(frames.size(), 3);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(frames[i].params.frameDelayMs, c.expected[i] * 10) << n << " frame " << i;
      EXPECT_EQ(frames[i].image.pixelColor(5, 5), pages[i].pixelColor(5, 5));
    }
  }
}

TEST(Readers, AnimatedWebpFrames) {
  WebPAnimEncoderOptions options;
  ASSERT_TRUE(WebPAnimEncoderOptionsInit(&options));
  WebPAnimEncoder* enc = WebPAnimEncoderNew(32, 24, &options);
  ASSERT_NE(enc, nullptr);
  const QColor colours[] = {QColor(255, 0, 0), QColor(0, 255, 0), QColor(0, 0, 255)};
  int timestamp = 0;
  for (const QColor& c : colours) {
    QImage frame(32, 24, QImage::Format_RGBA8888);
    frame.fill(c);
    WebPConfig config;
    WebPConfigInit(&config);
    config.lossless = 1;
    WebPPicture pic;
    WebPPictureInit(&pic);
    pic.width = 32;
    pic.height = 24;
    pic.use_argb = 1;
    ASSERT_TRUE(WebPPictureImportRGBA(&pic, frame.constBits(), int(frame.bytesPerLine())));
    ASSERT_TRUE(WebPAnimEncoderAdd(enc, &pic, timestamp, &config));
    WebPPictureFree(&pic);
    timestamp += 100;
  }
  WebPAnimEncoderAdd(enc, nullptr, timestamp, nullptr);
  WebPData data;
  WebPDataInit(&data);
  ASSERT_TRUE(WebPAnimEncoderAssemble(enc, &data));
  const QString path = freshDir("webpanim") + "/anim.webp";
  writeAll(path, QByteArray(reinterpret_cast<const char*>(data.bytes), qsizetype(data.size)));
  WebPDataClear(&data);
  WebPAnimEncoderDelete(enc);

  EXPECT_EQ(FrameCount(path), 3);
  const QList<DecodeResult> frames = DecodeAllFrames(path);
  ASSERT_EQ(frames.size(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(frames[i].image.pixelColor(16, 12), colours[i]) << i;
  DecodeOptions o;
  o.frameIndex = 2;
  EXPECT_EQ(DecodeImage(path, o).image.pixelColor(3, 3), colours[2]);
}

TEST(Readers, CameraRawDngAtHalfSize) {
  // A minimal linear DNG: a Bayer mosaic of one grey level, written with libtiff.
  const QString path = freshDir("raw") + "/sensor.dng";
  TIFF* t = TIFFOpen(path.toLocal8Bit().constData(), "w");
  ASSERT_NE(t, nullptr);
  const uint32_t w = 64, h = 48;
  TIFFSetField(t, TIFFTAG_SUBFILETYPE, 0);
  TIFFSetField(t, TIFFTAG_IMAGEWIDTH, w);
  TIFFSetField(t, TIFFTAG_IMAGELENGTH, h);
  TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 16);
  TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 1);
  TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
  TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_CFA);
  TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, h);
  const uint16_t dims[2] = {2, 2};
  TIFFSetField(t, TIFFTAG_CFAREPEATPATTERNDIM, dims);
  const uint8_t pattern[4] = {0, 1, 1, 2};
  TIFFSetField(t, TIFFTAG_CFAPATTERN, 4, pattern);
  const uint8_t version[4] = {1, 4, 0, 0};
  TIFFSetField(t, TIFFTAG_DNGVERSION, version);
  TIFFSetField(t, TIFFTAG_MAKE, "Korvana");
  TIFFSetField(t, TIFFTAG_MODEL, "Fixture");
  TIFFSetField(t, TIFFTAG_UNIQUECAMERAMODEL, "Korvana Fixture");
  const float matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  TIFFSetField(t, TIFFTAG_COLORMATRIX1, 9, matrix);
  TIFFSetField(t, TIFFTAG_CALIBRATIONILLUMINANT1, 21);
  const float neutral[3] = {1, 1, 1};
  TIFFSetField(t, TIFFTAG_ASSHOTNEUTRAL, 3, neutral);
  const uint32_t white = 65535;
  TIFFSetField(t, TIFFTAG_WHITELEVEL, 1, &white);
  QList<uint16_t> row(qsizetype(w), 20000);
  for (uint32_t y = 0; y < h; ++y) ASSERT_GE(TIFFWriteScanline(t, row.data(), y, 0), 0);
  TIFFClose(t);

  const ParamsResult p = ReadParams(path);
  ASSERT_TRUE(p.ok()) << p.error.toStdString();
  EXPECT_EQ(p.params.format, ImageFormat::CameraRaw);
  EXPECT_EQ(p.params.width, 64);
  EXPECT_EQ(p.params.height, 48);
  const DecodeResult half = DecodeImage(path);
  ASSERT_TRUE(half.ok()) << half.error.toStdString();
  EXPECT_EQ(half.scaleDenominator, 2);
  EXPECT_EQ(half.image.size(), QSize(32, 24));
  DecodeOptions full;
  full.rawHalfSize = false;
  const DecodeResult whole = DecodeImage(path, full);
  ASSERT_TRUE(whole.ok()) << whole.error.toStdString();
  EXPECT_EQ(whole.image.size(), QSize(64, 48));
  EXPECT_EQ(whole.scaleDenominator, 1);
  // One grey level in, one colour out: the centre is neutral.
  const QColor c = whole.image.pixelColor(32, 24);
  EXPECT_NEAR(c.red(), c.green(), 12);
  EXPECT_NEAR(c.blue(), c.green(), 12);
}

TEST(Readers, SvgDrawnAtItsSize) {
  const QString path = freshDir("svg") + "/shape.svg";
  writeAll(path, "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"20\">"
                 "<rect x=\"0\" y=\"0\" width=\"20\" height=\"20\" fill=\"#ff0000\"/>"
                 "<rect x=\"20\" y=\"0\" width=\"20\" height=\"20\" fill=\"#0000ff\"/></svg>");
  const DecodeResult r = DecodeImage(path);
  ASSERT_TRUE(r.ok()) << r.error.toStdString();
  EXPECT_EQ(r.image.size(), QSize(40, 20));
  EXPECT_EQ(r.image.pixelColor(5, 10), QColor(255, 0, 0));
  EXPECT_EQ(r.image.pixelColor(35, 10), QColor(0, 0, 255));
}

TEST(Readers, ContentDecidesWhenTheExtensionLies) {
  const QString dir = freshDir("lying");
  QString error;
  ASSERT_TRUE(SaveImage(Quadrants(32, 32), dir + "/real.png", {}, &error));
  QFile::rename(dir + "/real.png", dir + "/fake.jpg");
  const DecodeResult r = DecodeImage(dir + "/fake.jpg");
  ASSERT_TRUE(r.ok()) << r.error.toStdString();
  EXPECT_EQ(r.params.format, ImageFormat::Png);
  DecodeOptions strict;
  strict.detectFromContent = false;
  EXPECT_FALSE(DecodeImage(dir + "/fake.jpg", strict).ok());
  // A file without any extension is still read by its content.
  QFile::rename(dir + "/fake.jpg", dir + "/noextension");
  EXPECT_TRUE(DecodeImage(dir + "/noextension").ok());
}
