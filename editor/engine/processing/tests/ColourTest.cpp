#include <gtest/gtest.h>

#include <numeric>

#include <QProcess>
#include <QTemporaryDir>

#include "editor/engine/processing/Colour.h"
#include "editor/engine/processing/tests/Fixtures.h"

namespace korvana::editor::processing {
namespace {

using testing::Noise;
using testing::SameBytes;

QImage TwoColours() {
  QImage img(10, 4, QImage::Format_ARGB32);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 10; ++x) img.setPixel(x, y, x < 3 ? 0xFF102030u : 0xFFF0E0D0u);
  return img;
}

TEST(Colour, NegativeOfAKnownPixelAndTwiceIsIdentity) {
  QImage one(1, 1, QImage::Format_ARGB32);
  one.setPixel(0, 0, qRgba(10, 200, 255, 77));
  EXPECT_EQ(Negative(one).pixel(0, 0), qRgba(245, 55, 0, 77));
  const QImage img = Noise(31, 17);
  EXPECT_TRUE(SameBytes(Negative(Negative(img)), img));
}

TEST(Colour, ChannelSwapsAreIdentitiesTwiceAndCopiesFillAllThree) {
  const QImage img = Noise(13, 11);
  for (const char* f : {"RBG", "BGR", "GRB"}) EXPECT_TRUE(SameBytes(DisposeChannels(DisposeChannels(img, f), f), img)) << f;
  // The two three-cycles undo each other.
  EXPECT_TRUE(SameBytes(DisposeChannels(DisposeChannels(img, "BRG"), "GBR"), img));
  QImage one(1, 1, QImage::Format_RGB32);
  one.setPixel(0, 0, qRgb(1, 2, 3));
  EXPECT_EQ(DisposeChannels(one, "RBG").pixel(0, 0), qRgb(1, 3, 2));
  EXPECT_EQ(DisposeChannels(one, "BGR").pixel(0, 0), qRgb(3, 2, 1));
  EXPECT_EQ(DisposeChannels(one, "RRR").pixel(0, 0), qRgb(1, 1, 1));
  EXPECT_EQ(DisposeChannels(one, "GGG").pixel(0, 0), qRgb(2, 2, 2));
  EXPECT_TRUE(SameBytes(DisposeChannels(one, "RX"), one));
}

TEST(Colour, ColourCountAndReduction) {
  EXPECT_EQ(CalcImageNumColors(TwoColours()), 2);
  EXPECT_EQ(CalcImageNumColors(Noise(1, 1)), 1);
  const QImage img = Noise(120, 80);
  for (int n : {2, 16, 256}) {
    const QImage r = ConvertTo(img, n);
    EXPECT_EQ(r.size(), img.size());
    EXPECT_LE(CalcImageNumColors(r), n) << n;
    EXPECT_GE(CalcImageNumColors(r), 2) << n;
  }
  // A picture that already fits keeps its pixels; counts below 2 change nothing.
  EXPECT_TRUE(SameBytes(ConvertTo(TwoColours(), 16), TwoColours()));
  EXPECT_TRUE(SameBytes(ConvertTo(img, 0), img));
}

TEST(Colour, GammaOnRedAloneLeavesGreenAndBlue) {
  const QImage img = Noise(40, 30);
  const QImage g = GammaCorrect(img, 2.2, {true, false, false});
  int changed = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) {
      const QRgb a = img.pixel(x, y), b = g.pixel(x, y);
      ASSERT_EQ(qGreen(a), qGreen(b));
      ASSERT_EQ(qBlue(a), qBlue(b));
      changed += qRed(a) != qRed(b);
      EXPECT_GE(qRed(b), qRed(a));  // gamma above 1 lightens
    }
  EXPECT_GT(changed, 0);
  QImage mid(1, 1, QImage::Format_RGB32);
  mid.setPixel(0, 0, qRgb(64, 64, 64));
  EXPECT_EQ(qRed(GammaCorrect(mid, 2.0).pixel(0, 0)), 128);  // 255 * sqrt(64 / 255) = 127.7
}

