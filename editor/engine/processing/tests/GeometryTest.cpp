#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include "editor/engine/processing/Geometry.h"
#include "editor/engine/processing/tests/Fixtures.h"

namespace korvana::editor::processing {
namespace {

using testing::Noise;
using testing::SameBytes;

// 3 x 2: top row red, green, blue; bottom row white, black, grey.
QImage Quadrants() {
  QImage img(3, 2, QImage::Format_ARGB32);
  const QRgb px[6] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF, 0xFF000000, 0xFF808080};
  for (int i = 0; i < 6; ++i) img.setPixel(i % 3, i / 3, px[i]);
  return img;
}

TEST(Geometry, QuarterTurnsMovePixelsWhereTheyBelong) {
  const QImage q = Quadrants();
  // -90 is a quarter turn clockwise: the bottom-left pixel (white) goes to the top-left.
  const QImage cw = Rotate(q, -90, TAntialias::Fast);
  ASSERT_EQ(cw.size(), QSize(2, 3));
  EXPECT_EQ(cw.pixel(0, 0), 0xFFFFFFFFu);
  EXPECT_EQ(cw.pixel(1, 0), 0xFFFF0000u);
  EXPECT_EQ(cw.pixel(1, 2), 0xFF0000FFu);
  const QImage ccw = Rotate(q, 90, TAntialias::Bicubic);  // exact whatever the filter
  EXPECT_EQ(ccw.pixel(0, 0), 0xFF0000FFu);
  EXPECT_EQ(ccw.pixel(0, 2), 0xFFFF0000u);
  const QImage half = Rotate(q, 180, TAntialias::Fast);
  EXPECT_EQ(half.pixel(0, 0), 0xFF808080u);
  EXPECT_EQ(half.pixel(2, 1), 0xFFFF0000u);
}

TEST(Geometry, ClockwiseThenCounterClockwiseGivesTheSameBytes) {
  const QImage img = Noise(37, 23);
  EXPECT_TRUE(SameBytes(Rotate(Rotate(img, -90, TAntialias::Fast), -270, TAntialias::Fast), img));
  EXPECT_TRUE(SameBytes(Rotate(Rotate(img, 180, TAntialias::Fast), -180, TAntialias::Fast), img));
  EXPECT_TRUE(SameBytes(Rotate(img, 360, TAntialias::Fast), img));
}

TEST(Geometry, FlipsMirrorAndAreTheirOwnInverse) {
  const QImage q = Quadrants();
  const QImage h = Flip(q, TFlipDirection::Horizontal), v = Flip(q, TFlipDirection::Vertical);
  EXPECT_EQ(h.pixel(0, 0), 0xFF0000FFu);
  EXPECT_EQ(v.pixel(0, 0), 0xFFFFFFFFu);
  const QImage img = Noise(17, 9);
  EXPECT_TRUE(SameBytes(Flip(Flip(img, TFlipDirection::Horizontal), TFlipDirection::Horizontal), img));
  EXPECT_TRUE(SameBytes(Flip(Flip(img, TFlipDirection::Vertical), TFlipDirection::Vertical), img));
}

TEST(Geometry, AnyAngleGrowsToTheBoundingBoxAndFillsTheCorners) {
  QImage img(100, 60, QImage::Format_RGB32);
  img.fill(qRgb(200, 10, 10));
  const QImage r = Rotate(img, 45, TAntialias::Bicubic, Qt::blue);
  // The bounding box of a 100 x 60 picture turned by 45 degrees is about 113 x 113.
  EXPECT_NEAR(r.width(), 113, 2);
  EXPECT_NEAR(r.height(), 113, 2);
  EXPECT_EQ(r.pixel(0, 0), qRgb(0, 0, 255));
  EXPECT_EQ(r.pixel(r.width() / 2, r.height() / 2), qRgb(200, 10, 10));
  // Counter-clockwise: the picture's top-right corner becomes the topmost point, right of the centre.
  const QImage up = Rotate(img, 30, TAntialias::Fast, Qt::blue);
  const int cx = up.width() / 2;
  EXPECT_EQ(up.pixel(cx + 28, 2), qRgb(200, 10, 10));
  EXPECT_EQ(up.pixel(cx - 28, 2), qRgb(0, 0, 255));
  const QImage down = Rotate(img, -30, TAntialias::Fast, Qt::blue);
  EXPECT_EQ(down.pixel(cx - 28, 2), qRgb(200, 10, 10));
}

TEST(Geometry, EveryFilterResamplesToTheExactSize) {
  const QImage img = Noise(801, 601, 3, QImage::Format_RGB32);
  ASSERT_EQ(ResampleFilterNames().size(), kResampleFilterCount);
  for (int f = 0; f < kResampleFilterCount; ++f) {
    SCOPED_TRACE(ResampleFilterNames()[f].toStdString());
    const QImage half = Resample(img, 400, 300, TResampleFilter(f));
    EXPECT_EQ(half.size(), QSize(400, 300));
    EXPECT_EQ(half.format(), QImage::Format_RGB32);
    const QImage up = Resample(img, 1000, 700, TResampleFilter(f));
    EXPECT_EQ(up.size(), QSize(1000, 700));
  }
  EXPECT_EQ(Resample(img, 0, 300, TResampleFilter::Bicubic).size(), img.size());
}

TEST(Geometry, ResamplingAFlatPictureKeepsItsColourAndProjectionKeepsThinLines) {
  QImage flat(64, 48, QImage::Format_ARGB32);
  flat.fill(qRgb(12, 200, 99));
  for (int f : {int(TResampleFilter::Lanczos3), int(TResampleFilter::Bicubic), int(TResampleFilter::Triangle)}) {
    const QImage r = Resample(flat, 20, 15, TResampleFilter(f));
    for (QPoint p : {QPoint(0, 0), QPoint(10, 7), QPoint(19, 14)}) EXPECT_EQ(r.pixel(p), qRgb(12, 200, 99)) << f;
  }
  QImage lines(40, 40, QImage::Format_RGB32);
  lines.fill(Qt::white);
  for (int y = 0; y < 40; ++y) lines.setPixel(13, y, qRgb(0, 0, 0));  // one-pixel black column
  const QImage bw = Resample(lines, 10, 10, TResampleFilter::ProjectBW);
  EXPECT_EQ(bw.pixel(3, 5), qRgb(0, 0, 0));
  const QImage wb = Resample(lines, 10, 10, TResampleFilter::ProjectWB);
  EXPECT_EQ(wb.pixel(3, 5), qRgb(255, 255, 255));
}

TEST(Geometry, NearestNeighbourTakesThePixelUnderEachTargetPixelsCentre) {
  // Pixels numbered by their place: blue = column, green = row, alpha varies, so a wrong pick or a
  // blend of two pixels shows.
  QImage numbered(9, 7, QImage::Format_ARGB32);
  for (int y = 0; y < numbered.height(); ++y)
    for (int x = 0; x < numbered.width(); ++x) numbered.setPixel(x, y, qRgba(0, y, x, 100 + 10 * x + y));
  struct Case {
    QSize size;
    QList<int> columns, rows;  // the source column and row of each target column and row
  };
  const Case cases[] = {
      {{3, 7}, {1, 4, 7}, {0, 1, 2, 3, 4, 5, 6}},               // a third: the middle of each three
      {{1, 1}, {4}, {3}},                                        // one pixel: the centre
      {{4, 3}, {1, 3, 5, 7}, {1, 3, 5}},                         // 9 -> 4, 7 -> 3
      {{18, 14}, {0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8},
       {0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6}},             // double: two of each
  };
  for (TResampleFilter f : {TResampleFilter::None, TResampleFilter::Nearest})
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << c.size.width() << "x" << c.size.height());
      const QImage r = Resample(numbered, c.size.width(), c.size.height(), f);
      ASSERT_EQ(r.size(), c.size);
      EXPECT_EQ(r.format(), QImage::Format_ARGB32);
      for (int y = 0; y < c.size.height(); ++y)
        for (int x = 0; x < c.size.width(); ++x)
          EXPECT_EQ(r.pixel(x, y), numbered.pixel(c.columns[x], c.rows[y])) << x << "," << y;
    }
  // Large enough to be shared among threads: every row still comes from the right source row.
  const QImage big = Noise(2001, 1601, 5, QImage::Format_RGB32);
  const QImage half = Resample(big, 1000, 800, TResampleFilter::Nearest);
  for (int y : {0, 1, 399, 400, 401, 799})
    for (int x : {0, 500, 999})
      EXPECT_EQ(half.pixel(x, y), big.pixel(int((2 * x + 1) * 2001LL / 2000), int((2 * y + 1) * 1601LL / 1600)));
}

