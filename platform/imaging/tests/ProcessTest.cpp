// Rotations, flips, EXIF orientation, resampling, fitting, lossless JPEG transforms and the JPEG
// quality estimate.
#include <gtest/gtest.h>

#include <QFile>

#include "platform/imaging/Imaging.h"
#include "platform/imaging/tests/Fixtures.h"
#include "tests/support/TestEnv.h"

using namespace korvana::imaging;
using namespace korvana::imaging::test;
using korvana::test::freshDir;
using korvana::test::readAll;
using korvana::test::writeAll;

namespace {

const QColor kRed(255, 0, 0), kGreen(0, 255, 0), kBlue(0, 0, 255), kYellow(255, 255, 0);

struct CornerCase {
  int orientation;
  QSize size;
  QColor topLeft, topRight, bottomLeft, bottomRight;
};

void ExpectCorners(const QImage& img, const CornerCase& c) {
  ASSERT_EQ(img.size(), c.size) << c.orientation;
  EXPECT_EQ(img.pixelColor(0, 0), c.topLeft) << c.orientation;
  EXPECT_EQ(img.pixelColor(img.width() - 1, 0), c.topRight) << c.orientation;
  EXPECT_EQ(img.pixelColor(0, img.height() - 1), c.bottomLeft) << c.orientation;
  EXPECT_EQ(img.pixelColor(img.width() - 1, img.height() - 1), c.bottomRight) << c.orientation;
}

}  // namespace

TEST(Orientation, AllEightValuesOnAThreeByTwoPicture) {
  // Corners(3, 2): red top-left, green top-right, blue bottom-left, yellow bottom-right.
  const CornerCase cases[] = {
      {1, {3, 2}, kRed, kGreen, kBlue, kYellow},   {2, {3, 2}, kGreen, kRed, kYellow, kBlue},
      {3, {3, 2}, kYellow, kBlue, kGreen, kRed},   {4, {3, 2}, kBlue, kYellow, kRed, kGreen},
      {5, {2, 3}, kRed, kBlue, kGreen, kYellow},   {6, {2, 3}, kBlue, kRed, kYellow, kGreen},
      {7, {2, 3}, kYellow, kGreen, kBlue, kRed},   {8, {2, 3}, kGreen, kYellow, kRed, kBlue},
      {0, {3, 2}, kRed, kGreen, kBlue, kYellow},   {9, {3, 2}, kRed, kGreen, kBlue, kYellow},
  };
  const QImage source = Corners(3, 2);
  for (const CornerCase& c : cases) {
    ExpectCorners(ApplyExifOrientation(source, c.orientation), c);
    EXPECT_EQ(OrientationSwapsSides(c.orientation), c.size == QSize(2, 3)) << c.orientation;
  }
}

TEST(Rotation, CounterClockwiseAnglesAndFlips) {
  const QImage source = Corners(3, 2);
  const CornerCase ccw90{90, {2, 3}, kGreen, kYellow, kRed, kBlue};
  const CornerCase r180{180, {3, 2}, kYellow, kBlue, kGreen, kRed};
  const CornerCase ccw270{270, {2, 3}, kBlue, kRed, kYellow, kGreen};
  ExpectCorners(RotateCcw(source, 90), ccw90);
  ExpectCorners(RotateCcw(source, -270), ccw90);
  ExpectCorners(RotateCcw(source, 450), ccw90);
  ExpectCorners(RotateCcw(source, 180), r180);
  ExpectCorners(RotateCcw(source, 270), ccw270);
  ExpectCorners(Rotate90Clockwise(source), ccw270);
  ExpectCorners(Rotate90CounterClockwise(source), ccw90);
  ExpectCorners(Rotate180(source), r180);
  ExpectCorners(RotateCcw(source, 45), {45, {3, 2}, kRed, kGreen, kBlue, kYellow});
  ExpectCorners(FlipHorizontal(source), {2, {3, 2}, kGreen, kRed, kYellow, kBlue});
  ExpectCorners(FlipVertical(source), {4, {3, 2}, kBlue, kYellow, kRed, kGreen});
}

