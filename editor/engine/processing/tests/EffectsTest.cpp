#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QFile>

#include "editor/engine/processing/Colour.h"
#include "editor/engine/processing/Curves.h"
#include "editor/engine/processing/Effects.h"
#include "editor/engine/processing/tests/Fixtures.h"

namespace korvana::editor::processing {
namespace {

using testing::Noise;
using testing::SameBytes;

QImage Flat(int w, int h, QRgb c) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(c);
  return img;
}

TEST(Effects, UserFiltersAreRegisteredInOrderAndApply) {
  const QList<TUserFilter> f = RegisterUserFilters();
  ASSERT_EQ(f.size(), 3);
  EXPECT_EQ(f[0].name, "Gauss Blur");
  EXPECT_EQ(f[1].name, "Sobel X");
  EXPECT_EQ(f[2].name, "Sobel Y");
  EXPECT_EQ(f[0].divisor, 16);
  // A flat picture stays flat under the blur and gives no Sobel response.
  const QImage flat = Flat(6, 6, qRgb(90, 60, 30));
  EXPECT_TRUE(SameBytes(ApplyFilter(flat, f[0]), flat));
  EXPECT_EQ(ApplyFilter(flat, f[2]).pixel(3, 3), qRgb(0, 0, 0));
  // Sobel Y (divisor 0 = raw response) on a vertical step: left 0, right 50.
  QImage step = Flat(6, 3, qRgb(0, 0, 0));
  for (int y = 0; y < 3; ++y)
    for (int x = 3; x < 6; ++x) step.setPixel(x, y, qRgb(50, 50, 50));
  EXPECT_EQ(qRed(ApplyFilter(step, f[2]).pixel(2, 1)), 200);
  EXPECT_EQ(qRed(ApplyFilter(step, f[1]).pixel(2, 1)), 0);
}

TEST(Effects, EdgeDetectorsFindTheEdgeOfASquare) {
  QImage sq = Flat(40, 40, qRgb(20, 20, 20));
  for (int y = 10; y < 30; ++y)
    for (int x = 10; x < 30; ++x) sq.setPixel(x, y, qRgb(220, 220, 220));
  const QImage sc = EdgeDetect_ShenCastan(sq);
  ASSERT_EQ(sc.size(), sq.size());
  EXPECT_EQ(qRed(sc.pixel(20, 20)), 0);  // inside
  EXPECT_EQ(qRed(sc.pixel(2, 2)), 0);    // far outside
  int onEdge = 0;
  for (int y = 12; y < 28; ++y)
    for (int x = 8; x <= 11; ++x) onEdge += qRed(sc.pixel(x, y)) == 255;
  EXPECT_GE(onEdge, 12);  // the left side is found along most of its length
  const QImage so = EdgeDetect_Sobel(sq);
  EXPECT_GT(qRed(so.pixel(10, 20)), 200);
  EXPECT_EQ(qRed(so.pixel(20, 20)), 0);
  EXPECT_TRUE(IsBlank(EdgeDetect_ShenCastan(Flat(10, 10, qRgb(5, 5, 5)))));
}

TEST(Effects, MorphologyEmbossNoiseAndLens) {
  QImage dot = Flat(9, 9, qRgb(0, 0, 0));
  dot.setPixel(4, 4, qRgb(255, 255, 255));
  const QImage d = Morph(dot, TMorphOp::Dilate, 1);
  EXPECT_EQ(d.pixel(3, 3), qRgb(255, 255, 255));
  EXPECT_EQ(d.pixel(2, 2), qRgb(0, 0, 0));
  EXPECT_TRUE(IsBlank(Morph(dot, TMorphOp::Erode, 1)));
  EXPECT_TRUE(SameBytes(Morph(d, TMorphOp::Erode, 1), dot));
  EXPECT_TRUE(IsBlank(Morph(dot, TMorphOp::Open, 1)));
  const QImage flat = Flat(8, 8, qRgb(100, 100, 100));
  EXPECT_TRUE(SameBytes(Emboss(flat, 2), flat));
  const QImage noisy = AddNoise(flat, 10);
  EXPECT_GT(CalcImageNumColors(noisy), 5);
  for (int x = 0; x < 8; ++x) EXPECT_LE(std::abs(qRed(noisy.pixel(x, 4)) - 100), 10);
  const QImage img = Noise(30, 30);
  const QImage lens = Lens(img, 2.0);
  EXPECT_EQ(lens.pixel(0, 0), img.pixel(0, 0));       // outside the lens
  EXPECT_EQ(lens.pixel(15, 15), img.pixel(15, 15));   // its centre does not move
  EXPECT_FALSE(SameBytes(lens, img));
}

TEST(Effects, SoftShadowGrowsTheCanvasAndDarkensBelowTheOffset) {
  const QImage img = Flat(20, 10, qRgb(255, 255, 255));
  const QImage s = AddSoftShadow(img, {3, 3, 3, true, Qt::black, 100, 128});
  EXPECT_EQ(s.size(), QSize(20 + 18 + 3, 10 + 18 + 3));
  EXPECT_EQ(s.pixel(9, 9), qRgb(255, 255, 255));               // the picture at (margin, margin)
  EXPECT_GT(qAlpha(s.pixel(9 + 21, 9 + 8)), 100);               // shadow right of and below it
  EXPECT_EQ(qAlpha(s.pixel(0, 0)), 0);                          // far corner transparent
  const QImage same = AddSoftShadow(img, {3, 3, 3, false, Qt::black, 100, 128});
  EXPECT_EQ(same.size(), img.size());
}

TEST(Effects, RedEyesLoseTheirRedOnlyInsideTheSelection) {
  QImage img = Flat(4, 1, qRgb(220, 40, 40));
  img.setPixel(3, 0, qRgb(120, 110, 100));  // not red: stays
  QImage mask(4, 1, QImage::Format_Grayscale8);
  mask.fill(255);
  mask.scanLine(0)[0] = 0;
  const QImage r = RemoveRedEyes(img, mask);
  EXPECT_EQ(r.pixel(0, 0), qRgb(220, 40, 40));
  EXPECT_EQ(r.pixel(1, 0), qRgb(40, 40, 40));
  EXPECT_EQ(r.pixel(3, 0), qRgb(120, 110, 100));
}

TEST(Effects, MergeAndCompare) {
  const QImage a = Flat(4, 4, qRgb(0, 0, 0)), b = Flat(2, 2, qRgb(200, 100, 0));
  const QImage m = Merge(a, b, 50);
  EXPECT_EQ(m.pixel(1, 1), qRgb(100, 50, 0));
  EXPECT_EQ(m.pixel(3, 3), qRgb(0, 0, 0));
  EXPECT_EQ(Merge(a, b, 100).pixel(0, 0), qRgb(200, 100, 0));
  const QImage img = Noise(20, 12);
  const QImage self = CompareWith(img, img);
  ASSERT_EQ(self.format(), QImage::Format_Grayscale8);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 20; ++x) ASSERT_EQ(self.constScanLine(y)[x], 0);
  const QImage diff = CompareWith(a, b);
  EXPECT_EQ(diff.constScanLine(0)[0], 100);
  EXPECT_EQ(diff.constScanLine(3)[3], 255);
}

