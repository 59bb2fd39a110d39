// The colour-management switch: embedded ICC profiles of JPEG, PNG, TIFF and WebP converted to sRGB
// when it is on, the stored pixels when it is off, and damaged profiles ignored.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QColorSpace>
#include <QImageWriter>

#include <cstring>
#include <functional>
#include <thread>

#include <QFile>
#include <QTemporaryDir>
#include <libheif/heif.h>
#include <tiffio.h>
#include <webp/encode.h>
#include <webp/mux.h>

#include "platform/imaging/Imaging.h"
#include "platform/imaging/tests/Fixtures.h"
#include "platform/imaging/tests/ProfileFixtures.h"

using namespace korvana::imaging;
using namespace korvana::imaging::test;

namespace {

// An RGB space whose red and green primaries are sRGB's green and red: a stored pure red is shown as
// pure green and the reverse, blue and white stay.
QColorSpace SwappedRedGreen() {
  return QColorSpace(QPointF(0.3127, 0.3290), QPointF(0.30, 0.60), QPointF(0.64, 0.33), QPointF(0.15, 0.06),
                     QColorSpace::TransferFunction::SRgb);
}

// JPEG bytes with the profile in APP2 "ICC_PROFILE" segments right after SOI, split into `parts`
// segments, written in the order of `order` (sequence numbers from 1); count overrides the count
// byte when positive.
QByteArray JpegWithProfile(const QByteArray& jpeg, const QByteArray& icc, int parts, const QList<int>& order,
                           int count = 0) {
  const qsizetype piece = (icc.size() + parts - 1) / parts;
  QByteArray segments;
  for (int seq : order) {
    const QByteArray data = icc.mid((seq - 1) * piece, piece);
    QByteArray seg("\xFF\xE2", 2);
    const int len = 2 + 14 + int(data.size());
    seg.append(char(len >> 8)).append(char(len & 0xFF));
    seg.append("ICC_PROFILE\0", 12);
    seg.append(char(seq)).append(char(count > 0 ? count : parts));
    seg.append(data);
    segments.append(seg);
  }
  return jpeg.left(2) + segments + jpeg.mid(2);
}

// Encoded by Qt's own writers, which embed the picture's colour space.
QByteArray QtEncoded(QImage image, const QColorSpace& space, const char* format) {
  image.setColorSpace(space);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  writer.setQuality(100);
  EXPECT_TRUE(writer.write(image)) << format;
  return bytes;
}

// An 8-bit RGB TIFF with the profile in its ICC tag, written by libtiff.
QByteArray TiffWithProfile(const QImage& source, const QByteArray& icc) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("p.tif"));
  const QImage img = source.convertToFormat(QImage::Format_RGB888);
  TIFF* tif = TIFFOpen(QFile::encodeName(path).constData(), "w");
  if (!tif) return {};
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(img.width()));
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(img.height()));
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, uint16_t(8));
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, uint16_t(3));
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, uint16_t(PHOTOMETRIC_RGB));
  TIFFSetField(tif, TIFFTAG_PLANARCONFIG, uint16_t(PLANARCONFIG_CONTIG));
  TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, uint32_t(img.height()));
  TIFFSetField(tif, TIFFTAG_ICCPROFILE, uint32_t(icc.size()), icc.constData());
  for (int y = 0; y < img.height(); ++y) TIFFWriteScanline(tif, const_cast<uchar*>(img.constScanLine(y)), uint32_t(y), 0);
  TIFFClose(tif);
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A HEIF (HEVC) picture with the profile attached, encoded by libheif; empty without an encoder.
QByteArray HeifWithProfile(const QImage& source, const QByteArray& icc) {
  if (!heif_have_encoder_for_format(heif_compression_HEVC)) return {};
  const QImage img = source.convertToFormat(QImage::Format_RGB888);
  heif_context* ctx = heif_context_alloc();
  heif_image* image = nullptr;
  heif_encoder* encoder = nullptr;
  QByteArray out;
  if (heif_image_create(img.width(), img.height(), heif_colorspace_RGB, heif_chroma_interleaved_RGB, &image).code ==
          heif_error_Ok &&
      heif_image_add_plane(image, heif_channel_interleaved, img.width(), img.height(), 8).code == heif_error_Ok) {
    int stride = 0;
    uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
    for (int y = 0; y < img.height(); ++y)
      std::memcpy(plane + qsizetype(y) * stride, img.constScanLine(y), size_t(img.width()) * 3);
    heif_image_set_raw_color_profile(image, "prof", icc.constData(), size_t(icc.size()));
    heif_writer writer{};
    writer.writer_api_version = 1;
    writer.write = [](heif_context*, const void* data, size_t size, void* user) {
      static_cast<QByteArray*>(user)->append(static_cast<const char*>(data), qsizetype(size));
      return heif_error{heif_error_Ok, heif_suberror_Unspecified, "ok"};
    };
    if (heif_context_get_encoder_for_format(ctx, heif_compression_HEVC, &encoder).code == heif_error_Ok) {
      heif_encoder_set_lossy_quality(encoder, 95);
      if (heif_context_encode_image(ctx, image, encoder, nullptr, nullptr).code == heif_error_Ok)
        heif_context_write(ctx, &writer, &out);
    }
  }
  if (encoder) heif_encoder_release(encoder);
  if (image) heif_image_release(image);
  heif_context_free(ctx);
  return out;
}