TEST(Resample, SizesColoursAndFilters) {
  const QImage source = Quadrants(400, 300);
  for (ResampleFilter f : {ResampleFilter::Nearest, ResampleFilter::Triangle, ResampleFilter::Lanczos3}) {
    for (const QSize size : {QSize(100, 75), QSize(37, 91), QSize(1200, 900), QSize(1, 1)}) {
      const QImage r = Resample(source, size, f);
      ASSERT_EQ(r.size(), size);
      if (size.width() >= 8) {
        EXPECT_TRUE(HasQuadrants(r, 2)) << int(f) << " " << size.width();
      }
    }
  }
  // A flat colour stays exactly that colour; transparency is filtered premultiplied.
  QImage flat(50, 50, QImage::Format_ARGB32);
  flat.fill(QColor(10, 200, 90, 128));
  const QImage down = Resample(flat, QSize(13, 7));
  const QColor c = down.pixelColor(6, 3);
  EXPECT_NEAR(c.red(), 10, 2);
  EXPECT_NEAR(c.green(), 200, 2);
  EXPECT_NEAR(c.blue(), 90, 2);
  EXPECT_NEAR(c.alpha(), 128, 1);
  // A two-column picture shrunk to one column averages, enlarged keeps its halves.
  QImage bars(2, 1, QImage::Format_RGB32);
  bars.setPixelColor(0, 0, Qt::black);
  bars.setPixelColor(1, 0, Qt::white);
  EXPECT_NEAR(Resample(bars, QSize(1, 1), ResampleFilter::Triangle).pixelColor(0, 0).red(), 128, 1);
  const QImage wide = Resample(bars, QSize(8, 1), ResampleFilter::Lanczos3);
  EXPECT_LT(wide.pixelColor(0, 0).red(), 20);
  EXPECT_GT(wide.pixelColor(7, 0).red(), 235);
  EXPECT_TRUE(Resample(QImage(), QSize(5, 5)).isNull());
}

TEST(Resample, FitSize) {
  struct Case {
    QSize image, box;
    bool enlarge;
    QSize fitted;
  };
  const Case cases[] = {
      {{4000, 3000}, {800, 600}, false, {800, 600}}, {{4000, 2000}, {800, 600}, false, {800, 400}},
      {{300, 200}, {800, 600}, false, {300, 200}},   {{300, 200}, {800, 600}, true, {800, 533}},
      {{10, 1000}, {800, 600}, false, {6, 600}},     {{10000, 1}, {100, 100}, false, {100, 1}},
  };
  for (const Case& c : cases) EXPECT_EQ(FitSize(c.image, c.box, c.enlarge), c.fitted) << c.image.width();
}

TEST(Lossless, TransformsMoveBlocksWithoutDecoding) {
  // 64 x 48 with 4:4:4 sampling: every quadrant is whole 8 x 8 blocks.
  const QByteArray jpeg = EncodeJpeg(Quadrants(64, 48), 95);
  struct Case {
    JpegTransform transform;
    QSize size;
    int topLeftQuadrant, topRightQuadrant;  // which source quadrant lands top-left and top-right
  };
  const Case cases[] = {
      {JpegTransform::None, {64, 48}, 0, 1},           {JpegTransform::FlipHorizontal, {64, 48}, 1, 0},
      {JpegTransform::FlipVertical, {64, 48}, 2, 3},   {JpegTransform::Transpose, {48, 64}, 0, 2},
      {JpegTransform::Transverse, {48, 64}, 3, 1},     {JpegTransform::Rotate90, {48, 64}, 2, 0},
      {JpegTransform::Rotate180, {64, 48}, 3, 2},      {JpegTransform::Rotate270, {48, 64}, 1, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.transform));
    LosslessOptions o;
    o.transform = c.transform;
    QByteArray out;
    QString error;
    ASSERT_TRUE(LosslessJpegTransformData(jpeg, o, &out, &error)) << error.toStdString();
    const DecodeResult r = DecodeImageData(out, "x.jpg");
    ASSERT_TRUE(r.ok());
    ASSERT_EQ(r.image.size(), c.size);
    const QImage& img = r.image;
    auto near = [](QColor a, QColor b) { return qAbs(a.red() - b.red()) < 30 && qAbs(a.green() - b.green()) < 30 && qAbs(a.blue() - b.blue()) < 30; };
    EXPECT_TRUE(near(img.pixelColor(img.width() / 4, img.height() / 4), QuadrantColour(c.topLeftQuadrant, false)));
    EXPECT_TRUE(near(img.pixelColor(3 * img.width() / 4, img.height() / 4), QuadrantColour(c.topRightQuadrant, false)));
  }
}