TEST(Geometry, CanvasResizeAnchorsAndFills) {
  const QImage q = Quadrants();
  struct Case {
    THorzAlign h;
    TVertAlign v;
    QPoint origin;
  } cases[] = {{THorzAlign::Left, TVertAlign::Top, {0, 0}},
               {THorzAlign::Center, TVertAlign::Center, {1, 1}},
               {THorzAlign::Right, TVertAlign::Bottom, {2, 2}}};
  for (const Case& c : cases) {
    const QImage r = ImageResize(q, 5, 4, c.h, c.v, Qt::yellow, 255);
    ASSERT_EQ(r.size(), QSize(5, 4));
    EXPECT_EQ(r.pixel(c.origin), 0xFFFF0000u);
    EXPECT_EQ(r.pixel(c.origin + QPoint(2, 1)), 0xFF808080u);
    const QPoint outside = c.origin.x() == 0 ? QPoint(4, 3) : QPoint(0, 0);
    EXPECT_EQ(r.pixel(outside), 0xFFFFFF00u);
  }
  const QImage transparent = ImageResize(q.convertToFormat(QImage::Format_RGB32), 5, 4, THorzAlign::Left,
                                         TVertAlign::Top, Qt::white, 0);
  EXPECT_EQ(qAlpha(transparent.pixel(4, 3)), 0);
  EXPECT_EQ(qAlpha(transparent.pixel(0, 0)), 255);
  EXPECT_TRUE(SameBytes(ImageResize(q, 0, 4, THorzAlign::Left, TVertAlign::Top, Qt::white), q));
  // Shrinking the canvas cuts the picture.
  EXPECT_EQ(ImageResize(q, 1, 1, THorzAlign::Right, TVertAlign::Bottom, Qt::white).pixel(0, 0), 0xFF808080u);
}