QByteArray WebpWithProfile(const QImage& source, const QByteArray& icc) {
  const QImage img = source.convertToFormat(QImage::Format_ARGB32);
  uint8_t* data = nullptr;
  const size_t size =
      WebPEncodeLosslessBGRA(img.constBits(), img.width(), img.height(), int(img.bytesPerLine()), &data);
  EXPECT_GT(size, 0u);
  WebPData image{data, size};
  WebPMux* mux = WebPMuxCreate(&image, 1);
  WebPData profile{reinterpret_cast<const uint8_t*>(icc.constData()), size_t(icc.size())};
  EXPECT_EQ(WebPMuxSetChunk(mux, "ICCP", &profile, 1), WEBP_MUX_OK);
  WebPData assembled{};
  EXPECT_EQ(WebPMuxAssemble(mux, &assembled), WEBP_MUX_OK);
  const QByteArray out(reinterpret_cast<const char*>(assembled.bytes), qsizetype(assembled.size));
  WebPDataClear(&assembled);
  WebPMuxDelete(mux);
  WebPFree(data);
  return out;
}

QImage Decoded(const QByteArray& bytes, const QString& name, bool cms) {
  EnableCMS = cms;
  const DecodeResult r = DecodeImageData(bytes, name);
  EXPECT_TRUE(r.ok()) << name.toStdString() << ": " << r.error.toStdString();
  return r.image;
}

QColor At(const QImage& image, int quadrant) {
  const int x = (quadrant % 2) ? image.width() * 3 / 4 : image.width() / 4;
  const int y = (quadrant / 2) ? image.height() * 3 / 4 : image.height() / 4;
  return image.pixelColor(x, y);
}