TEST(Colour, GrayBlackAndWhiteAndSepia) {
  QImage one(2, 1, QImage::Format_RGB32);
  one.setPixel(0, 0, qRgb(255, 0, 0));
  one.setPixel(1, 0, qRgb(0, 0, 255));
  const QImage g = ConvertToGray(one);
  EXPECT_EQ(g.pixel(0, 0), qRgb(77, 77, 77));
  EXPECT_EQ(g.pixel(1, 0), qRgb(29, 29, 29));
  EXPECT_EQ(ConvertToBWThreshold(one, 50).pixel(0, 0), qRgb(255, 255, 255));
  EXPECT_EQ(ConvertToBWThreshold(one, 50).pixel(1, 0), qRgb(0, 0, 0));
  EXPECT_EQ(ConvertToBWThreshold(one, 0).pixel(1, 0), qRgb(255, 255, 255));
  // Otsu splits a two-level picture between its levels.
  const int t = AutoThreshold(TwoColours());
  EXPECT_GT(t, qGray(0xFF102030u));
  EXPECT_LE(t, qGray(0xFFF0E0D0u));
  // Ordered dither of mid grey gives about half white.
  QImage grey(64, 64, QImage::Format_RGB32);
  grey.fill(qRgb(128, 128, 128));
  const QImage bw = ConvertToBWOrdered(grey);
  EXPECT_EQ(CalcImageNumColors(bw), 2);
  EXPECT_NEAR(double(Histogram(bw).red[255]) / (64 * 64), 0.5, 0.02);
  EXPECT_EQ(ConvertToSepia(g, 20).pixel(0, 0), qRgb(117, 97, 77));
}

TEST(Colour, HistogramHsvAndRgbPlanes) {
  const THistogram h = Histogram(TwoColours());
  EXPECT_EQ(h.red[0x10], 12u);
  EXPECT_EQ(h.red[0xF0], 28u);
  EXPECT_EQ(h.blue[0xD0], 28u);
  // A picture large enough to be counted by several workers: every row counted once.
  QImage big(1201, 1003, QImage::Format_RGB32);
  big.fill(qRgb(200, 0, 30));
  for (int y = 0; y < big.height(); y += 7)
    for (int x = 0; x < big.width(); ++x) big.setPixel(x, y, qRgb(1, 2, 3));
  const uint32_t striped = 1201u * ((1003u + 6u) / 7u), all = 1201u * 1003u;
  const THistogram hb = Histogram(big);
  EXPECT_EQ(hb.red[1], striped);
  EXPECT_EQ(hb.red[200], all - striped);
  EXPECT_EQ(hb.green[0], all - striped);
  EXPECT_EQ(hb.blue[3], striped);
  EXPECT_EQ(std::accumulate(hb.gray.begin(), hb.gray.end(), uint64_t(0)), uint64_t(all));
  QImage one(1, 1, QImage::Format_RGB32);
  one.setPixel(0, 0, qRgb(0, 255, 0));  // hue 120, full saturation and value
  const TChannels hsv = GetHSVChannel(one);
  EXPECT_EQ(qRed(hsv.first.pixel(0, 0)), 85);
  EXPECT_EQ(qRed(hsv.second.pixel(0, 0)), 255);
  EXPECT_EQ(qRed(hsv.third.pixel(0, 0)), 255);
  const TChannels rgb = GetRGBChannel(Noise(5, 4));
  EXPECT_EQ(rgb.first.size(), QSize(5, 4));
  EXPECT_EQ(qRed(rgb.second.pixel(2, 2)), qGreen(Noise(5, 4).pixel(2, 2)));
  EXPECT_EQ(qBlue(rgb.second.pixel(2, 2)), qGreen(Noise(5, 4).pixel(2, 2)));
}

TEST(Colour, HslHsvIntensityContrastAndNoChange) {
  const QImage img = Noise(20, 10);
  // Zero changes are identities up to rounding.
  for (const QImage& r : {HSLvar(img, 0, 0, 0), HSVvar(img, 0, 0, 0), HSLvar(img, 360, 0, 0)}) {
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 20; ++x) {
        const QRgb a = img.pixel(x, y), b = r.pixel(x, y);
        ASSERT_LE(std::abs(qRed(a) - qRed(b)), 1);
        ASSERT_LE(std::abs(qBlue(a) - qBlue(b)), 1);
      }
  }
  QImage red(1, 1, QImage::Format_RGB32);
  red.setPixel(0, 0, qRgb(255, 0, 0));
  EXPECT_EQ(HSLvar(red, 120, 0, 0).pixel(0, 0), qRgb(0, 255, 0));
  EXPECT_EQ(HSLvar(red, 0, -100, 0).pixel(0, 0), qRgb(128, 128, 128));
  EXPECT_EQ(IntensityRGBAll(red, 10, 20, -5).pixel(0, 0), qRgb(255, 20, 0));
  QImage grey(1, 1, QImage::Format_RGB32);
  grey.setPixel(0, 0, qRgb(100, 150, 200));
  EXPECT_EQ(Contrast(grey, -100).pixel(0, 0), qRgb(128, 128, 128));
  EXPECT_TRUE(SameBytes(Contrast(grey, 0), grey));
  const QRgb more = Contrast(grey, 50).pixel(0, 0);
  EXPECT_LT(qRed(more), 100);
  EXPECT_GT(qBlue(more), 200);
}