TEST(Geometry, CropCropSelClearAndSelections) {
  const QImage q = Quadrants();
  const QImage c = Crop(q, QRect(1, 0, 2, 2));
  ASSERT_EQ(c.size(), QSize(2, 2));
  EXPECT_EQ(c.pixel(0, 0), 0xFF00FF00u);
  EXPECT_EQ(Crop(q, QRect(2, 1, 2, 2), Qt::cyan).pixel(1, 1), 0xFF00FFFFu);

  QImage mask(3, 2, QImage::Format_Grayscale8);
  mask.fill(0);
  EXPECT_TRUE(CropSel(q, mask).isNull());
  mask.scanLine(0)[1] = 255;
  mask.scanLine(1)[2] = 255;
  const QImage sel = CropSel(q, mask, Qt::black);
  ASSERT_EQ(sel.size(), QSize(2, 2));
  EXPECT_EQ(sel.pixel(0, 0), 0xFF00FF00u);
  EXPECT_EQ(sel.pixel(1, 0), 0xFF000000u);  // in the box, outside the selection

  const QImage cleared = Clear(q, Qt::white, mask);
  EXPECT_EQ(cleared.pixel(1, 0), 0xFFFFFFFFu);
  EXPECT_EQ(cleared.pixel(0, 0), 0xFFFF0000u);
  EXPECT_EQ(cleared.pixel(2, 1), 0xFFFFFFFFu);
  const QImage all = Clear(q, Qt::black);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(all.pixel(x, y), 0xFF000000u);
}

TEST(Geometry, HalfSizeLanczosAgreesWithTheVipsTool) {
  if (QProcess::execute("vips", {"--version"}) != 0) GTEST_SKIP() << "vips tool missing";
  QTemporaryDir dir;
  const QImage img = Noise(64, 48, 11, QImage::Format_RGB32).scaled(128, 96);
  ASSERT_TRUE(img.save(dir.filePath("in.png")));
  ASSERT_EQ(QProcess::execute("vips", {"resize", dir.filePath("in.png"), dir.filePath("out.png"), "0.5",
                                       "--kernel", "lanczos3"}),
            0);
  const QImage ref(dir.filePath("out.png"));
  const QImage ours = Resample(img, 64, 48, TResampleFilter::Lanczos3);
  ASSERT_EQ(ref.size(), ours.size());
  int worst = 0;
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) {
      const QRgb a = ours.pixel(x, y), b = ref.pixel(x, y);
      worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
    }
  EXPECT_LE(worst, 1);
}

}  // namespace
}  // namespace korvana::editor::processing