::testing::AssertionResult Near(const QColor& got, const QColor& want, int tolerance) {
  if (std::abs(got.red() - want.red()) <= tolerance && std::abs(got.green() - want.green()) <= tolerance &&
      std::abs(got.blue() - want.blue()) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got " << got.name().toStdString() << ", want "
                                       << want.name().toStdString();
}

struct FormatCase {
  const char* name;  // file name, its extension picks the reader
  std::function<QByteArray(const QImage&, const QColorSpace&)> make;
  int tolerance;
  // Qt reads this fixture's profile too. It has no TIFF or WebP reader here, and its JPEG reader puts
  // the segments together in file order only.
  bool qtReadsProfile = true;
};

const FormatCase kFormats[] = {
    {"one.jpg",
     [](const QImage& img, const QColorSpace& cs) { return JpegWithProfile(EncodeJpeg(img, 100), cs.iccProfile(), 1, {1}); },
     6},
    {"split.jpg",
     [](const QImage& img, const QColorSpace& cs) {
       return JpegWithProfile(EncodeJpeg(img, 100), cs.iccProfile(), 3, {1, 2, 3});
     },
     6},
    // Written out of order: the sequence numbers put them together.
    {"unordered.jpg",
     [](const QImage& img, const QColorSpace& cs) {
       return JpegWithProfile(EncodeJpeg(img, 100), cs.iccProfile(), 3, {2, 3, 1});
     },
     6, false},
    {"one.png", [](const QImage& img, const QColorSpace& cs) { return QtEncoded(img, cs, "png"); }, 2},
    {"one.tif", [](const QImage& img, const QColorSpace& cs) { return TiffWithProfile(img, cs.iccProfile()); }, 2, false},
    {"one.webp", [](const QImage& img, const QColorSpace& cs) { return WebpWithProfile(img, cs.iccProfile()); }, 2, false},
    // Decoded in the helper process.
    {"one.heic", [](const QImage& img, const QColorSpace& cs) { return HeifWithProfile(img, cs.iccProfile()); }, 24, false},
};

}  // namespace

TEST(ColorManagement, OffByDefault) {
  // A fresh process starts with colour management off.
  EXPECT_FALSE(CmsEnabled());
}

TEST(ColorManagement, EmbeddedProfileIsConvertedOnlyWhenOn) {
  const CmsGuard guard;
  const QImage source = Quadrants(64, 48);
  for (const FormatCase& c : kFormats) {
    SCOPED_TRACE(c.name);
    const QByteArray bytes = c.make(source, SwappedRedGreen());
    ASSERT_FALSE(bytes.isEmpty());
    // The fixture does carry the profile: Qt's own reader sees it.
    if (c.qtReadsProfile) {
      ASSERT_TRUE(QImage::fromData(bytes).colorSpace().isValid());
    }

    const QImage off = Decoded(bytes, QString::fromLatin1(c.name), false);
    ASSERT_FALSE(off.isNull());
    EXPECT_TRUE(HasQuadrants(off, c.tolerance));

    const QImage on = Decoded(bytes, QString::fromLatin1(c.name), true);
    ASSERT_FALSE(on.isNull());
    EXPECT_EQ(on.format(), off.format());
    EXPECT_TRUE(Near(At(on, 0), Qt::green, c.tolerance));  // stored red
    EXPECT_TRUE(Near(At(on, 1), Qt::red, c.tolerance));    // stored green
    EXPECT_TRUE(Near(At(on, 2), Qt::blue, c.tolerance));
    EXPECT_TRUE(Near(At(on, 3), Qt::white, c.tolerance));
  }
}

TEST(ColorManagement, ConversionMatchesQtsForAWideGamutProfile) {
  const CmsGuard guard;
  QImage source(32, 8, QImage::Format_RGB32);
  for (int x = 0; x < source.width(); ++x)
    for (int y = 0; y < source.height(); ++y) source.setPixel(x, y, qRgb(x * 8, 255 - x * 6, 40 + y * 25));
  const QColorSpace adobe(QColorSpace::AdobeRgb);
  const QByteArray png = QtEncoded(source, adobe, "png");
  QImage expected = Decoded(png, QStringLiteral("wide.png"), false);
  expected.setColorSpace(adobe);
  expected.convertToColorSpace(QColorSpace::SRgb);
  const QImage on = Decoded(png, QStringLiteral("wide.png"), true);
  ASSERT_EQ(on.size(), expected.size());
  int differing = 0;
  for (int y = 0; y < on.height(); ++y)
    for (int x = 0; x < on.width(); ++x)
      if (!Near(on.pixelColor(x, y), expected.pixelColor(x, y), 1)) ++differing;
  EXPECT_EQ(differing, 0);
  // And the conversion did change the picture.
  EXPECT_NE(on.pixel(0, 0), source.pixel(0, 0));
}

