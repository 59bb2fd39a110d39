// Shading, blending, rotation and the block/stretch copies the effects are built from.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "slide_show/transitions/PSEffect.h"
#include "slide_show/transitions/Raster.h"
#include "slide_show/transitions/tests/Fixtures.h"

namespace korvana::transitions {
namespace {

using test::Px;

QImage Flat(int w, int h, uint32_t v) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(v);
  return img;
}

int Blue(const QImage& img, int x, int y) { return int(Px(img, x, y) & 0xFF); }

TEST(ShadeColumns, CountBelowTwoOrZeroAmountChangesNothing) {
  for (auto [amount, count] : {std::pair{64, 0}, std::pair{64, 1}, std::pair{0, 10}, std::pair{64, -3}}) {
    QImage img = Flat(20, 4, 0xFF808080);
    ShadeColumns(img, amount, 5, count);
    EXPECT_TRUE(test::SamePixels(img, Flat(20, 4, 0xFF808080))) << amount << " " << count;
  }
}

TEST(ShadeColumns, DarkestAtTheEdgesOfTheBand) {
  struct Case {
    int amount, count;
  };
  for (Case c : {Case{64, 10}, Case{64, 200}, Case{3, 40}}) {
    QImage img = Flat(300, 2, 0xFF808080);
    ShadeColumns(img, c.amount, 10, c.count);
    EXPECT_EQ(Blue(img, 9, 0), 128) << "outside the band";
    EXPECT_EQ(Blue(img, 10 + c.count, 0), 128) << "outside the band";
    EXPECT_EQ(Blue(img, 10, 0), 128 - c.amount) << "darkest by Amount at the first column";
    const int mid = Blue(img, 10 + c.count / 2, 0);
    EXPECT_GT(mid, Blue(img, 10, 0));
    EXPECT_GT(mid, Blue(img, 10 + c.count - 1, 0)) << "darker again toward the far edge";
    EXPECT_EQ(Px(img, 10, 0) >> 24, 0xFFu);
  }
}

TEST(ShadeColumns, ClampsAndSkipsColumnsOutsideTheBitmap) {
  QImage img = Flat(8, 2, 0xFF101010);
  ShadeColumns(img, 64, -4, 20);  // band wider than the bitmap on both sides
  for (int x = 0; x < 8; ++x) EXPECT_LE(Blue(img, x, 0), 16);
  EXPECT_EQ(Blue(img, 0, 0), 0) << "clamped at 0";
}

TEST(ShadeRows, DarkestAtTheBandsEdgesBottomRowFirst) {
  QImage img = Flat(2, 100, 0xFF808080);
  ShadeRows(img, 64, 10, 20);
  EXPECT_EQ(Blue(img, 0, 9), 128);
  EXPECT_EQ(Blue(img, 0, 30), 128);
  EXPECT_EQ(Blue(img, 0, 29), 128 - 64) << "the band's bottom row is shaded first, by Amount";
  EXPECT_GT(Blue(img, 0, 20), Blue(img, 0, 29));
  EXPECT_GT(Blue(img, 0, 20), Blue(img, 0, 10));
  QImage same = Flat(2, 10, 0xFF808080);
  ShadeRows(same, 64, 2, 1);
  EXPECT_TRUE(test::SamePixels(same, Flat(2, 10, 0xFF808080)));
  QImage edge = Flat(3, 3, 0xFF808080);
  ShadeRows(edge, 64, -5, 20);  // rows outside the bitmap are skipped
  EXPECT_LE(Blue(edge, 0, 0), 128);
}

TEST(BlendRect, FloorsTheWeightedDifference) {
  struct Case {
    uint32_t d, s;
    int percent;
    uint32_t expected;  // blue channel
  };
  const Case cases[] = {
      {200, 100, 50, 150},  // -100 * 128 / 256 = -50
      {201, 100, 50, 150},  // -101 * 128 / 256 = -50.5, floored to -51
      {100, 201, 50, 150},  // 101 * 128 / 256 = 50.5, floored to 50
      {10, 250, 100, 250},  // alpha 256 gives the source exactly
      {10, 250, 0, 10},
      {0, 255, 1, 2},       // alpha MulDiv(256, 1, 100) = 3: 255 * 3 / 256 = 2.99 -> 2
  };
  for (const Case& c : cases) {
    QImage d = Flat(3, 3, 0xFF000000 | c.d), s = Flat(3, 3, 0x12000000 | c.s);
    BlendRect(d, s, c.percent, 0, 0, 3, 3);
    EXPECT_EQ(Px(d, 1, 1) & 0xFF, c.expected) << c.d << "->" << c.s << " @" << c.percent;
    EXPECT_EQ(Px(d, 1, 1) >> 24, 0xFFu) << "fourth byte kept";
  }
  QImage d = Flat(4, 4, 0xFF000000), s = Flat(4, 4, 0xFFFFFFFF);
  BlendRect(d, s, 100, 2, 1, 10, 10);  // clipped to the bitmap
  EXPECT_EQ(Px(d, 1, 1), 0xFF000000u);
  EXPECT_EQ(Px(d, 2, 1), 0xFFFFFFFFu);
  EXPECT_EQ(Px(d, 3, 3), 0xFFFFFFFFu);
  EXPECT_EQ(Px(d, 3, 0), 0xFF000000u);
}

TEST(RotatePoints, TurnsAboutTheCentreRounding) {
  struct Case {
    QPoint p;
    int cx, cy;
    double angle;
    QPoint expected;
  };
  const Case cases[] = {
      {{10, 0}, 0, 0, M_PI / 2, {0, 10}},  // screen y down: a quarter turn clockwise on screen
      {{15, 5}, 5, 5, M_PI, {-5, 5}},
      {{3, 4}, 0, 0, 0, {3, 4}},
      {{10, 0}, 0, 0, M_PI / 4, {7, 7}},
  };
  for (const Case& c : cases) {
    QPoint p = c.p;
    RotatePoints(&p, 0, c.cx, c.cy, c.angle);
    EXPECT_EQ(p, c.expected);
  }
}

TEST(RotateBitmap, PixelsWhoseSourceIsOutsideKeepTheirValue) {
  const QImage src = test::MakeNew(40, 30);
  QImage dst = test::MakeOld(40, 30);
  const QImage before = dst.copy();
  RotateBitmap(dst, src, -1, -1, M_PI / 2);  // turned fully away from the picture
  EXPECT_TRUE(test::SamePixels(dst, before));
  RotateBitmap(dst, src, -1, -1, M_PI / 8);
  const int taken = test::CountEqual(dst, before);
  EXPECT_GT(taken, 0);
  EXPECT_LT(taken, 40 * 30);
  // Every changed pixel came from the source picture (values 192..255 in the fixture).
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x)
      if (Px(dst, x, y) != Px(before, x, y)) {
        ASSERT_GE(Px(dst, x, y) & 0xFF, 192u);
      }
}

