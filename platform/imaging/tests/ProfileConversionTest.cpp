// Colour management of CMYK, gray and table-based RGB pictures: converted through their embedded
// profile exactly as Little CMS converts the stored values, shown as stored when the switch is off or
// the profile is damaged; EXIF thumbnails go through their file's profile.
#include <gtest/gtest.h>

#include <QColorSpace>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <thread>
#include <vector>

#include "platform/imaging/ImageMetadata.h"
#include "platform/imaging/Imaging.h"
#include "platform/imaging/tests/Fixtures.h"
#include "platform/imaging/tests/ProfileFixtures.h"

using namespace korvana::imaging;
using namespace korvana::imaging::test;

namespace {

DecodeResult Decode(const QByteArray& bytes, const QString& name, bool cms, const DecodeOptions& options = {}) {
  EnableCMS = cms;
  DecodeResult r = DecodeImageData(bytes, name, options);
  EXPECT_TRUE(r.ok()) << name.toStdString() << ": " << r.error.toStdString();
  return r;
}

int Distance(const QColor& a, const QColor& b) {
  return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}

::testing::AssertionResult Near(const QColor& got, const QColor& want, int tolerance) {
  if (want.isValid() && Distance(got, want) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got " << got.name().toStdString() << ", want "
                                       << (want.isValid() ? want.name().toStdString() : "a valid colour");
}

constexpr Ink kInks[4] = {{200, 30, 10, 0}, {10, 180, 40, 20}, {0, 0, 220, 60}, {90, 40, 40, 100}};
constexpr uchar kGrays[4] = {30, 90, 160, 230};
constexpr QRgb kRgbs[4] = {0xFFD03010, 0xFF20C040, 0xFF3050E0, 0xFFB0B0B0};

struct Case {
  const char* name;  // its extension picks the reader
  QByteArray bytes;
  QByteArray icc;
  QColor on[4];   // expected with colour management
  QColor off[4];  // expected without
};

std::vector<Case> Cases() {
  const QByteArray cmyk = CmykProfile();
  const QByteArray gray = GrayProfile(1.0);
  const QByteArray rgb = TableRgbProfile();
  std::vector<Case> cases;
  const auto add = [&](const char* name, const QByteArray& bytes, const QByteArray& icc, auto onOf, auto offOf,
                       const auto& values) {
    Case c{name, bytes, icc, {}, {}};
    for (int q = 0; q < 4; ++q) {
      c.on[q] = onOf(values[q]);
      c.off[q] = offOf(values[q]);
    }
    cases.push_back(c);
  };
  const auto cmykOn = [&](Ink i) { return CmykInSrgb(cmyk, i); };
  const auto grayOn = [&](uchar v) { return GrayInSrgb(gray, v); };
  const auto grayOff = [](uchar v) { return QColor(v, v, v); };
  add("adobe.jpg", CmykJpeg(kInks, 48, 32, cmyk, true, false), cmyk, cmykOn, PlainCmyk, kInks);
  add("adobe-ycck.jpg", CmykJpeg(kInks, 48, 32, cmyk, true, true), cmyk, cmykOn, PlainCmyk, kInks);
  add("plain-cmyk.jpg", CmykJpeg(kInks, 48, 32, cmyk, false, false), cmyk, cmykOn, PlainCmyk, kInks);
  add("cmyk.tif", CmykTiff(kInks, 48, 32, cmyk), cmyk, cmykOn, PlainCmyk, kInks);
  add("gray.jpg", GrayJpeg(kGrays, 48, 32, gray), gray, grayOn, grayOff, kGrays);
  add("gray.tif", GrayTiff(kGrays, 48, 32, gray), gray, grayOn, grayOff, kGrays);
  add("gray.png", GrayPng(kGrays, 48, 32, gray), gray, grayOn, grayOff, kGrays);
  add("table-rgb.jpg", RgbJpeg(kRgbs, 48, 32, rgb), rgb, [&](QRgb v) { return RgbInSrgb(rgb, v); },
      [](QRgb v) { return QColor(v); }, kRgbs);
  return cases;
}

}  // namespace

TEST(ProfileConversion, ConvertsThroughTheEmbeddedProfileOnlyWhenOn) {
  const CmsGuard guard;
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(c.bytes.isEmpty());
    ASSERT_FALSE(c.icc.isEmpty());
    // The fixture means something: the profile's colours are far from the stored look.
    int largest = 0;
    for (int q = 0; q < 4; ++q) largest = std::max(largest, Distance(c.on[q], c.off[q]));
    ASSERT_GT(largest, 40);

    const DecodeResult off = Decode(c.bytes, QString::fromLatin1(c.name), false);
    const DecodeResult on = Decode(c.bytes, QString::fromLatin1(c.name), true);
    ASSERT_TRUE(off.ok() && on.ok());
    EXPECT_EQ(on.image.format(), off.image.format());
    EXPECT_EQ(on.image.size(), off.image.size());
    for (int q = 0; q < 4; ++q) {
      EXPECT_TRUE(Near(QuadrantAt(off.image, q), c.off[q], 3)) << "quadrant " << q << " as stored";
      EXPECT_TRUE(Near(QuadrantAt(on.image, q), c.on[q], 3)) << "quadrant " << q << " converted";
    }
    // The result tells which profile the pixels were in and whether they were converted.
    EXPECT_EQ(off.iccProfile, c.icc);
    EXPECT_EQ(on.iccProfile, c.icc);
    EXPECT_FALSE(off.profileConverted);
    EXPECT_TRUE(on.profileConverted);
  }
}