TEST(Effects, CorrectColorFollowsTheMeanAndDeviationRule) {
  const QImage img = Noise(25, 19);
  EXPECT_TRUE(SameBytes(CorrectColor(img, img), img));
  // A flat source takes the reference's means.
  QImage ref(2, 1, QImage::Format_RGB32);
  ref.setPixel(0, 0, qRgb(10, 100, 0));
  ref.setPixel(1, 0, qRgb(30, 100, 255));
  EXPECT_EQ(CorrectColor(Flat(3, 3, qRgb(7, 8, 9)), ref).pixel(1, 1), qRgb(20, 100, 127));
  // Source red 0 and 200: mean 100, deviation 100; reference red mean 20, deviation 10 -> 10 and 30.
  QImage src(2, 1, QImage::Format_RGB32);
  src.setPixel(0, 0, qRgb(0, 0, 0));
  src.setPixel(1, 0, qRgb(200, 0, 0));
  const QImage out = CorrectColor(src, ref);
  EXPECT_EQ(qRed(out.pixel(0, 0)), 10);
  EXPECT_EQ(qRed(out.pixel(1, 0)), 30);
  // Blue: reference mean 127, deviation 127 -> (0 - 0) ... the flat source channel becomes the mean.
  EXPECT_EQ(qBlue(out.pixel(0, 0)), 127);
  // Truncation and clamping: source 0 / 10 (mean 5, dev 5), reference 0 / 255 (mean 127, dev 127):
  // (0 - 5) * 127 / 5 + 127 = 0 exactly; (10 - 5) * 127 / 5 + 127 = 254.
  QImage s2(2, 1, QImage::Format_RGB32), r2(2, 1, QImage::Format_RGB32);
  s2.setPixel(0, 0, qRgb(0, 0, 0));
  s2.setPixel(1, 0, qRgb(10, 0, 0));
  r2.setPixel(0, 0, qRgb(0, 0, 0));
  r2.setPixel(1, 0, qRgb(255, 0, 0));
  const QImage o2 = CorrectColor(s2, r2);
  EXPECT_EQ(qRed(o2.pixel(0, 0)), 0);
  EXPECT_EQ(qRed(o2.pixel(1, 0)), 254);
}