TEST(Colour, EqualizeWhiteBalanceGainAndBlank) {
  QImage dark(16, 16, QImage::Format_RGB32);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) dark.setPixel(x, y, qRgb(40 + x, 40 + x, 40 + x));
  const QImage eq = HistAutoEqualize(dark);
  EXPECT_EQ(qRed(eq.pixel(0, 0)), 0);
  EXPECT_EQ(qRed(eq.pixel(15, 0)), 255);
  const QImage gain = AdjustGainOffset(dark);
  EXPECT_EQ(qRed(gain.pixel(0, 0)), 0);
  EXPECT_EQ(qRed(gain.pixel(15, 0)), 255);
  QImage cast(8, 8, QImage::Format_RGB32);
  cast.fill(qRgb(200, 100, 50));
  const QImage world = WhiteBalance_GrayWorld(cast);
  EXPECT_NEAR(qRed(world.pixel(3, 3)), qBlue(world.pixel(3, 3)), 1);
  const QImage white = WhiteBalance_AutoWhite(cast);
  EXPECT_EQ(white.pixel(3, 3), qRgb(255, 255, 255));
  EXPECT_TRUE(IsBlank(cast));
  EXPECT_FALSE(IsBlank(dark));
}

TEST(Colour, TransparentColourIsExact) {
  QImage img(3, 1, QImage::Format_RGB32);
  img.setPixel(0, 0, qRgb(10, 20, 30));
  img.setPixel(1, 0, qRgb(10, 20, 31));
  img.setPixel(2, 0, qRgb(10, 20, 30));
  const QImage t = SetTransparentColors(img, QColor(10, 20, 30), QColor(10, 20, 30), 0);
  EXPECT_EQ(qAlpha(t.pixel(0, 0)), 0);
  EXPECT_EQ(qAlpha(t.pixel(1, 0)), 255);
  EXPECT_EQ(qAlpha(t.pixel(2, 0)), 0);
}

TEST(Colour, BlurKeepsTheEnergyOfASinglePixelAndSharpenRaisesContrast) {
  QImage dot(41, 41, QImage::Format_RGB32);
  dot.fill(qRgb(0, 0, 0));
  dot.setPixel(20, 20, qRgb(255, 255, 255));
  const QImage b = Blur(dot, 1.5);
  double sum = 0;
  for (int y = 0; y < 41; ++y)
    for (int x = 0; x < 41; ++x) sum += qGreen(b.pixel(x, y));
  EXPECT_NEAR(sum, 255, 255 * 0.08);  // 8-bit rounding of the spread-out energy
  EXPECT_LT(qGreen(b.pixel(20, 20)), 255);
  EXPECT_EQ(qGreen(b.pixel(0, 0)), 0);
  EXPECT_TRUE(SameBytes(Blur(dot, 0), dot));

  QImage step(20, 4, QImage::Format_RGB32);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 20; ++x) step.setPixel(x, y, x < 10 ? qRgb(80, 80, 80) : qRgb(160, 160, 160));
  const QImage s = Sharpen(step, 5, 4);
  EXPECT_LT(qGreen(s.pixel(9, 1)), 80);
  EXPECT_GT(qGreen(s.pixel(10, 1)), 160);
  EXPECT_EQ(AutoSharp(step, 68, 0.035).size(), step.size());
}

TEST(Colour, NegateAgreesWithImageMagick) {
  if (QProcess::execute("convert", {"-version"}) != 0) GTEST_SKIP() << "ImageMagick missing";
  QTemporaryDir dir;
  const QImage img = Noise(16, 8, 5, QImage::Format_RGB32);
  ASSERT_TRUE(img.save(dir.filePath("in.png")));
  ASSERT_EQ(QProcess::execute("convert", {dir.filePath("in.png"), "-negate", dir.filePath("out.png")}), 0);
  EXPECT_TRUE(SameBytes(QImage(dir.filePath("out.png")), Negative(img)));
}

}  // namespace
}  // namespace korvana::editor::processing