TEST(ProfileConversion, ReducedJpegDecodesConvertToo) {
  const CmsGuard guard;
  const QByteArray cmyk = CmykProfile();
  const QByteArray bytes = CmykJpeg(kInks, 256, 128, cmyk, true, true);
  DecodeOptions o;
  o.jpegScale = JpegScale::Auto;
  o.requestedSize = QSize(64, 32);
  const DecodeResult r = Decode(bytes, QStringLiteral("reduced.jpg"), true, o);
  ASSERT_TRUE(r.ok());
  EXPECT_GT(r.scaleDenominator, 1);
  for (int q = 0; q < 4; ++q) EXPECT_TRUE(Near(QuadrantAt(r.image, q), CmykInSrgb(cmyk, kInks[q]), 3)) << q;
}

TEST(ProfileConversion, DamagedProfilesLeaveThePictureAsStored) {
  const CmsGuard guard;
  const QByteArray cmyk = CmykProfile();
  const QByteArray gray = GrayProfile(1.0);
  const auto patched = [](QByteArray icc, qsizetype at, const QByteArray& bytes) {
    icc.replace(at, bytes.size(), bytes);
    return icc;
  };
  struct Damage {
    const char* what;
    QByteArray (*make)(const QByteArray& icc, decltype(patched)& patch);
  };
  const Damage damages[] = {
      {"header only", [](const QByteArray& icc, decltype(patched)&) { return icc.left(128); }},
      {"cut in half", [](const QByteArray& icc, decltype(patched)&) { return icc.left(icc.size() / 2); }},
      {"garbage", [](const QByteArray& icc, decltype(patched)&) { return QByteArray(icc.size(), '\x5A'); }},
      {"huge tag count", [](const QByteArray& icc, decltype(patched)& p) { return p(icc, 128, "\x7F\xFF\xFF\xFF"); }},
      {"tags past the end",
       [](const QByteArray& icc, decltype(patched)& p) {
         QByteArray out = icc;
         const auto* d = reinterpret_cast<const uchar*>(icc.constData());
         const int count = d[128] << 24 | d[129] << 16 | d[130] << 8 | d[131];
         for (int i = 0; i < count; ++i) out = p(out, 128 + 4 + 12 * i + 4, QByteArray("\x00\xFF\xFF\x00", 4));
         return out;
       }},
      {"colour space swapped", [](const QByteArray& icc, decltype(patched)& p) {
         return p(icc, 16, icc.mid(16, 4) == "CMYK" ? QByteArray("GRAY") : QByteArray("CMYK"));
       }},
  };
  struct Picture {
    const char* name;
    QByteArray (*make)(const QByteArray& icc);
    const QByteArray* icc;
  };
  const Picture pictures[] = {
      {"adobe.jpg", [](const QByteArray& icc) { return CmykJpeg(kInks, 32, 32, icc, true, false); }, &cmyk},
      {"cmyk.tif", [](const QByteArray& icc) { return CmykTiff(kInks, 32, 32, icc); }, &cmyk},
      {"gray.jpg", [](const QByteArray& icc) { return GrayJpeg(kGrays, 32, 32, icc); }, &gray},
      {"gray.tif", [](const QByteArray& icc) { return GrayTiff(kGrays, 32, 32, icc); }, &gray},
  };
  for (const Picture& p : pictures) {
    const QImage stored = Decode(p.make(QByteArray()), QString::fromLatin1(p.name), false).image;
    for (const Damage& d : damages) {
      SCOPED_TRACE(std::string(p.name) + ": " + d.what);
      const QByteArray bytes = p.make(d.make(*p.icc, patched));
      ASSERT_FALSE(bytes.isEmpty());
      const DecodeResult on = Decode(bytes, QString::fromLatin1(p.name), true);
      ASSERT_TRUE(on.ok());
      EXPECT_FALSE(on.profileConverted);
      EXPECT_EQ(on.image, stored);
    }
  }
}