// The turn by its rule, pixel by pixel with a bounds test each: the picture the faster routine
// (which works out the range of columns with a source per row) must give exactly.
void ReferenceRotate(QImage& dst, const QImage& src, int pivotX, int pivotY, double angle) {
  const int64_t s = int64_t(std::trunc(std::sin(-angle) * 65536));
  const int64_t c = int64_t(std::trunc(std::cos(-angle) * 65536));
  for (int m = 0; m < dst.height(); ++m) {
    for (int x = 0; x < dst.width(); ++x) {
      const int64_t dx = int64_t(x) + 1 - pivotX, dy = int64_t(m) + 1 - pivotY;
      const int64_t sx = pivotX + ((dx * c - dy * s) >> 16), sm = pivotY + ((dx * s + dy * c) >> 16);
      if (sx >= 0 && sx < src.width() && sm >= 0 && sm < src.height())
        reinterpret_cast<uint32_t*>(dst.scanLine(dst.height() - 1 - m))[x] =
            Px(src, int(sx), int(src.height() - 1 - sm));
    }
  }
}

// A picture whose every pixel is different, so a pixel taken from a neighbour shows.
QImage Unique(int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) reinterpret_cast<uint32_t*>(img.scanLine(y))[x] = 0xFF000000u | uint32_t(x << 12) | uint32_t(y);
  return img;
}

TEST(RotateBitmap, SamePicturesAsThePixelByPixelRule) {
  struct Size {
    int dw, dh, sw, sh;
  };
  const Size sizes[] = {{64, 36, 64, 36}, {37, 53, 37, 53}, {40, 30, 17, 45}, {1, 1, 1, 1}, {5, 80, 90, 3}};
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> anyAngle(-7.0, 7.0);
  for (const Size& z : sizes) {
    const QImage src = Unique(z.sw, z.sh);
    const std::pair<int, int> pivots[] = {{-1, -1}, {-1, z.dh}, {z.dw, -1}, {z.dw, z.dh}, {z.dw / 2, z.dh / 3},
                                          {-300, 200}, {0, 0}};
    std::vector<double> angles;
    for (int progress = 0; progress <= 100; ++progress) {
      angles.push_back((100 - progress) * M_PI / 200);
      angles.push_back((progress - 100) * M_PI / 200);
    }
    for (int i = 0; i < 40; ++i) angles.push_back(anyAngle(rng));
    for (double exact : {0.0, M_PI / 2, M_PI, -M_PI / 2, 3 * M_PI / 2}) angles.push_back(exact);
    for (auto [px, py] : pivots) {
      for (double angle : angles) {
        QImage fast = test::MakeOld(z.dw, z.dh), reference = fast.copy();
        RotateBitmap(fast, src, px, py, angle);
        ReferenceRotate(reference, src, px, py, angle);
        ASSERT_TRUE(test::SamePixels(fast, reference))
            << z.dw << "x" << z.dh << " from " << z.sw << "x" << z.sh << " pivot " << px << "," << py << " angle " << angle;
      }
    }
  }
}

