#include <gtest/gtest.h>

#include <QColor>
#include <cmath>

#include "editor/engine/retouch/Retouch.h"

namespace korvana::editor {
namespace {

// Vertical stripes three pixels wide in muted colours: every mode has something to change.
QImage Stripes(int w = 64, int h = 64) {
  QImage img(w, h, QImage::Format_ARGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      img.setPixel(x, y, (x / 3 + y / 9) % 2 ? qRgb(150, 110, 100) : qRgb(60, 80, 70));
  return img;
}

double Contrast(const QImage& img, QPoint at) {
  return std::abs(qGray(img.pixel(at)) - qGray(img.pixel(at + QPoint(3, 0))));  // across one stripe
}

TEST(Retouch, BrushWeightIsFullInTheCoreAndFallsToTheEdge) {
  const TBrush brush{20, 100, 50};
  struct Case {
    double distance, weight;
  };
  for (const Case c : {Case{0, 1}, Case{5, 1}, Case{7.5, 0.5}, Case{10, 0}, Case{30, 0}})
    EXPECT_DOUBLE_EQ(BrushWeight(brush, c.distance), c.weight) << c.distance;
  EXPECT_DOUBLE_EQ(BrushWeight(TBrush{20, 100, 0}, 5), 0.5);   // soft: linear from the centre
  EXPECT_DOUBLE_EQ(BrushWeight(TBrush{20, 100, 100}, 9.9), 1);  // hard to the edge
}

TEST(Retouch, EveryModeChangesOnlyUnderTheBrushAndDoesWhatItsNameSays) {
  const QPoint centre(32, 32);
  const QImage before = Stripes();
  for (int m = 0; m < kRetouchModeCount; ++m) {
    SCOPED_TRACE(m);
    const TRetouchMode mode = TRetouchMode(m);
    QImage img = before;
    TRetouchStroke stroke(mode, TBrush{16, 100, 60});
    stroke.Dab(&img, QPointF(centre) + QPointF(0.5, 0.5));
    if (mode == TRetouchMode::Smudge) stroke.Dab(&img, QPointF(centre) + QPointF(8.5, 0.5));  // picks up, lays down
    for (int y = 0; y < img.height(); ++y) {
      for (int x = 0; x < img.width(); ++x) {
        // Distance to the nearest dab (the smudge's second dab lies 8 pixels to the right).
        const double first = std::hypot(x + 0.5 - 32.5, y + 0.5 - 32.5);
        const double reach =
            mode == TRetouchMode::Smudge ? std::min(first, std::hypot(x + 0.5 - 40.5, y + 0.5 - 32.5)) : first;
        if (reach >= 8) {
          ASSERT_EQ(img.pixel(x, y), before.pixel(x, y)) << x << "," << y;
        }
      }
    }
    EXPECT_TRUE(stroke.Changed().contains(centre) || mode == TRetouchMode::Smudge);
    const QPoint probe = centre + QPoint(1, 0);
    switch (mode) {
      case TRetouchMode::Smooth: {
        // A median keeps stripes three wide but takes out a lone speck.
        EXPECT_EQ(img.pixel(probe), before.pixel(probe));
        QImage speck(16, 16, QImage::Format_RGB32);
        speck.fill(qRgb(40, 40, 40));
        speck.setPixel(8, 8, qRgb(255, 255, 255));
        TRetouchStroke(mode, TBrush{8, 100, 100}).Dab(&speck, QPointF(8.5, 8.5));
        EXPECT_EQ(speck.pixel(8, 8), qRgb(40, 40, 40));
        break;
      }
      case TRetouchMode::Blur:
      case TRetouchMode::Unsharpen:
      case TRetouchMode::MotionBlur:  // along the first direction, across the stripes
        EXPECT_LT(Contrast(img, probe), Contrast(before, probe));
        break;
      case TRetouchMode::Sharpen:
      case TRetouchMode::AutoSharpen:
        EXPECT_GT(Contrast(img, probe), Contrast(before, probe));
        break;
      case TRetouchMode::Brightness:
        EXPECT_EQ(qRed(img.pixel(centre)), qRed(before.pixel(centre)) + 24);
        break;
      case TRetouchMode::Pixelize:
        for (int y = 32; y < 36; ++y)
          for (int x = 32; x < 36; ++x) EXPECT_EQ(img.pixel(x, y), img.pixel(32, 32));  // inside one block
        break;
      case TRetouchMode::Saturation: {
        const QColor a = QColor(before.pixel(centre)).toHsl(), b = QColor(img.pixel(centre)).toHsl();
        EXPECT_GT(b.hslSaturation(), a.hslSaturation());
        break;
      }
      case TRetouchMode::Wave:
      case TRetouchMode::Smudge: {
        int changed = 0;
        for (int y = 24; y < 41; ++y)
          for (int x = 24; x < 49; ++x) changed += img.pixel(x, y) != before.pixel(x, y);
        EXPECT_GT(changed, 20);
        break;
      }
    }
  }
  // Blurring a flat picture changes nothing; pictures other than 32-bit are left alone.
  QImage flat(32, 32, QImage::Format_RGB32);
  flat.fill(qRgb(9, 99, 199));
  const QImage flatBefore = flat;
  TRetouchStroke blur(TRetouchMode::Blur, TBrush{});
  blur.Dab(&flat, QPointF(16, 16));
  EXPECT_EQ(flat, flatBefore);
  QImage gray(16, 16, QImage::Format_Grayscale8);
  gray.fill(7);
  TRetouchStroke(TRetouchMode::Brightness, TBrush{}).Dab(&gray, QPointF(8, 8));
  EXPECT_EQ(gray.pixelColor(8, 8), QColor(7, 7, 7));
}

TEST(Retouch, AStrokeDabsAllAlongItsWayAndCloneCopiesFromTheFixedOffset) {
  QImage img(100, 40, QImage::Format_RGB32);
  img.fill(qRgb(100, 100, 100));
  TRetouchStroke stroke(TRetouchMode::Brightness, TBrush{8, 100, 100});
  stroke.Dab(&img, QPointF(10.5, 20.5));
  stroke.Dab(&img, QPointF(90.5, 20.5));  // one move: the dabs between are filled in
  for (int x = 10; x <= 90; ++x) EXPECT_GE(qRed(img.pixel(x, 20)), 124) << x;
  EXPECT_EQ(qRed(img.pixel(50, 35)), 100);

  QImage picture(100, 100, QImage::Format_ARGB32);
  picture.fill(Qt::white);
  for (int y = 5; y < 16; ++y)
    for (int x = 5; x < 16; ++x) picture.setPixel(x, y, qRgb(255, 0, 0));
  TCloneStroke clone(TBrush{10, 100, 100}, picture, QPointF(10.5, 10.5), QPointF(60.5, 60.5));
  clone.Dab(&picture, QPointF(60.5, 60.5));
  EXPECT_EQ(picture.pixel(60, 60), qRgb(255, 0, 0));
  EXPECT_EQ(picture.pixel(62, 58), qRgb(255, 0, 0));
  EXPECT_EQ(picture.pixel(70, 60), qRgb(255, 255, 255));  // beyond the brush
  // Cloning onto the source's own neighbourhood takes the picture as it was at the start.
  clone.Dab(&picture, QPointF(64.5, 60.5));
  EXPECT_EQ(picture.pixel(64, 60), qRgb(255, 0, 0));
  EXPECT_EQ(clone.Changed().contains(QPoint(60, 60)), true);
}

}  // namespace
}  // namespace korvana::editor