TEST(ProfileConversion, SharedTransformsServeSeveralThreadsAtOnce) {
  const CmsGuard guard;
  const QByteArray cmyk = CmykProfile();
  const QByteArray gray = GrayProfile(1.8);
  const QByteArray files[2] = {CmykJpeg(kInks, 96, 64, cmyk, true, true), GrayJpeg(kGrays, 96, 64, gray)};
  EnableCMS = true;
  const QImage single[2] = {DecodeImageData(files[0], QStringLiteral("a.jpg")).image,
                            DecodeImageData(files[1], QStringLiteral("b.jpg")).image};
  ASSERT_FALSE(single[0].isNull() || single[1].isNull());
  std::vector<QImage> results(8);
  std::vector<std::thread> threads;
  for (int i = 0; i < 8; ++i)
    threads.emplace_back([&, i] { results[size_t(i)] = DecodeImageData(files[i % 2], QStringLiteral("t.jpg")).image; });
  for (std::thread& t : threads) t.join();
  for (int i = 0; i < 8; ++i) EXPECT_EQ(results[size_t(i)], single[i % 2]) << i;
  EXPECT_TRUE(Near(QuadrantAt(single[1], 0), GrayInSrgb(gray, kGrays[0]), 3));
}

TEST(ProfileConversion, ExifThumbnailGoesThroughItsFilesProfile) {
  const CmsGuard guard;
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("photo.jpg"));
  const QByteArray icc = TableRgbProfile();
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(RgbJpeg(kRgbs, 640, 480, icc));
  }
  JpegMetadataChanges thumb;
  thumb.setExifThumbnail = true;
  thumb.exifThumbnail = Quadrants(160, 120);
  QString error;
  ASSERT_TRUE(WriteJpegMetadata(path, thumb, &error)) << error.toStdString();

  DecodeOptions o;
  o.preferExifThumbnail = true;
  o.requestedSize = QSize(150, 100);
  for (bool cms : {false, true}) {
    SCOPED_TRACE(cms ? "on" : "off");
    EnableCMS = cms;
    const QImage fromFile = ExifThumbnail(path);
    ASSERT_EQ(fromFile.size(), QSize(160, 120));
    EnableCMS = cms;
    const DecodeResult r = DecodeImage(path, o);
    ASSERT_TRUE(r.ok());
    ASSERT_EQ(r.scaleDenominator, 0);  // the thumbnail served
    EXPECT_EQ(r.profileConverted, cms);
    for (const QImage& image : {fromFile, r.image}) {
      for (int q = 0; q < 4; ++q) {
        const QColor stored = QuadrantColour(q, false);
        const QColor want = cms ? RgbInSrgb(icc, stored.rgb()) : stored;
        EXPECT_TRUE(Near(QuadrantAt(image, q), want, 24)) << "quadrant " << q;
      }
    }
  }
}

TEST(ProfileConversion, WritersEmbedOnlyAReadableRgbProfile) {
  const CmsGuard guard;
  EnableCMS = false;
  const QByteArray rgb = TableRgbProfile();
  struct Profile {
    const char* what;
    QByteArray icc;
    bool embedded;
  };
  const Profile profiles[] = {
      {"table RGB", rgb, true},
      {"matrix RGB", QColorSpace(QColorSpace::AdobeRgb).iccProfile(), true},
      {"none", QByteArray(), false},
      {"gray", GrayProfile(2.2), false},
      {"CMYK", CmykProfile(), false},
      {"cut short", rgb.left(rgb.size() - 16), false},
      {"garbage", QByteArray(400, '\x33'), false},
  };
  const QImage picture = Quadrants(32, 24);
  for (ImageFormat format : {ImageFormat::Jpeg, ImageFormat::Png, ImageFormat::Tiff}) {
    for (const Profile& p : profiles) {
      SCOPED_TRACE(std::string(InfoOf(format).name) + ", " + p.what);
      SaveOptions options;
      options.iccProfile = p.icc;
      QByteArray bytes;
      QString error;
      ASSERT_TRUE(EncodeImage({picture}, format, &bytes, options, &error)) << error.toStdString();
      const DecodeResult r = DecodeImageData(bytes, QStringLiteral("saved.") + (format == ImageFormat::Jpeg ? "jpg"
                                                                                : format == ImageFormat::Png ? "png"
                                                                                                             : "tif"));
      ASSERT_TRUE(r.ok()) << r.error.toStdString();
      EXPECT_EQ(r.iccProfile, p.embedded ? p.icc : QByteArray());
      EXPECT_TRUE(HasQuadrants(r.image, 12));
    }
  }
  // JPEG XR is decoded in the helper process, which converts through the colour context it finds.
  for (const Profile& p : profiles) {
    SCOPED_TRACE(std::string("JPEG XR, ") + p.what);
    SaveOptions options;
    options.iccProfile = p.icc;
    options.jpegQuality = 100;
    QByteArray bytes;
    QString error;
    ASSERT_TRUE(EncodeImage({picture}, ImageFormat::JpegXR, &bytes, options, &error)) << error.toStdString();
    EnableCMS = true;
    const DecodeResult r = DecodeImageData(bytes, QStringLiteral("saved.jxr"));
    EnableCMS = false;
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    for (int q = 0; q < 4; ++q) {
      const QColor stored = QuadrantColour(q, false);
      const QColor want = p.embedded ? RgbInSrgb(p.icc, stored.rgb()) : stored;
      EXPECT_TRUE(Near(QuadrantAt(r.image, q), want, 6)) << "quadrant " << q;
    }
  }
}