TEST(CopyRect, ClipsToBothPicturesAndHandlesOverlap) {
  const QImage src = test::MakeNew(10, 10);
  QImage dst = test::MakeOld(10, 10);
  CopyRect(dst, -3, -2, 8, 8, src, 0, 0);
  EXPECT_EQ(Px(dst, 0, 0), Px(src, 3, 2));
  EXPECT_EQ(Px(dst, 4, 5), Px(src, 7, 7));
  EXPECT_EQ(Px(dst, 5, 5), test::Px(test::MakeOld(10, 10), 5, 5));
  // Source partly outside: only the part inside lands.
  QImage d2 = test::MakeOld(10, 10);
  CopyRect(d2, 0, 0, 10, 10, src, 6, -4);
  EXPECT_EQ(Px(d2, 0, 4), Px(src, 6, 0));
  EXPECT_EQ(Px(d2, 0, 3), test::Px(test::MakeOld(10, 10), 0, 3));
  EXPECT_EQ(Px(d2, 4, 9), test::Px(test::MakeOld(10, 10), 4, 9)) << "columns beyond the source block stay";
  // Overlapping copies within one picture move the block intact, in every direction.
  for (auto [dx, dy] : {std::pair{3, 0}, std::pair{-3, 0}, std::pair{0, 2}, std::pair{0, -2}, std::pair{2, 2}}) {
    QImage img = test::MakeOld(10, 10);
    const QImage orig = img.copy();
    CopyRect(img, dx > 0 ? dx : 0, dy > 0 ? dy : 0, 10 - std::abs(dx), 10 - std::abs(dy), img,
             dx > 0 ? 0 : -dx, dy > 0 ? 0 : -dy);
    for (int y = 0; y < 10 - std::abs(dy); ++y)
      for (int x = 0; x < 10 - std::abs(dx); ++x)
        ASSERT_EQ(Px(img, x + std::max(dx, 0), y + std::max(dy, 0)), Px(orig, x + std::max(-dx, 0), y + std::max(-dy, 0)))
            << dx << "," << dy;
  }
}

TEST(StretchRect, NearestPixelMirroringAndClipping) {
  const QImage src = test::MakeNew(4, 1);
  struct Case {
    int dx, dw, sx, sw;
    std::vector<int> sourceColumns;  // for destination columns 0..7, -1 = untouched
  };
  const Case cases[] = {
      {0, 8, 0, 4, {0, 0, 1, 1, 2, 2, 3, 3}},      // doubled
      {0, 2, 0, 4, {1, 3, -1, -1, -1, -1, -1, -1}},  // halved: samples at the pixel centres
      {3, -4, 0, 4, {3, 2, 1, 0, -1, -1, -1, -1}},  // mirrored: columns dx + dw + 1 .. dx
      {-2, 4, 0, 4, {2, 3, -1, -1, -1, -1, -1, -1}},  // cut off at the left
      {0, 4, 2, 4, {2, 3, 3, 3, -1, -1, -1, -1}},     // beyond the picture: its edge pixel
      {0, 3, -2, 3, {0, 0, 0, -1, -1, -1, -1, -1}},   // before the picture: its first pixel
      {0, 4, 0, 0, {-1, -1, -1, -1, -1, -1, -1, -1}},  // no source, no drawing
  };
  for (const Case& c : cases) {
    QImage dst = test::MakeOld(8, 1);
    const QImage orig = dst.copy();
    StretchRect(dst, c.dx, 0, c.dw, 1, src, c.sx, 0, c.sw, 1);
    for (int x = 0; x < 8; ++x) {
      const int s = c.sourceColumns[size_t(x)];
      EXPECT_EQ(Px(dst, x, 0), s < 0 ? Px(orig, x, 0) : Px(src, s, 0)) << "case dx " << c.dx << " dw " << c.dw
                                                                       << " column " << x;
    }
  }
  // Within one picture the whole source is read before writing (a squeeze into part of itself).
  QImage img = test::MakeOld(8, 1);
  const QImage orig = img.copy();
  StretchRect(img, 4, 0, 4, 1, img, 0, 0, 8, 1);
  for (int x = 0; x < 4; ++x) EXPECT_EQ(Px(img, 4 + x, 0), Px(orig, 2 * x + 1, 0));
}

}  // namespace
}  // namespace korvana::transitions