TEST(ColorManagement, DamagedProfilesLeaveThePictureAsStored) {
  const CmsGuard guard;
  const QImage source = Quadrants(64, 48);
  const QByteArray jpeg = EncodeJpeg(source, 100);
  const QByteArray icc = SwappedRedGreen().iccProfile();
  QByteArray scrambled = icc;
  for (qsizetype i = 0; i < scrambled.size(); i += 3) scrambled[i] = char(0xA5 ^ i);
  struct Case {
    const char* what;
    QByteArray bytes;
  };
  const Case cases[] = {
      {"garbage", JpegWithProfile(jpeg, QByteArray(300, '\x7F'), 1, {1})},
      {"scrambled", JpegWithProfile(jpeg, scrambled, 1, {1})},
      {"cut short", JpegWithProfile(jpeg, icc.left(icc.size() / 2), 1, {1})},
      {"segment missing", JpegWithProfile(jpeg, icc, 3, {1, 3})},
      {"segment twice", JpegWithProfile(jpeg, icc, 2, {1, 1, 2})},
      {"counts disagree", JpegWithProfile(JpegWithProfile(jpeg, icc, 2, {2}), icc, 2, {1}, 3)},
      {"sequence zero", JpegWithProfile(jpeg, icc, 1, {0})},
      {"empty segment", JpegWithProfile(jpeg, QByteArray(), 1, {1})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QImage on = Decoded(c.bytes, QStringLiteral("bad.jpg"), true);
    ASSERT_FALSE(on.isNull());
    EXPECT_TRUE(HasQuadrants(on, 6));
  }
  // A PNG whose iCCP chunk holds no usable profile.
  const QByteArray png = QtEncoded(source, SwappedRedGreen(), "png");
  const qsizetype at = png.indexOf("iCCP");
  ASSERT_GT(at, 0);
  QByteArray broken = png;
  // Keep the name and the compressed stream's start; spoil the rest so that the chunk fails its check.
  for (qsizetype i = at + 20; i < at + 40 && i < broken.size(); ++i) broken[i] = char(~broken[i]);
  const QImage fromPng = Decoded(broken, QStringLiteral("bad.png"), true);
  ASSERT_FALSE(fromPng.isNull());
  EXPECT_TRUE(HasQuadrants(fromPng, 2));
}

TEST(ColorManagement, PicturesWithoutProfileOrInSrgbAreUnchanged) {
  const CmsGuard guard;
  const QImage source = Quadrants(40, 40, false, true);
  struct Case {
    const char* name;
    QByteArray bytes;
  };
  const Case cases[] = {
      {"plain.jpg", EncodeJpeg(Quadrants(40, 40), 100)},
      {"srgb.jpg", JpegWithProfile(EncodeJpeg(Quadrants(40, 40), 100), QColorSpace(QColorSpace::SRgb).iccProfile(), 1, {1})},
      {"alpha.png", QtEncoded(source, QColorSpace(), "png")},
      {"srgb.png", QtEncoded(source, QColorSpace(QColorSpace::SRgb), "png")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QImage off = Decoded(c.bytes, QString::fromLatin1(c.name), false);
    const QImage on = Decoded(c.bytes, QString::fromLatin1(c.name), true);
    ASSERT_FALSE(on.isNull());
    EXPECT_EQ(on.format(), off.format());
    EXPECT_EQ(on.convertToFormat(QImage::Format_ARGB32), off.convertToFormat(QImage::Format_ARGB32));
  }
}

TEST(ColorManagement, SwitchIsReadByWorkerThreads) {
  // The switch set on one thread governs decodes on another.
  const CmsGuard guard;
  const QByteArray bytes = JpegWithProfile(EncodeJpeg(Quadrants(32, 32), 100), SwappedRedGreen().iccProfile(), 1, {1});
  EnableCMS = true;
  QImage fromWorker;
  std::thread worker([&] { fromWorker = DecodeImageData(bytes, QStringLiteral("t.jpg")).image; });
  worker.join();
  ASSERT_FALSE(fromWorker.isNull());
  EXPECT_TRUE(Near(At(fromWorker, 0), Qt::green, 6));
}