TEST(Effects, FrameMaskCoversWhereTheMaskIsWhite) {
  const QImage pic = Flat(8, 8, qRgb(10, 200, 10));
  QImage mask = Flat(4, 4, qRgb(255, 255, 255));
  mask.setPixel(1, 1, qRgb(0, 0, 0));
  mask.setPixel(2, 2, qRgb(0, 0, 0));
  mask.setPixel(1, 2, qRgb(0, 0, 0));
  mask.setPixel(2, 1, qRgb(0, 0, 0));
  const QImage framed = FrameMask(pic, mask, TResampleFilter::Nearest, false);
  EXPECT_EQ(framed.pixel(0, 0), qRgb(255, 255, 255));
  EXPECT_EQ(framed.pixel(4, 4), qRgb(10, 200, 10));
  // Inverted: the middle is covered with white (the inverted black), the frame shows the picture.
  const QImage inv = FrameMask(pic, mask, TResampleFilter::Nearest, true);
  EXPECT_EQ(inv.pixel(0, 0), qRgb(10, 200, 10));
  EXPECT_EQ(inv.pixel(4, 4), qRgb(255, 255, 255));
  // A mask with a black corner is inverted unless asked: the same result as the white-cornered one.
  EXPECT_TRUE(SameBytes(FrameMask(pic, Negative(mask), TResampleFilter::Nearest, false), framed));
}

TEST(Effects, AutoEnhanceKeepsSizeAndChangesALowContrastPicture) {
  QImage low(64, 48, QImage::Format_RGB32);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) low.setPixel(x, y, qRgb(100 + x / 8, 90 + y / 8, 80 + (x + y) / 16));
  for (const QImage& r : {AutoImageEnhance1(low, {}), AutoImageEnhance2(low, {}), AutoImageEnhance3(low, {})}) {
    ASSERT_EQ(r.size(), low.size());
    EXPECT_FALSE(SameBytes(r, low));
  }
  const THistogram before = Histogram(low), after = Histogram(AutoImageEnhance1(low, {}));
  auto spread = [](const THistogram& h) {
    int lo = 0, hi = 255;
    while (!h.gray[size_t(lo)]) ++lo;
    while (!h.gray[size_t(hi)]) --hi;
    return hi - lo;
  };
  EXPECT_GT(spread(after), spread(before));
  EXPECT_GT(qGray(AutoImageEnhance3(low, {0.35, 0}).pixel(5, 5)), qGray(low.pixel(5, 5)));  // gamma < 1 lightens
}

QByteArray Acv(const QList<QList<QPoint>>& curves) {
  QByteArray b;
  auto word = [&](int v) { b.append(char(v >> 8)).append(char(v & 0xFF)); };
  word(4);
  word(int(curves.size()));
  for (const auto& c : curves) {
    word(int(c.size()));
    for (QPoint p : c) word(p.y()), word(p.x());
  }
  return b;
}

TEST(Effects, CurvesFromAnAcvFileApplyPerChannel) {
  QTemporaryDir dir;
  QFile f(dir.filePath("Invert Red.acv"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(Acv({{{0, 0}, {255, 255}}, {{0, 255}, {255, 0}}, {{0, 0}, {255, 255}}, {{0, 0}, {255, 255}},
               {{0, 0}, {255, 255}}}));
  f.close();
  QString error;
  const auto curves = LoadCurveFromFile(f.fileName(), &error);
  ASSERT_TRUE(curves) << error.toStdString();
  const QImage img = Noise(10, 10);
  const QImage out = ApplyCurve(img, *curves);
  for (int x = 0; x < 10; ++x) {
    EXPECT_EQ(qRed(out.pixel(x, 3)), 255 - qRed(img.pixel(x, 3)));
    EXPECT_EQ(qGreen(out.pixel(x, 3)), qGreen(img.pixel(x, 3)));
  }
  TCurves c = *curves;
  c.ResetAllCurves();
  EXPECT_TRUE(SameBytes(ApplyCurve(img, c), img));
  // A spline through a middle point passes through it.
  EXPECT_EQ(CurveTable({{0, 0}, {128, 200}, {255, 255}})[128], 200);
  // Bad files are refused with a reason.
  for (const QByteArray& bad : {QByteArray(), QByteArray("\x00\x04", 2), Acv({{{0, 0}}}),
                                Acv({{{0, 0}, {300, 255}}}), Acv({{{0, 0}, {255, 255}}}).left(9)}) {
    error.clear();
    EXPECT_FALSE(ReadCurves(bad, &error));
    EXPECT_FALSE(error.isEmpty());
  }
  EXPECT_FALSE(LoadCurveFromFile(dir.filePath("missing.acv"), &error));
}

}  // namespace
}  // namespace korvana::editor::processing