TEST(Lossless, CropGrayscaleMarkersAndExif) {
  QByteArray jpeg = EncodeJpeg(Quadrants(64, 48), 95);
  jpeg = WithExif(jpeg, {"Exif.Image.Orientation=6", "Exif.Photo.PixelXDimension=64", "Exif.Photo.PixelYDimension=48",
                         "Exif.Image.Artist=Someone"});
  jpeg.insert(2, QByteArray("\xFF\xFE\x00\x07hello", 9));  // a COM marker
  QString error;
  QByteArray out;
  // Crop: the corner widens to the block grid (10,10 -> 8,8), the far corner stays.
  LosslessOptions crop;
  crop.transform = JpegTransform::Crop;
  crop.crop = QRect(10, 10, 30, 20);
  ASSERT_TRUE(LosslessJpegTransformData(jpeg, crop, &out, &error)) << error.toStdString();
  EXPECT_EQ(DecodeImageData(out, "c.jpg").image.size(), QSize(32, 22));
  crop.crop = QRect(100, 100, 5, 5);
  EXPECT_FALSE(LosslessJpegTransformData(jpeg, crop, &out, &error));

  // Grayscale output.
  LosslessOptions gray;
  gray.transform = JpegTransform::None;
  gray.grayscale = true;
  ASSERT_TRUE(LosslessJpegTransformData(jpeg, gray, &out, &error));
  const QColor g = DecodeImageData(out, "g.jpg").image.pixelColor(16, 12);
  EXPECT_EQ(g.red(), g.green());
  EXPECT_EQ(ReadParamsFromData(out, "g.jpg").params.samplesPerPixel, 1);

  // Markers: all, comments only, none.
  struct MarkerCase {
    CopyMarkers copy;
    bool exif, comment;
  };
  for (const MarkerCase& m : {MarkerCase{CopyMarkers::All, true, true}, MarkerCase{CopyMarkers::CommentsOnly, false, true},
                              MarkerCase{CopyMarkers::None, false, false}}) {
    LosslessOptions o;
    o.transform = JpegTransform::Rotate180;
    o.copyMarkers = m.copy;
    ASSERT_TRUE(LosslessJpegTransformData(jpeg, o, &out, &error));
    EXPECT_EQ(ReadParamsFromData(out, "m.jpg").params.hasExif, m.exif) << int(m.copy);
    EXPECT_EQ(out.contains("hello"), m.comment) << int(m.copy);
  }

  // By EXIF orientation: turned upright, the tag reset to 1 and the EXIF dimensions updated.
  LosslessOptions byExif;
  byExif.transform = JpegTransform::ByExifOrientation;
  ASSERT_TRUE(LosslessJpegTransformData(jpeg, byExif, &out, &error)) << error.toStdString();
  const ParamsResult p = ReadParamsFromData(out, "e.jpg");
  EXPECT_EQ(QSize(p.params.width, p.params.height), QSize(48, 64));
  EXPECT_EQ(p.params.exifOrientation, 1);
  const MetadataResult meta = ReadMetadataFromData(out);
  EXPECT_EQ(meta.metadata.value("Exif.Photo.PixelXDimension"), "48");
  EXPECT_EQ(meta.metadata.value("Exif.Photo.PixelYDimension"), "64");
  EXPECT_EQ(meta.metadata.value("Exif.Image.Artist"), "Someone");
  const QImage upright = DecodeImageData(out, "e.jpg").image;
  EXPECT_GT(upright.pixelColor(36, 16).red(), 200);  // red (top-left) is top-right after the turn

  EXPECT_EQ(TransformForExifOrientation(6), JpegTransform::Rotate90);
  EXPECT_EQ(TransformForExifOrientation(8), JpegTransform::Rotate270);
  EXPECT_EQ(TransformForExifOrientation(5), JpegTransform::Transpose);
  EXPECT_EQ(TransformForExifOrientation(7), JpegTransform::Transverse);
  EXPECT_EQ(TransformForExifOrientation(0), JpegTransform::None);
  EXPECT_FALSE(LosslessJpegTransformData("not a jpeg", byExif, &out, &error));
}

TEST(Lossless, FilesInPlaceAndBeside) {
  const QString dir = freshDir("lossless");
  const QString src = dir + "/Beach.jpg";
  writeAll(src, EncodeJpeg(Quadrants(64, 48), 90));
  const QByteArray original = readAll(src);
  LosslessOptions o;
  o.transform = JpegTransform::Rotate90;
  QString error;
  ASSERT_TRUE(LosslessJpegTransform(src, dir + "/Beach_LosslessTransform.jpg", o, &error)) << error.toStdString();
  EXPECT_EQ(readAll(src), original);
  EXPECT_EQ(ReadParams(dir + "/Beach_LosslessTransform.jpg").params.width, 48);
  ASSERT_TRUE(LosslessJpegTransform(src, src, o, &error));
  EXPECT_EQ(ReadParams(src).params.width, 48);
  // A failing transform creates nothing.
  writeAll(dir + "/broken.jpg", "garbage");
  EXPECT_FALSE(LosslessJpegTransform(dir + "/broken.jpg", dir + "/out.jpg", o, &error));
  EXPECT_FALSE(QFile::exists(dir + "/out.jpg"));
}

TEST(Quality, EstimateFollowsTheEncoderQuality) {
  const QImage img = Quadrants(64, 64);
  for (int q : {10, 25, 50, 75, 90, 95, 100}) {
    const int estimate = EstimateJpegQualityData(EncodeJpeg(img, q));
    EXPECT_NEAR(estimate, q, 1) << q;
  }
  EXPECT_EQ(EstimateJpegQualityData("no jpeg"), 0);
  const QString path = freshDir("quality") + "/q.jpg";
  writeAll(path, EncodeJpeg(img, 80));
  EXPECT_NEAR(EstimateJpegQuality(path), 80, 1);
}
